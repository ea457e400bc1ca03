/*
 * Checks how the item catalogue is read from its two text forms, JSON and tab-separated lines, and
 * then checks the catalogue that ships with the game. The first tests build a sound record, spoil
 * one member or field at a time, and look at both what the catalogue keeps and what lands in the
 * log. ValidRecord and CompactFields describe the same Apple, so the two readers can be compared
 * record by record. A HeadlessWorld supplies the running engine and captures the log, so it has to
 * exist before the catalogue is read. The ShippedCatalogTest cases load the real assets and test
 * rules on their content, such as enough kinds per pack.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "game/gameplay/board/ExcludedPairMatchItemTypes.h"
#include "game/gameplay/board/PairMatchItemCatalog.h"
#include "testing/HeadlessWorld.h"
#include "testing/TempDir.h"

using namespace orvane;
using engine::Json;
using engine::LogType;
using testing_support::HeadlessWorld;

namespace {

// A sound record of the asset's form; tests break one member at a time.
Json ValidRecord(int type = 3, const std::string& prefab = "Apple") {
  // The gaps are deliberate and tests lean on them: the preview position, rotation and scale are
  // absent, the first part has no offset or rotation, and the second has no colour. `prefab` is
  // pasted in unescaped, so a quote or backslash in it would break the JSON.
  return Json::parse(R"({
    "PairMatchPack": 1, "PairMatchItemType": )" +
                     std::to_string(type) + R"(, "PairMatchCategory": 4,
    "PairMatchItemPrefabName": ")" +
                     prefab + R"(", "PairMatchItemName": "Apple",
    "PreviewOrder": 2,
    "Shape": {"mass": 1.5, "parts": [
      {"primitive": "sphere", "size": {"x": 0.8, "y": 0.8, "z": 0.8}, "color": {"r": 1, "g": 0, "b": 0, "a": 1}},
      {"primitive": "capsule", "size": {"x": 0.1, "y": 0.3, "z": 0.1}, "offset": {"x": 0, "y": 0.45, "z": 0},
       "rotation": {"x": 0, "y": 0, "z": 15}}
    ]}
  })");
}

// Returns text rather than a Json value, so that the records go through the same parsing as an
// asset would.
std::string Array(const std::vector<Json>& records) {
  Json array = Json::array();
  for (const Json& r : records) array.push_back(r);
  return array.dump();
}

TEST(PairMatchItemCatalogTest, ReadsASoundRecordWithDefaultsForAbsentMembers) {
  HeadlessWorld world;
  PairMatchItemCatalog catalog = PairMatchItemCatalog::Parse(Array({ValidRecord()}));
  ASSERT_EQ(catalog.Size(), 1u);
  EXPECT_EQ(catalog.SkippedCount(), 0);
  const PairMatchItemConfig* config = catalog.Find(PairMatchItemTypes::Apple);
  ASSERT_NE(config, nullptr);
  // The record's integers 1 and 4 come back as the members Default and Food.
  EXPECT_EQ(config->PairMatchPack, PairMatchPacks::Default);
  EXPECT_EQ(config->PairMatchCategory, PairMatchCategories::Food);
  EXPECT_EQ(config->PairMatchItemPrefabName, "Apple");
  EXPECT_EQ(config->PreviewOrder, 2);
  // Absent preview members keep the record's initial values.
  EXPECT_EQ(config->PreviewPosition, engine::Vec3(0, 0, 0));
  EXPECT_EQ(config->PreviewRotation, engine::Vec3(0, 180, 0));
  EXPECT_EQ(config->PreviewScale, engine::Vec3(72, 72, 72));
  ASSERT_EQ(config->Shape.parts.size(), 2u);
  EXPECT_FLOAT_EQ(config->Shape.mass, 1.5f);
  EXPECT_EQ(config->Shape.parts[0].color, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(config->Shape.parts[1].primitive, "capsule");
  EXPECT_EQ(config->Shape.parts[1].rotation, engine::Vec3(0, 0, 15));
  EXPECT_EQ(config->Shape.parts[1].color, engine::Color());  // absent: white
  // Acorn is a real kind that this catalogue does not list, while 5000 lies outside the
  // enumeration. Both must give null, so the lookup has to check the range before it uses the
  // value as an index.
  EXPECT_EQ(catalog.Find(PairMatchItemTypes::Acorn), nullptr);
  EXPECT_EQ(catalog.Find(static_cast<PairMatchItemTypes>(5000)), nullptr);
  EXPECT_EQ(world.CountLog(LogType::Warning), 0);
}

TEST(PairMatchItemCatalogTest, WritesMembersInDeclarationOrderAndReadsItsOwnOutput) {
  PairMatchItemConfig config;
  config.PairMatchItemType = PairMatchItemTypes::Zebra;
  config.PairMatchItemPrefabName = "Zebra";
  // A record without parts is refused, so one default part is needed for the output to be read
  // back. The test thereby also requires that a default part and the default mass pass the checks.
  config.Shape.parts.push_back({});
  const Json j = config;
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  const std::vector<std::string> expected = {"PairMatchPack",     "PairMatchItemType",
                                             "PairMatchCategory", "PairMatchItemPrefabName",
                                             "PairMatchItemName", "PreviewOrder",
                                             "PreviewPosition",   "PreviewRotation",
                                             "PreviewScale",      "Shape"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(j["PairMatchItemType"], 199);  // enumerations travel as integers
  // Pins both the member order and the number form: whole floats are written with ".0".
  EXPECT_EQ(j["PreviewRotation"].dump(), R"({"x":0.0,"y":180.0,"z":0.0})");

  PairMatchItemCatalog catalog = PairMatchItemCatalog::Parse(Array({j}));
  ASSERT_EQ(catalog.Size(), 1u);
  // Comparing the JSON of the reread record covers all written members at once, including those
  // left at their defaults.
  EXPECT_EQ(Json(catalog.Configs()[0]), j);
}

TEST(PairMatchItemCatalogTest, BadRecordsAreLoggedAndSkipped) {
  struct Case {
    const char* what;
    std::string pointer;  // JSON pointer of the member to replace; "" replaces the record
    Json value;
    // Erases the member instead of replacing it; `value` is then ignored. An absent member and one
    // set to null are different inputs.
    bool remove = false;
  };
  // Several values are picked because a careless conversion would hide them. 4294967296 is 2^32
  // and would narrow to 0, the valid kind Acorn; 3.5 would truncate to 3, Apple. 1e39 is a fine
  // double but exceeds the largest float, about 3.4e38, and would turn infinite. The capsule case
  // sets a height of 0.05 against a width of 0.1.
  const std::vector<Case> cases = {
      {"not an object", "", 42},
      {"unknown type", "/PairMatchItemType", 868},
      {"negative type", "/PairMatchItemType", -1},
      {"type beyond 32 bits", "/PairMatchItemType", 4294967296LL},
      {"type as a name", "/PairMatchItemType", "Apple"},
      {"fractional type", "/PairMatchItemType", 3.5},
      {"missing type", "/PairMatchItemType", nullptr, true},
      {"unknown pack", "/PairMatchPack", 84},
      {"unknown category", "/PairMatchCategory", 12},
      {"empty template name", "/PairMatchItemPrefabName", ""},
      {"template name leaving its folder", "/PairMatchItemPrefabName", "../Apple"},
      {"template name with a folder", "/PairMatchItemPrefabName", "Other/Apple"},
      {"preview order as text", "/PreviewOrder", "2"},
      {"preview scale overflows", "/PreviewScale", Json::parse(R"({"x":1e39,"y":1,"z":1})")},
      {"missing shape", "/Shape", nullptr, true},
      {"zero mass", "/Shape/mass", 0},
      {"negative mass", "/Shape/mass", -1},
      {"mass as text", "/Shape/mass", "heavy"},
      {"no parts", "/Shape/parts", Json::array()},
      {"parts absent", "/Shape/parts", nullptr, true},
      {"unknown primitive", "/Shape/parts/0/primitive", "torus"},
      {"zero size", "/Shape/parts/0/size/x", 0},
      {"negative size", "/Shape/parts/1/size/z", -0.1},
      {"size overflows a float", "/Shape/parts/0/size/y", 1e300},
      {"size as an array", "/Shape/parts/0/size", Json::parse("[1,1,1]")},
      {"capsule shorter than wide", "/Shape/parts/1/size/y", 0.05},
      {"offset overflows", "/Shape/parts/1/offset/x", 1e40},
      {"colour above one", "/Shape/parts/0/color/g", 1.5},
      {"colour below zero", "/Shape/parts/0/color/a", -0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world per case starts with an empty log, so the count of 1 below belongs to this case
    // alone.
    HeadlessWorld world;
    // Kind 0 differs from both neighbours (3 and 1), so a refusal can only come from the spoiled
    // member and not from the duplicate check.
    Json bad = ValidRecord(0, "Acorn");
    if (c.pointer.empty()) {
      bad = c.value;
    } else if (c.remove) {
      // Erasing goes through the parent: for "/Shape/mass" the parent is "/Shape" and the key
      // "mass". For a top-level member the parent pointer is empty and means the record itself.
      const Json::json_pointer pointer(c.pointer);
      bad[pointer.parent_pointer()].erase(pointer.back());
    } else {
      bad[Json::json_pointer(c.pointer)] = c.value;
    }
    // The bad record sits between two sound ones, which shows that reading goes on after a
    // refusal. Records are numbered from 0, hence "record 1" in the expected warning.
    PairMatchItemCatalog catalog =
        PairMatchItemCatalog::Parse(Array({ValidRecord(3), bad, ValidRecord(1, "Airplane")}));
    EXPECT_EQ(catalog.Size(), 2u);
    EXPECT_EQ(catalog.SkippedCount(), 1);
    EXPECT_NE(catalog.Find(PairMatchItemTypes::Apple), nullptr);
    EXPECT_NE(catalog.Find(PairMatchItemTypes::Airplane), nullptr);
    EXPECT_EQ(catalog.Find(PairMatchItemTypes::Acorn), nullptr);
    EXPECT_EQ(world.CountLog(LogType::Warning, "skipped record 1 of \"items\""), 1);
    // The public check must reach the same verdict on the record alone, without a catalogue around
    // it.
    EXPECT_FALSE(PairMatchItemCatalog::Validate(bad).empty());
  }
}

TEST(PairMatchItemCatalogTest, ASecondRecordOfAKindIsSkippedAndTheFirstAnswers) {
  HeadlessWorld world;
  Json first = ValidRecord();
  Json second = ValidRecord();
  // Only the display name differs, which tells below which of the two records was kept.
  second["PairMatchItemName"] = "Second apple";
  PairMatchItemCatalog catalog = PairMatchItemCatalog::Parse(Array({first, second}));
  ASSERT_EQ(catalog.Size(), 1u);
  EXPECT_EQ(catalog.SkippedCount(), 1);
  EXPECT_EQ(catalog.Find(PairMatchItemTypes::Apple)->PairMatchItemName, "Apple");
  EXPECT_EQ(world.CountLog(LogType::Warning, "Apple is already listed"), 1);
}

TEST(PairMatchItemCatalogTest, TextThatIsNoArrayGivesAnEmptyCatalogue) {
  // Covers text that does not parse as well as sound JSON whose top level is no array. An object
  // that merely contains an array is refused too. Whichever the cause, exactly one error is
  // logged.
  for (const char* text : {"", "{", "{\"items\": []}", "null", "12"}) {
    SCOPED_TRACE(text);
    HeadlessWorld world;
    PairMatchItemCatalog catalog = PairMatchItemCatalog::Parse(text);
    EXPECT_EQ(catalog.Size(), 0u);
    EXPECT_EQ(world.CountLog(LogType::Error, "no item kinds are available"), 1);
  }
}

TEST(PairMatchItemCatalogTest, AMissingAssetGivesAnEmptyCatalogue) {
  HeadlessWorld world;  // captures the log
  testing_support::TempDir emptyAssets;
  engine::EngineOptions options;
  options.dataDir = emptyAssets.Path() / "data";
  options.assetsDir = emptyAssets.Path();
  {
    // While this engine is in scope it is the running one, so Current must answer for it and not
    // from the catalogue of the world's engine. The compact asset is looked for first; the error
    // concerns the JSON asset, the last resort.
    engine::Engine engine(options);
    EXPECT_EQ(PairMatchItemCatalog::Current().Size(), 0u);
  }
  EXPECT_EQ(world.CountLog(LogType::Error, "the asset \"items\" is missing"), 1);
}

TEST(PairMatchItemCatalogTest, CurrentIsReadOncePerEngine) {
  HeadlessWorld world;
  const PairMatchItemCatalog& first = PairMatchItemCatalog::Current();
  // Equal addresses show that the second call returned the kept object. The size check after it
  // rules out that both calls merely gave an empty catalogue.
  EXPECT_EQ(&PairMatchItemCatalog::Current(), &first);
  EXPECT_GT(first.Size(), 0u);
}

// The fields of a sound compact record (the Apple of ValidRecord, with its absent members left
// empty); tests break one field at a time.
std::vector<std::string> CompactFields() {
  // Fields 0 to 5 are pack, kind, category, template name, name and preview order; 6 to 14 are
  // preview position, rotation and scale; 15 is the mass and 16 the number of parts. A part takes
  // 14 fields: primitive, size, offset, rotation (three each) and four colour channels. The parts
  // start at 17 and 31, and the line has 17 + 2 * 14 = 45 fields. The tests address fields by
  // these indices, so a change of layout must be carried through to them.
  return {"1",   "3",       "4",      "Apple", "Apple", "2",   "",     "",  "",  "",  "",   "", "",  "",  "",
          "1.5", "2",       "sphere", "0.8",   "0.8",   "0.8", "",     "",  "",  "",  "",   "", "1", "0", "0",
          "1",   "capsule", "0.1",    "0.3",   "0.1",   "0",   "0.45", "0", "0", "0", "15", "", "",  "",  ""};
}

std::string CompactLine(const std::vector<std::string>& fields) {
  std::string line;
  // Tabs stand between fields only. The sample ends in four empty fields, so its line ends in
  // tabs, and a reader that trimmed them would miscount the fields.
  for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + fields[i];
  return line;
}

std::string CompactText(const std::vector<std::string>& lines, int declared = -1) {
  // A negative `declared` means the true number of lines; a test passes another number to make the
  // header disagree. The leading comment line makes the reader skip comments before it looks for
  // the tag.
  std::string text = "# a comment line\npair-match-items\t1\t" +
                     std::to_string(declared < 0 ? static_cast<int>(lines.size()) : declared) + "\n";
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(PairMatchItemCatalogTest, TheCompactFormReadsLikeTheJson) {
  HeadlessWorld world;
  std::vector<std::string> airplane = CompactFields();
  // Kind and template name both change; with the kind left at 3 the line would be refused as a
  // second Apple.
  airplane[1] = "1";
  airplane[3] = "Airplane";
  const PairMatchItemCatalog compact =
      PairMatchItemCatalog::ParseCompact(CompactText({CompactLine(CompactFields()), CompactLine(airplane)}));
  const PairMatchItemCatalog json = PairMatchItemCatalog::Parse(Array({ValidRecord(), ValidRecord(1, "Airplane")}));
  ASSERT_EQ(compact.Size(), 2u);
  // The empty fields of one form must give the same defaults as the absent members of the other,
  // and written zeros the same values as absent ones, such as the first part's rotation.
  for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(Json(compact.Configs()[i]), Json(json.Configs()[i])) << i;
  EXPECT_EQ(world.CountLog(LogType::Warning), 0);
}

TEST(PairMatchItemCatalogTest, BadCompactRecordsAreLoggedAndSkipped) {
  struct Case {
    const char* what;
    std::size_t field;
    std::string value;
  };
  // `field` is an index into CompactFields: 12 is the preview scale's x, 28 the first part's
  // green, 33 the capsule's height. A part count of 3 would need 59 fields and a count of 1 needs
  // 31, but the line has 45. "nan" and "inf" are forms that std::from_chars accepts, so they must
  // be caught by a check for finite values, while it refuses a leading "+" by itself.
  const std::vector<Case> cases = {
      {"unknown type", 1, "868"},
      {"missing type", 1, ""},
      {"fractional type", 1, "3.5"},
      {"type beyond 64 bits", 1, "99999999999999999999"},
      {"type as a name", 1, "Apple"},
      {"unknown pack", 0, "84"},
      {"unknown category", 2, "12"},
      {"template name leaving its folder", 3, "../Apple"},
      {"preview order beyond 32 bits", 5, "4294967296"},
      {"preview scale overflows a float", 12, "1e39"},
      {"mass as text", 15, "heavy"},
      {"mass not a number", 15, "nan"},
      {"mass infinite", 15, "inf"},
      {"zero mass", 15, "0"},
      {"more parts than the line holds", 16, "3"},
      {"fewer parts than the line holds", 16, "1"},
      {"negative part count", 16, "-1"},
      {"unknown primitive", 17, "torus"},
      {"number with a sign in front", 18, "+0.8"},
      {"number with trailing text", 18, "0.8x"},
      {"capsule shorter than wide", 33, "0.05"},
      {"colour above one", 28, "1.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessWorld world;
    std::vector<std::string> bad = CompactFields();
    bad[1] = "0";
    bad[3] = "Acorn";
    // Must come after the kind and template name are set, because some cases replace those very
    // fields.
    bad[c.field] = c.value;
    std::vector<std::string> airplane = CompactFields();
    airplane[1] = "1";
    airplane[3] = "Airplane";
    const PairMatchItemCatalog catalog = PairMatchItemCatalog::ParseCompact(
        CompactText({CompactLine(CompactFields()), CompactLine(bad), CompactLine(airplane)}));
    EXPECT_EQ(catalog.Size(), 2u);
    EXPECT_EQ(catalog.SkippedCount(), 1);
    EXPECT_EQ(catalog.Find(PairMatchItemTypes::Acorn), nullptr);
    EXPECT_EQ(world.CountLog(LogType::Warning, "skipped record 1 of \"items.compact\""), 1);
  }
  // Lines that are no record at all, and a second record of a kind.
  for (const std::string& line : {std::string("1\t3"), std::string(), CompactLine(CompactFields()) + "\textra"}) {
    HeadlessWorld world;
    const PairMatchItemCatalog catalog = PairMatchItemCatalog::ParseCompact(
        CompactText({CompactLine(CompactFields()), line, CompactLine(CompactFields())}));
    // The first Apple is kept, the middle line is no record (too few fields, none, or one too
    // many), and the last line repeats the kind. Only the size is checked here, not the number of
    // skipped lines.
    EXPECT_EQ(catalog.Size(), 1u) << line;
  }
}

// Every number of the compact form is read to the bit as std::from_chars reads it, and refused
// where it refuses it, whatever its form (the common short decimals are read on a path of their own).
TEST(PairMatchItemCatalogTest, CompactNumbersReadExactlyAsFromChars) {
  // Mixes plain short decimals, exponents, 15 and 16 digit numbers and malformed text. Some forms
  // stop std::from_chars early: "0x10" is read as 0 up to the "x" and "1,5" as 1 up to the comma,
  // so leftover characters must count as a refusal.
  const std::vector<std::string> numbers = {"0.597",
                                            "-0.215",
                                            "72.6",
                                            "180.0",
                                            "3",
                                            "0",
                                            "-0",
                                            "-0.0",
                                            "007.50",
                                            "0.1",
                                            "0.3",
                                            "1.121",
                                            "-1e-3",
                                            "2.5E2",
                                            "1e-05",
                                            "0.33333333333333",
                                            "123456789012345",
                                            "1234567890123456",
                                            "0.000000000000001",
                                            "9.999999999999999",
                                            "5.",
                                            ".5",
                                            "-",
                                            "1.2.3",
                                            "1,5",
                                            "0x10",
                                            "- 1",
                                            "1-",
                                            "",
                                            "inf",
                                            "1e400"};
  for (const std::string& number : numbers) {
    SCOPED_TRACE("\"" + number + "\"");
    HeadlessWorld world;
    std::vector<std::string> fields = CompactFields();
    // An offset may be zero or negative, unlike a size or a mass, so a refusal here can only be
    // about reading the number and not about its range.
    fields[21] = number;  // the first part's offset x
    const PairMatchItemCatalog catalog = PairMatchItemCatalog::ParseCompact(CompactText({CompactLine(fields)}));
    double expected = 0;
    const char* end = number.data() + number.size();
    const auto [next, error] = std::from_chars(number.data(), end, expected);
    // An empty field is sound and means the default. Otherwise the number must parse, use up the
    // whole field and fit a float; the last test also turns away "inf", which parses without an
    // error.
    const bool readable = number.empty() || (error == std::errc() && next == end &&
                                             std::fabs(expected) <= std::numeric_limits<float>::max());
    ASSERT_EQ(catalog.Size(), readable ? 1u : 0u);
    if (!readable) continue;
    const float offset = catalog.Configs()[0].Shape.parts[0].offset.x;
    const float want = number.empty() ? 0.0f : static_cast<float>(expected);
    // Compares bits because == treats -0.0 and 0.0 as equal; "-0" has to keep its sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(offset), std::bit_cast<std::uint32_t>(want)) << offset << " " << want;
  }
}

// A catalogue of hundreds of records (read in slices side by side) keeps the file's order, and its
// refusals are logged in that order with their record numbers, as one reader would log them.
TEST(PairMatchItemCatalogTest, AManyRecordCompactTextKeepsItsOrderAndLogsRefusalsInOrder) {
  HeadlessWorld world;
  constexpr int kRecords = 600;
  // Holds the first and last record and two neighbours, 150 and 151. The set iterates in ascending
  // order, which the comparison with the logged warnings at the end relies on.
  const std::set<int> refused = {0, 5, 150, 151, 300, 451, kRecords - 1};
  std::vector<std::string> lines;
  for (int i = 0; i < kRecords; ++i) {
    std::vector<std::string> fields = CompactFields();
    fields[1] = std::to_string(i);
    // Gives masses from 1.25 to 7.25, for example 3.25 for record 9 (9 % 7 = 2). Quarters are
    // exact in binary, so the masses can later be compared with ==.
    fields[15] = refused.count(i) ? "heavy" : std::to_string(1 + i % 7) + ".25";
    lines.push_back(CompactLine(fields));
  }
  const PairMatchItemCatalog catalog = PairMatchItemCatalog::ParseCompact(CompactText(lines));
  ASSERT_EQ(catalog.Size(), static_cast<std::size_t>(kRecords) - refused.size());
  EXPECT_EQ(catalog.SkippedCount(), static_cast<int>(refused.size()));
  // Index among the accepted records; it moves on only when a record was kept. Record 6, for
  // example, is expected at index 4 because 0 and 5 were refused.
  std::size_t at = 0;
  for (int i = 0; i < kRecords; ++i) {
    if (refused.count(i)) continue;
    const PairMatchItemConfig& config = catalog.Configs()[at++];
    EXPECT_EQ(static_cast<int>(config.PairMatchItemType), i);
    EXPECT_EQ(config.Shape.mass, static_cast<float>(1 + i % 7) + 0.25f) << i;
  }
  std::vector<std::string> warnings;
  for (const auto& entry : world.Log()) {
    if (entry.type == LogType::Warning) warnings.push_back(entry.message);
  }
  ASSERT_EQ(warnings.size(), refused.size());
  std::size_t w = 0;
  for (int i : refused) {
    // The number in the warning is the record's place in the text, with refused records counted,
    // and not its place in the catalogue.
    EXPECT_NE(warnings[w++].find("skipped record " + std::to_string(i) + " of"), std::string::npos) << i;
  }
}

TEST(PairMatchItemCatalogTest, ACompactTextWithoutItsTagLineGivesAnEmptyCatalogue) {
  const std::string record = CompactLine(CompactFields()) + "\n";
  // In order: no text, no tag line, a record where the tag should be, another version, a missing
  // count, a count that is no number, and a different tag. Where a sound record follows, it must
  // not be read.
  for (const std::string& text :
       {std::string(), std::string("# only a comment\n"), record, "pair-match-items\t2\t1\n" + record,
        "pair-match-items\t1\n" + record, "pair-match-items\t1\tmany\n" + record, "items\t1\t1\n" + record}) {
    SCOPED_TRACE(text);
    HeadlessWorld world;
    EXPECT_EQ(PairMatchItemCatalog::ParseCompact(text).Size(), 0u);
    EXPECT_EQ(world.CountLog(LogType::Error, "no item kinds are available"), 1);
  }
  // A count that disagrees with the lines is only reported.
  HeadlessWorld world;
  EXPECT_EQ(PairMatchItemCatalog::ParseCompact(CompactText({CompactLine(CompactFields())}, 900)).Size(), 1u);
  EXPECT_EQ(world.CountLog(LogType::Warning, "declares 900 records but holds 1"), 1);
}

TEST(PairMatchItemCatalogTest, LoadPrefersTheCompactAssetAndFallsBackToTheJson) {
  HeadlessWorld world;  // captures the log
  testing_support::TempDir assets;
  engine::EngineOptions options;
  options.dataDir = assets.Path() / "data";
  options.assetsDir = assets.Path();
  auto write = [&](const std::string& name, const std::string& text) {
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before an engine reads it. Binary mode keeps line ends as given.
    std::ofstream(assets.Path() / name, std::ios::binary) << text;
  };
  // The JSON lists only Airplane and the compact file only Apple, so the kind that is found tells
  // which asset was read.
  write("items.json", Array({ValidRecord(1, "Airplane")}));
  {
    engine::Engine engine(options);
    const PairMatchItemCatalog catalog = PairMatchItemCatalog::Load();
    EXPECT_NE(catalog.Find(PairMatchItemTypes::Airplane), nullptr);
  }
  EXPECT_EQ(world.CountLog(LogType::Warning, "the asset \"items.compact\" is missing"), 1);
  write("items.compact.txt", CompactText({CompactLine(CompactFields())}));
  {
    engine::Engine engine(options);
    const PairMatchItemCatalog catalog = PairMatchItemCatalog::Load();
    EXPECT_NE(catalog.Find(PairMatchItemTypes::Apple), nullptr);
    // items.json is still there, so this shows that the two assets are not merged: once the
    // compact one is found, the JSON adds nothing.
    EXPECT_EQ(catalog.Find(PairMatchItemTypes::Airplane), nullptr);
  }
}

// The catalogue the game ships: every kind once, sound records, packs that can fill a level.
class ShippedCatalogTest : public ::testing::Test {
 protected:
  // Must stay declared before `catalog`: members are initialised in this order, and Load needs the
  // world's engine to find the assets and its log to record warnings.
  HeadlessWorld world;
  PairMatchItemCatalog catalog = PairMatchItemCatalog::Load();
};

TEST_F(ShippedCatalogTest, EveryKindIsPresentOnceAndEveryRecordIsSound) {
  EXPECT_EQ(catalog.SkippedCount(), 0);
  EXPECT_EQ(world.CountLog(LogType::Warning), 0);
  EXPECT_EQ(world.CountLog(LogType::Error), 0);
  // Together with the loop, which finds a record for each value from 0 up to the count, this
  // leaves no room for a missing or extra kind.
  ASSERT_EQ(catalog.Size(), kPairMatchItemTypesCount);
  for (std::size_t v = 0; v < kPairMatchItemTypesCount; ++v) {
    const auto type = static_cast<PairMatchItemTypes>(v);
    const PairMatchItemConfig* config = catalog.Find(type);
    ASSERT_NE(config, nullptr) << ToString(type);
    EXPECT_EQ(config->PairMatchItemType, type);
    // The template name has to equal the enumeration member's name, so renaming a member means
    // changing its record as well.
    EXPECT_EQ(config->PairMatchItemPrefabName, ToString(type));
    EXPECT_FALSE(config->PairMatchItemName.empty()) << ToString(type);
    EXPECT_NE(config->PairMatchPack, PairMatchPacks::None) << ToString(type);
  }
}

TEST_F(ShippedCatalogTest, EveryPackCanFillALevel) {
  // Board generation always leaves these kinds out, and leaves letters out under an A/B value.
  const std::set<PairMatchItemTypes> excluded(kExcludedPairMatchItemTypes.begin(), kExcludedPairMatchItemTypes.end());
  // The set drops repeats, so this counts distinct excluded kinds. A change to the exclusion list
  // has to be matched here.
  ASSERT_EQ(excluded.size(), 30u);
  std::map<PairMatchPacks, int> all;
  std::map<PairMatchPacks, int> usable;
  std::map<PairMatchPacks, std::set<int>> previewSlots;
  for (const PairMatchItemConfig& config : catalog.Configs()) {
    ++all[config.PairMatchPack];
    if (!excluded.count(config.PairMatchItemType) && config.PairMatchCategory != PairMatchCategories::Letters) {
      ++usable[config.PairMatchPack];
    }
    if (config.PairMatchPack != PairMatchPacks::Default) {
      // insert reports false when the slot is already taken in this pack. With distinct slots
      // limited to 1 to 8, a pack other than Default can hold at most 8 kinds.
      EXPECT_TRUE(previewSlots[config.PairMatchPack].insert(config.PreviewOrder).second)
          << ToString(config.PairMatchItemType) << " shares a preview slot";
      EXPECT_GE(config.PreviewOrder, 1);
      EXPECT_LE(config.PreviewOrder, 8) << ToString(config.PairMatchItemType);
    }
  }
  int largestOther = 0;
  for (int v = static_cast<int>(PairMatchPacks::Default); v <= static_cast<int>(kLastPairMatchPack); ++v) {
    const auto pack = static_cast<PairMatchPacks>(v);
    // A pack with no usable kind has no entry in the map; operator[] then yields 0 and the check
    // fails as it should. A pack of 8 can therefore afford to lose two kinds to the exclusions.
    EXPECT_GE(usable[pack], 6) << ToString(pack);
    if (pack != PairMatchPacks::Default) largestOther = std::max(largestOther, all[pack]);
  }
  EXPECT_GT(all[PairMatchPacks::Default], largestOther);
}

TEST_F(ShippedCatalogTest, LettersBelongToTheLettersCategory) {
  // Relies on TextA to TextZ being consecutive values; a kind inserted between them would be
  // required to be a letter too.
  for (int v = static_cast<int>(PairMatchItemTypes::TextA); v <= static_cast<int>(PairMatchItemTypes::TextZ); ++v) {
    const auto type = static_cast<PairMatchItemTypes>(v);
    ASSERT_NE(catalog.Find(type), nullptr);
    EXPECT_EQ(catalog.Find(type)->PairMatchCategory, PairMatchCategories::Letters) << ToString(type);
  }
  // Every category that level data names has kinds to draw from.
  for (const auto& member : engine::EnumMembers<PairMatchCategories>()) {
    const PairMatchCategories category = member.value;
    if (category == PairMatchCategories::Random) continue;
    const auto count = std::count_if(catalog.Configs().begin(), catalog.Configs().end(),
                                     [&](const PairMatchItemConfig& c) { return c.PairMatchCategory == category; });
    // Counts over the whole catalogue, so kinds that board generation leaves out are included,
    // unlike in the per-pack check.
    EXPECT_GE(count, 6) << ToString(category);
  }
}

TEST_F(ShippedCatalogTest, TheCompactFormHoldsExactlyTheJsonCatalogue) {
  // The game loads the compact form; the JSON stays the source. Both must give the same records,
  // to the last bit of every number.
  const std::optional<std::string> json = engine::Resources::LoadText(std::string(PairMatchItemCatalog::kAssetName));
  ASSERT_TRUE(json);
  const PairMatchItemCatalog fromJson = PairMatchItemCatalog::Parse(*json);
  // Stops the test on a mismatch, since the loop indexes both lists with the same `i`. Comparing
  // by position also requires the same order of records.
  ASSERT_EQ(catalog.Size(), fromJson.Size());
  for (std::size_t i = 0; i < catalog.Size(); ++i) {
    EXPECT_EQ(Json(catalog.Configs()[i]).dump(), Json(fromJson.Configs()[i]).dump()) << "record " << i;
  }
  // The world's log covers both the fixture's Load and the Parse above, so neither form may have
  // caused a warning, a fallback to the JSON asset included.
  EXPECT_EQ(world.CountLog(LogType::Warning), 0);
}

TEST_F(ShippedCatalogTest, KindsOfOnePackLookDifferent) {
  std::map<PairMatchPacks, std::set<std::string>> shapes;
  for (const PairMatchItemConfig& config : catalog.Configs()) {
    // Shapes are compared by their exact JSON text, so the smallest difference in a number makes
    // two shapes distinct. Kinds of different packs may share a shape.
    EXPECT_TRUE(shapes[config.PairMatchPack].insert(Json(config.Shape).dump()).second)
        << ToString(config.PairMatchItemType) << " repeats a shape of its pack";
  }
}

}  // namespace
