/*
 * Checks that the item-type, pack and category enums keep their numbers and names, and that three
 * conversions agree with each other: ToString from member to name, the Parse functions from name
 * to member, and the To functions from number to member. Item types are covered by a table of
 * fixed values, a sweep over the full range and a comparison with the text list in the source
 * tree. Packs are checked through the offset between pack number and value, categories through a
 * complete table. For each enum, numbers and texts just outside the valid set must be refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "game/profile/PairMatchCategories.h"
#include "game/profile/PairMatchItemTypes.h"
#include "game/profile/PairMatchPacks.h"

using namespace orvane;

namespace {

// One expected row. The number is written out as a literal, so a renumbered enum disagrees with it
// instead of moving along with it.
struct Anchor {
  PairMatchItemTypes member;
  const char* name;
  int value;
};

// Values that profiles, level data and snapshots already hold; none of them may ever move.
const Anchor kAnchors[] = {
    {PairMatchItemTypes::Acorn, "Acorn", 0},
    {PairMatchItemTypes::Airplane, "Airplane", 1},
    {PairMatchItemTypes::Bone, "Bone", 12},
    {PairMatchItemTypes::Broom, "Broom", 16},
    {PairMatchItemTypes::Candy, "Candy", 20},
    {PairMatchItemTypes::Carrot, "Carrot", 23},
    {PairMatchItemTypes::Driver, "Driver", 35},
    {PairMatchItemTypes::Fork, "Fork", 47},
    {PairMatchItemTypes::Grape, "Grape", 56},
    {PairMatchItemTypes::Key, "Key", 76},
    {PairMatchItemTypes::Kiwi, "Kiwi", 77},
    {PairMatchItemTypes::Lipstick, "Lipstick", 86},
    {PairMatchItemTypes::Magnet, "Magnet", 88},
    {PairMatchItemTypes::Mike, "Mike", 90},
    {PairMatchItemTypes::Monitor, "Monitor", 91},
    {PairMatchItemTypes::Number0, "Number0", 98},
    {PairMatchItemTypes::Number1, "Number1", 99},
    {PairMatchItemTypes::Number7, "Number7", 105},
    {PairMatchItemTypes::Number9, "Number9", 107},
    {PairMatchItemTypes::Nut, "Nut", 108},
    {PairMatchItemTypes::Pen, "Pen", 115},
    {PairMatchItemTypes::Pencil, "Pencil", 116},
    {PairMatchItemTypes::QuestionMark, "QuestionMark", 126},
    {PairMatchItemTypes::Ring2, "Ring2", 132},
    {PairMatchItemTypes::Spoon, "Spoon", 146},
    {PairMatchItemTypes::Tambourine, "Tambourine", 149},
    {PairMatchItemTypes::TextA, "TextA", 151},
    {PairMatchItemTypes::TextF, "TextF", 156},
    {PairMatchItemTypes::TextJ, "TextJ", 160},
    {PairMatchItemTypes::TextL, "TextL", 162},
    {PairMatchItemTypes::TextT, "TextT", 170},
    {PairMatchItemTypes::TextV, "TextV", 172},
    {PairMatchItemTypes::TextY, "TextY", 175},
    {PairMatchItemTypes::TextZ, "TextZ", 176},
    {PairMatchItemTypes::Top, "Top", 179},
    {PairMatchItemTypes::Zebra, "Zebra", 199},
    {PairMatchItemTypes::BachelorHat, "BachelorHat", 200},
    {PairMatchItemTypes::WitchHat, "WitchHat", 216},
    {PairMatchItemTypes::Ferrari, "Ferrari", 217},
    {PairMatchItemTypes::Salt, "Salt", 274},
    {PairMatchItemTypes::DiamondBlue, "DiamondBlue", 756},
    {PairMatchItemTypes::PilotWings, "PilotWings", 867},
};

TEST(PairMatchItemTypesTest, AnchorValuesNamesAndParsing) {
  for (const Anchor& a : kAnchors) {
    // The rows share the same expectation lines, so the trace tells which member failed.
    SCOPED_TRACE(a.name);
    EXPECT_EQ(static_cast<int>(a.member), a.value);
    EXPECT_EQ(ToString(a.member), a.name);
    EXPECT_EQ(ParsePairMatchItemTypes(a.name), a.member);
    EXPECT_EQ(ToPairMatchItemTypes(a.value), a.member);
  }
}

TEST(PairMatchItemTypesTest, EveryValueRoundTripsAndNamesAreUnique) {
  // Values run from 0 to 867. Appending a member means raising this count and the loop bound, and
  // replacing 868 as the first non-member in the next test.
  ASSERT_EQ(kPairMatchItemTypesCount, 868u);
  std::set<std::string> names;
  for (int v = 0; v < 868; ++v) {
    const auto member = static_cast<PairMatchItemTypes>(v);
    // Stops the sweep at a hole: ToString gives a number without a member as decimal text, so the
    // name checks below would say nothing about it.
    ASSERT_TRUE(IsDefined(member)) << v;
    const std::string name = ToString(member);
    // insert reports false in second when an earlier value already has this name.
    EXPECT_TRUE(names.insert(name).second) << name << " twice";
    EXPECT_EQ(ParsePairMatchItemTypes(name), member) << name;
  }
}

TEST(PairMatchItemTypesTest, NonMembersAreRecognised) {
  // 4294967296 is 2^32, whose low 32 bits are all zero. Narrowing it before the range check would
  // turn it into 0, which is Acorn.
  for (std::int64_t v : {std::int64_t{-1}, std::int64_t{868}, std::int64_t{1000}, std::int64_t{INT32_MAX},
                         std::int64_t{INT32_MIN}, std::int64_t{4294967296LL}}) {
    EXPECT_FALSE(ToPairMatchItemTypes(v).has_value()) << v;
  }
  const auto outside = static_cast<PairMatchItemTypes>(868);
  EXPECT_FALSE(IsDefined(outside));
  EXPECT_FALSE(IsDefined(static_cast<PairMatchItemTypes>(-1)));
  // A value without a member prints as its decimal number, sign included.
  EXPECT_EQ(ToString(outside), "868");
  EXPECT_EQ(ToString(static_cast<PairMatchItemTypes>(-5)), "-5");
  // Parsing takes exact names only: no other case, no surrounding spaces, no number in place of a
  // name ("0" is not Acorn), no bare prefix such as "Text" and no longer text such as
  // "PilotWings2".
  for (const char* text : {"", "acorn", "ACORN", " Acorn", "Acorn ", "0", "Text", "PilotWings2"}) {
    EXPECT_FALSE(ParsePairMatchItemTypes(text).has_value()) << '"' << text << '"';
  }
}

// The header is generated from the list in tools/; a header that was not regenerated after the
// list changed shows here.
TEST(PairMatchItemTypesTest, GeneratedHeaderMatchesTheList) {
  // The list is read at run time, so the source tree must still be at ORVANE_SOURCE_DIR when the
  // test runs.
  std::ifstream in(std::string(ORVANE_SOURCE_DIR) + "/tools/pair_match_item_types.txt");
  ASSERT_TRUE(in.good());
  std::string line;
  std::size_t count = 0;
  while (std::getline(in, line)) {
    // Blank lines and # lines do not advance count, so they can stand anywhere in the list.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name;
    // A line with a name but no number leaves -1 here, which equals no count, so the value check
    // fails.
    int value = -1;
    fields >> name >> value;
    // Must come before count is used as an index below: a list longer than the enum stops here. A
    // shorter one is caught by the final count.
    ASSERT_LT(count, kPairMatchItemTypesCount);
    // The list must be in value order without gaps: the first entry carries 0, the third 2.
    EXPECT_EQ(value, static_cast<int>(count)) << name;
    EXPECT_EQ(engine::EnumMembers<PairMatchItemTypes>()[count].name, name) << value;
    ++count;
  }
  EXPECT_EQ(count, kPairMatchItemTypesCount);
}

TEST(PairMatchPacksTest, ValuesNamesAndRange) {
  EXPECT_EQ(static_cast<int>(PairMatchPacks::None), 0);
  EXPECT_EQ(static_cast<int>(PairMatchPacks::Default), 1);
  EXPECT_EQ(static_cast<int>(PairMatchPacks::Pack1), 2);
  EXPECT_EQ(static_cast<int>(PairMatchPacks::Pack41), 42);
  EXPECT_EQ(static_cast<int>(PairMatchPacks::Pack82), 83);
  EXPECT_EQ(kLastPairMatchPack, PairMatchPacks::Pack82);
  // The first pack is Default, so None lies outside the range from first to last.
  EXPECT_EQ(kFirstPairMatchPack, PairMatchPacks::Default);
  EXPECT_EQ(ToString(PairMatchPacks::None), "None");
  EXPECT_EQ(ToString(PairMatchPacks::Default), "Default");
  for (int n = 1; n <= 82; ++n) {
    // None and Default take 0 and 1, so pack n has the value n + 1: Pack41 is 42 and Pack82 is 83.
    const auto pack = static_cast<PairMatchPacks>(n + 1);
    const std::string name = "Pack" + std::to_string(n);
    EXPECT_EQ(ToString(pack), name);
    EXPECT_EQ(ParsePairMatchPacks(name), pack) << name;
    EXPECT_EQ(ToPairMatchPacks(n + 1), pack);
  }
  EXPECT_EQ(ParsePairMatchPacks("None"), PairMatchPacks::None);
  EXPECT_EQ(ParsePairMatchPacks("Default"), PairMatchPacks::Default);
}

TEST(PairMatchPacksTest, NonMembersAreRecognised) {
  // 84 is one past Pack82. 4294967297 is 2^32 + 1 and would become 1, Default, if it were narrowed
  // before the check.
  for (std::int64_t v : {std::int64_t{-1}, std::int64_t{84}, std::int64_t{255}, std::int64_t{4294967297LL}}) {
    EXPECT_FALSE(ToPairMatchPacks(v).has_value()) << v;
  }
  EXPECT_FALSE(IsDefined(static_cast<PairMatchPacks>(84)));
  EXPECT_EQ(ToString(static_cast<PairMatchPacks>(84)), "84");
  // The number after "Pack" must be 1 to 82 in plain digits, without leading zero, sign or
  // trailing text. The twenty-digit one does not fit in 64 bits, so overflow must also end in a
  // refusal.
  for (const char* text : {"", "Pack0", "Pack83", "Pack01", "Pack+1", "Pack-1", "pack1", "Pack", "Pack1x",
                           "Pack99999999999999999999", "default"}) {
    EXPECT_FALSE(ParsePairMatchPacks(text).has_value()) << '"' << text << '"';
  }
}

TEST(PairMatchCategoriesTest, ValuesNamesAndNonMembers) {
  // clang-format off
  const std::pair<PairMatchCategories, std::pair<const char*, int>> members[] = {
      {PairMatchCategories::Random, {"Random", 0}},   {PairMatchCategories::Animals, {"Animals", 1}},
      {PairMatchCategories::School, {"School", 2}},   {PairMatchCategories::Home, {"Home", 3}},
      {PairMatchCategories::Food, {"Food", 4}},       {PairMatchCategories::Toys, {"Toys", 5}},
      {PairMatchCategories::Music, {"Music", 6}},     {PairMatchCategories::Letters, {"Letters", 7}},
      {PairMatchCategories::RPG, {"RPG", 8}},         {PairMatchCategories::Nature, {"Nature", 9}},
      {PairMatchCategories::Hat, {"Hat", 10}},        {PairMatchCategories::Car, {"Car", 11}},
      {PairMatchCategories::Uncategorized, {"Uncategorized", 250}},
  };
  // clang-format on
  ASSERT_EQ(engine::EnumMembers<PairMatchCategories>().size(), std::size(members));
  for (std::size_t i = 0; i < std::size(members); ++i) {
    const auto& [member, expected] = members[i];
    // Comparing by index also fixes the order of the member table, not just its content.
    EXPECT_EQ(engine::EnumMembers<PairMatchCategories>()[i].value, member);
    EXPECT_EQ(static_cast<int>(member), expected.second);
    EXPECT_EQ(ToString(member), expected.first);
    EXPECT_EQ(ParsePairMatchCategories(expected.first), member);
    EXPECT_EQ(ToPairMatchCategories(expected.second), member);
  }
  // The values jump from 11 to 250. A plain range check would accept 12 and 249, the two ends of
  // that gap.
  for (std::int64_t v : {std::int64_t{-1}, std::int64_t{12}, std::int64_t{249}, std::int64_t{251}}) {
    EXPECT_FALSE(ToPairMatchCategories(v).has_value()) << v;
  }
  EXPECT_FALSE(IsDefined(static_cast<PairMatchCategories>(12)));
  EXPECT_EQ(ToString(static_cast<PairMatchCategories>(12)), "12");
  EXPECT_FALSE(ParsePairMatchCategories("rpg").has_value());
}

}  // namespace
