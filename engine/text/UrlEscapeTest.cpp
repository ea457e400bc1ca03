#include <gtest/gtest.h>

#include <string>

#include "engine/text/UrlEscape.h"

namespace {

TEST(UrlEscape, EscapesEveryByteOutsideTheUnreservedSet) {
  struct Case {
    std::string plain;
    std::string escaped;
  };
  const Case cases[] = {
      {"", ""},
      {"AZaz09-_.~", "AZaz09-_.~"},
      {"a+b/c==", "a%2Bb%2Fc%3D%3D"},
      {"two words", "two%20words"},
      {"%&?#", "%25%26%3F%23"},
      {"\xC3\xA9", "%C3%A9"},
      {std::string("\0\xFF", 2), "%00%FF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::UrlEscape(c.plain), c.escaped) << c.plain;
    EXPECT_EQ(engine::UrlUnescape(c.escaped), c.plain) << c.escaped;
  }
}

TEST(UrlEscape, UnescapingReadsPlusAsSpaceAndKeepsMalformedSequences) {
  struct Case {
    const char* text;
    const char* plain;
  };
  const Case cases[] = {
      {"a+b", "a b"},   {"%2b%2F", "+/"}, {"100%", "100%"},   {"%4", "%4"},
      {"%zz1", "%zz1"}, {"%%41", "%A"},   {"%G1%41", "%G1A"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::UrlUnescape(c.text), c.plain) << c.text;
}

}  // namespace
