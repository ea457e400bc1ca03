#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Small UTF-8 helpers for the UI: walking code points, counting and cutting texts by code point.
// A byte that does not start a well-formed sequence is taken as one code point, U+FFFD.
class Utf8 {
 public:
  static constexpr char32_t kReplacement = 0xFFFD;

  // The code point at `i`; advances `i` past it.
  static char32_t Next(std::string_view text, std::size_t& i);
  static std::size_t CodePointCount(std::string_view text);
  // The first `count` code points of `text`.
  static std::string_view Prefix(std::string_view text, std::size_t count);
  // `text` without its last code point.
  static std::string_view DropLast(std::string_view text);
  // The text with malformed sequences replaced by U+FFFD.
  static std::string Sanitize(std::string_view text);
  static void Append(std::string& out, char32_t cp);
  // East Asian wide and full-width characters (and emoji), which take a full em.
  static bool IsWide(char32_t cp);
};

}  // namespace engine
