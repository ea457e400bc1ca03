#include <gtest/gtest.h>

#include <string>

#include "engine/text/Utf8.h"

namespace {

using engine::Utf8;

TEST(Utf8Test, CodePointsRoundTrip) {
  const std::string text = "a\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80";
  const std::u32string cps = Utf8::ToCodePoints(text);
  EXPECT_EQ(cps, (std::u32string{U'a', U'\u00e9', U'\u4e2d', U'\U0001F600'}));
  EXPECT_EQ(Utf8::FromCodePoints(cps), text);
  EXPECT_EQ(Utf8::ToCodePoints("a\xff"
                               "b"),
            (std::u32string{U'a', U'\ufffd', U'b'}));
  EXPECT_EQ(Utf8::FromCodePoints(std::u32string{static_cast<char32_t>(0xD800), static_cast<char32_t>(0x110000)}),
            "\xef\xbf\xbd\xef\xbf\xbd");
  // The edges of each sequence length.
  for (char32_t cp : {U'\u0000', U'\u007f', U'\u0080', U'\u07ff', U'\u0800', U'\uffff', U'\U00010000', U'\U0010FFFF'}) {
    std::string out;
    Utf8::Append(out, cp);
    std::size_t i = 0;
    EXPECT_EQ(Utf8::Next(out, i), cp) << static_cast<unsigned>(cp);
    EXPECT_EQ(i, out.size());
  }
}

// Each maximal ill-formed subsequence reads as one U+FFFD, and reading goes on after it.
TEST(Utf8Test, IllFormedInputReadsAsReplacementCharacters) {
  constexpr char32_t R = Utf8::kReplacement;
  // clang-format off
  const std::pair<std::string, std::u32string> cases[] = {
      {"\xff", {R}},
      {"\xc3", {R}},                                   // cut after the lead byte
      {"\xe2\x82", {R}},                               // cut inside a three-byte sequence
      {"\xe2\x82" "A", {R, U'A'}},
      {"\xc0\xaf", {R, R}},                            // over-long
      {"\xed\xa0\x80", {R, R, R}},                     // an encoded surrogate
      {"\xf4\x90\x80\x80", {R, R, R, R}},              // above U+10FFFF
      {"a\xf0\x9f\x98\x80\x80" "b", {U'a', U'\U0001F600', R, U'b'}},  // a stray continuation byte
  };
  // clang-format on
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(Utf8::ToCodePoints(text), expected) << testing::PrintToString(text);
    EXPECT_EQ(Utf8::CodePointCount(text), expected.size());
    EXPECT_EQ(Utf8::Sanitize(text), Utf8::FromCodePoints(expected));
  }
  const std::string wellFormed = "gr\xc3\xbc\xc3\x9f \xe4\xb8\xad\xf0\x9f\x98\x80";
  EXPECT_EQ(Utf8::Sanitize(wellFormed), wellFormed);
}

TEST(Utf8Test, PrefixAndDropLastCutWholeCodePoints) {
  const std::string text = "a\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80";  // a é 中 😀
  EXPECT_EQ(Utf8::CodePointCount(text), 4u);
  EXPECT_EQ(Utf8::Prefix(text, 0), "");
  EXPECT_EQ(Utf8::Prefix(text, 2), "a\xc3\xa9");
  EXPECT_EQ(Utf8::Prefix(text, 3), "a\xc3\xa9\xe4\xb8\xad");
  EXPECT_EQ(Utf8::Prefix(text, 10), text);
  EXPECT_EQ(Utf8::DropLast(text), "a\xc3\xa9\xe4\xb8\xad");
  EXPECT_EQ(Utf8::DropLast("a\xe2\x82"), "a");  // a cut sequence goes as one
  EXPECT_EQ(Utf8::DropLast("a"), "");
  EXPECT_EQ(Utf8::DropLast(""), "");
}

}  // namespace
