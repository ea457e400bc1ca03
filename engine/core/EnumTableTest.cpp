/*
 * Declares three enumerations with the macro and checks, partly at compile time and partly at run
 * time, that members, names and integers convert into one another and that other input is refused.
 * The three reach different lookups: a value of Sparse is found by scanning, one of Dense or Many
 * by subtraction, and Many is also large enough for the sorted search by name. The tests share
 * nothing but these declarations.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/EnumTable.h"

namespace enum_table_test {

// Low = 10 does not follow None = 0 by one, so the table is not dense and IndexOf compares the
// members one after another.
ORVANE_ENUM(Sparse, std::int32_t, None = 0, Low = 10, Negative = -3, High = 250);
ORVANE_ENUM(Dense, std::uint8_t, First, Second, Third);
// Enough members for the sorted name lookup of large tables.
// clang-format off
ORVANE_ENUM(Many, std::int16_t, M0 = 5, M1, M2, M3, M4, M5, M6, M7, M8, M9, M10, M11, M12, M13, M14, M15, M16, M17,
            M18, M19, M20, M21, M22, M23, M24, M25, M26, M27, M28, M29, M30, M31, M32, M33, M34, M35, M36, M37, M38,
            M39);
// clang-format on

static_assert(sizeof(Sparse) == 4 && sizeof(Dense) == 1 && sizeof(Many) == 2);
static_assert(static_cast<int>(Sparse::Negative) == -3 && static_cast<int>(Many::M39) == 44);
static_assert(engine::EnumName(Sparse::High) == "High" && engine::EnumName(static_cast<Sparse>(1)).empty());
// What the macro refuses to compile: a name or a value twice.
static_assert(!engine::enum_detail::HasNoRepeats(std::array<engine::EnumMember<Sparse>, 2>{
    {{Sparse::None, "None"}, {Sparse::Low, "None"}}}));
// The names differ here, so it is the repeated value 0 that adjacent_find meets after sorting.
static_assert(!engine::enum_detail::HasNoRepeats(std::array<engine::EnumMember<Sparse>, 2>{
    {{Sparse::None, "None"}, {Sparse::None, "Low"}}}));

}  // namespace enum_table_test

namespace {

using namespace enum_table_test;

TEST(EnumTableTest, MembersKeepTheirOrderNamesAndValues) {
  const auto members = engine::EnumMembers<Sparse>();
  ASSERT_EQ(members.size(), 4u);
  const std::pair<const char*, int> expected[] = {{"None", 0}, {"Low", 10}, {"Negative", -3}, {"High", 250}};
  for (std::size_t i = 0; i < members.size(); ++i) {
    EXPECT_EQ(members[i].name, expected[i].first);
    EXPECT_EQ(static_cast<int>(members[i].value), expected[i].second);
    EXPECT_EQ(ToString(members[i].value), expected[i].first);
    EXPECT_EQ(ParseSparse(expected[i].first), members[i].value);
    EXPECT_EQ(ToSparse(expected[i].second), members[i].value);
    EXPECT_TRUE(IsDefined(members[i].value));
  }
  EXPECT_EQ(engine::EnumMembers<Dense>()[2].name, "Third");
  EXPECT_EQ(static_cast<int>(Dense::Third), 2);
}

// 256 is 2^8 and 4294967296 is 2^32: narrowed to 8 or 32 bits they would become 0, which is a
// member of Dense and of Sparse. They are refused because IndexOf compares at 64 bits.
TEST(EnumTableTest, ValuesThatAreNoMemberAndNamesThatAreNone) {
  struct Case {
    std::int64_t value;
    bool sparse, dense, many;
  };
  // clang-format off
  const Case cases[] = {
      {-3, true, false, false}, {-1, false, false, false}, {0, true, true, false},  {2, false, true, false},
      {3, false, false, false}, {4, false, false, false},  {5, false, false, true}, {44, false, false, true},
      {45, false, false, false}, {250, true, false, false}, {256, false, false, false},
      {4294967296LL, false, false, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ToSparse(c.value).has_value(), c.sparse);
    EXPECT_EQ(ToDense(c.value).has_value(), c.dense);
    EXPECT_EQ(ToMany(c.value).has_value(), c.many);
  }
  EXPECT_FALSE(IsDefined(static_cast<Sparse>(11)));
  EXPECT_FALSE(IsDefined(static_cast<Dense>(3)));
  EXPECT_FALSE(IsDefined(static_cast<Many>(4)));
  EXPECT_EQ(ToString(static_cast<Sparse>(11)), "11");
  EXPECT_EQ(ToString(static_cast<Dense>(200)), "200");
  EXPECT_EQ(ToString(static_cast<Many>(-7)), "-7");
  for (const char* text : {"", "none", "NONE", " None", "None ", "0", "Hig", "HighX"}) {
    EXPECT_FALSE(ParseSparse(text).has_value()) << '"' << text << '"';
  }
}

TEST(EnumTableTest, LargeTablesFindEveryNameAndNoOther) {
  for (const auto& member : engine::EnumMembers<Many>()) {
    EXPECT_EQ(ParseMany(member.name), member.value) << member.name;
  }
  // "A" sorts before M0 and "Z" after every name, so the search ends at the first entry and at the
  // end. "M40" lands on M5, the entry after M4, and fails the final comparison of names.
  for (const char* text : {"", "M", "M40", "M00", "m1", "M1 ", "A", "Z"}) {
    EXPECT_FALSE(ParseMany(text).has_value()) << '"' << text << '"';
  }
}

}  // namespace
