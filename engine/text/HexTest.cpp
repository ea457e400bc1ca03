/*
 * Checks the hexadecimal codec both ways, including letter case, empty input and rejected text.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/text/Hex.h"

namespace {

TEST(HexTest, BytesAsDigitsAndBack) {
  // The explicit length is needed because the first byte is zero, which would end a C string at
  // once.
  const std::string bytes("\x00\x0f\xf0\xff\x7f", 5);
  EXPECT_EQ(engine::ToHex(bytes), "000ff0ff7f");
  EXPECT_EQ(engine::ToHex(bytes, engine::HexDigits::Upper), "000FF0FF7F");
  EXPECT_EQ(engine::ToHex(""), "");
  EXPECT_EQ(engine::FromHex("000ff0ff7f"), bytes);
  EXPECT_EQ(engine::FromHex("000FF0fF7F"), bytes);  // either case
  EXPECT_EQ(engine::FromHex(""), std::string());
}

TEST(HexTest, TextThatIsNoDigitPairsGivesNothing) {
  for (const char* text : {"0", "abc", "0g", "g0", " 00", "00 ", "0x00", "-1", "+1", "\xc3\xa9"}) {
    EXPECT_FALSE(engine::FromHex(text).has_value()) << '"' << text << '"';
  }
}

}  // namespace
