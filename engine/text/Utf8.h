#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The UTF-8 codec every part of the engine and the game uses (on ICU's UTF-8 macros): walking,
// counting and cutting texts by code point, writing code points, and whole texts as code points
// and back. Ill-formed input never fails: each maximal ill-formed subsequence (as Unicode
// recommends) reads as one U+FFFD, and a value that is no Unicode scalar value (a surrogate, or
// above U+10FFFF) is written as U+FFFD.
class Utf8 {
 public:
  static constexpr char32_t kReplacement = 0xFFFD;

  // The code point at byte `i` (which must be inside `text`); advances `i` past it.
  static char32_t Next(std::string_view text, std::size_t& i);
  // Appends `cp` encoded as UTF-8.
  static void Append(std::string& out, char32_t cp);

  static std::size_t CodePointCount(std::string_view text);
  // The first `count` code points of `text`.
  static std::string_view Prefix(std::string_view text, std::size_t count);
  // `text` without its last code point.
  static std::string_view DropLast(std::string_view text);
  // The text with ill-formed sequences replaced by U+FFFD.
  static std::string Sanitize(std::string_view text);

  static std::u32string ToCodePoints(std::string_view text);
  static std::string FromCodePoints(std::u32string_view codePoints);
};

}  // namespace engine
