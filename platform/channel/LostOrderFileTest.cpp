/*
 * Pins down which texts LostOrderFile accepts and that its own output reads back unchanged. The
 * first test runs a table of texts through Parse, the second goes through Serialize and back.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/channel/LostOrderFile.h"

namespace {

using platform::LostOrderFile;

TEST(LostOrderFileTest, ReadsExactlyAListOfWholeNumbers) {
  struct Case {
    std::string text;
    // No value means that Parse must refuse the text; an empty vector means a valid list without
    // codes.
    std::optional<std::vector<std::int32_t>> codes;
  };
  // The number cases sit on both sides of the 32-bit limits: 2147483647 is accepted and 2147483648
  // is not.
  const Case cases[] = {
      {R"({"lostPayCodes":[10,15,10]})", std::vector<std::int32_t>{10, 15, 10}},
      {R"({"lostPayCodes":[]})", std::vector<std::int32_t>{}},
      {R"({"other":1,"lostPayCodes":[-5,2147483647,-2147483648]})",
       std::vector<std::int32_t>{-5, 2147483647, -2147483648}},
      {"", std::nullopt},
      {"not json", std::nullopt},
      {R"([10,15])", std::nullopt},
      {R"({"lostPayCodes":10})", std::nullopt},
      {R"({"lostPayCodes":null})", std::nullopt},
      {R"({"codes":[10]})", std::nullopt},
      {R"({"lostPayCodes":[10.5]})", std::nullopt},
      {R"({"lostPayCodes":[1e30]})", std::nullopt},
      {R"({"lostPayCodes":[2147483648]})", std::nullopt},
      {R"({"lostPayCodes":[-2147483649]})", std::nullopt},
      {R"({"lostPayCodes":[18446744073709551615]})", std::nullopt},
      {R"({"lostPayCodes":["10"]})", std::nullopt},
      {R"({"lostPayCodes":[[10]]})", std::nullopt},
      {R"({"lostPayCodes":[10)", std::nullopt},
      {std::string("{\"lostPayCodes\":[1\0", 17), std::nullopt},
  };
  for (const Case& c : cases) {
    // Fresh for each case, because Parse leaves the text alone on success and an old reason would
    // fail the next check.
    std::string error;
    EXPECT_EQ(LostOrderFile::Parse(c.text, &error), c.codes) << c.text;
    EXPECT_EQ(error.empty(), c.codes.has_value()) << c.text << ": " << error;
  }
}

TEST(LostOrderFileTest, WhatIsWrittenReadsBack) {
  // Unsorted, with a repeat and a negative, so sorting or dropping duplicates would show.
  const std::vector<std::int32_t> codes = {205, 10, 10, -1};
  EXPECT_EQ(LostOrderFile::Serialize(codes), R"({"lostPayCodes":[205,10,10,-1]})");
  EXPECT_EQ(LostOrderFile::Parse(LostOrderFile::Serialize(codes)), codes);
  EXPECT_EQ(LostOrderFile::Parse(LostOrderFile::Serialize({})), std::vector<std::int32_t>{});
}

}  // namespace
