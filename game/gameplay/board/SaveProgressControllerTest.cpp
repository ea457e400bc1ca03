/*
 * Checks the life of an in-level snapshot: building it from live items and tiles, writing, reading
 * and parsing its file, and judging whether it still fits the board. The fixture wires the time,
 * pair and snapshot controllers into a registry inside a headless world and steps that world once,
 * so the controller under test has been started. The tests that go through the disk share one file
 * name: a snapshot or a raw text is stored there, then loaded, and it either comes back or is
 * deleted with a logged reason.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/storage/PersistentFiles.h"
#include "game/core/TimeController.h"
#include "game/core/VexoLogController.h"
#include "game/gameplay/board/MatchTile.h"
#include "game/gameplay/board/PairController.h"
#include "game/gameplay/board/PairMatchItem.h"
#include "game/gameplay/board/PairMatchItemCatalog.h"
#include "game/profile/ProfileTestSupport.h"
#include "game/profile/SaveProgressController.h"

using namespace orvane;
using engine::LogType;
using engine::PersistentFiles;
using testing_support::HeadlessWorld;

namespace {

// Relative to the world's data folder. Tests also write to it directly, to plant texts that are no
// valid snapshot.
constexpr const char* kFile = "current_progress";

class SaveProgressControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The flag is static and outlives the fixture, so TearDown sets it back to false for the next
    // test.
    VexoLogController::IsLoggingEnabled = true;
    // The controllers have to be in the registry before the step below, because Start runs in that
    // step and looks them up.
    auto* registry = testing_support::CreateRegistry();
    registry->TimeController = registry->GetGameObject()->AddComponent<TimeController>();
    registry->PairController = pairs = registry->GetGameObject()->AddComponent<PairController>();
    controller = registry->GetGameObject()->AddComponent<SaveProgressController>();
    registry->SaveProgressController = controller;
    world.Step();  // Start takes the time controller and the item kinds
  }
  void TearDown() override { VexoLogController::IsLoggingEnabled = false; }

  // A board item of `type` at a pose, taken into the row when `activated`.
  static PairMatchItem* Item(PairMatchItemTypes type, bool activated = false) {
    auto* item = engine::GameObject::Create("Item")->AddComponent<PairMatchItem>();
    item->PairMatchItemType = type;
    engine::Transform* t = item->GetTransform();
    // The snapshot test reads this pose back: position z 3.25, a turn of 90 degrees about y and
    // scale 0.6.
    t->SetPosition({1.5f, -2.0f, 3.25f});
    t->SetRotation(engine::EulerToQuat({0, 90, 0}));
    t->SetLocalScale({0.6f, 0.6f, 0.6f});
    if (activated) item->ActivatePairMatchItem();
    return item;
  }
  static MatchTile* Tile(int id, PairMatchItem* held = nullptr) {
    auto* tile = engine::GameObject::Create("Tile")->AddComponent<MatchTile>();
    tile->MatchTileId = id;
    // Written straight to the field, which lets a test build states such as two tiles holding the
    // same item.
    tile->HoldingPairMatchItem = held;
    return tile;
  }

  // GoogleTest makes a new fixture for each test, and this member is constructed before SetUp
  // runs, so the objects created there already have their world.
  HeadlessWorld world;
  PairController* pairs = nullptr;
  SaveProgressController* controller = nullptr;
};

// Three items of each kind, none in the row.
std::vector<ProgressItem> Triples(std::initializer_list<PairMatchItemTypes> types) {
  std::vector<ProgressItem> items;
  for (PairMatchItemTypes type : types) {
    // Tile 0 means the item lies on the pile. Three per kind is the smallest group the load
    // accepts, since it refuses kinds that do not come in threes.
    for (int i = 0; i < 3; ++i) items.push_back({type, false, 0, {1, 2, 3}, {0, 180, 0}, {1, 1, 1}});
  }
  return items;
}

// The first two calls pass a live item, so only the level can refuse them; the third has a level
// that is high enough, so only the empty list can.
TEST_F(SaveProgressControllerTest, NoSnapshotBelowLevelTwoOrWithoutItems) {
  const std::vector<PairMatchItem*> items = {Item(PairMatchItemTypes::Acorn)};
  EXPECT_FALSE(controller->CreateProgressData(1, 3, 0, 50, CrownRushTiers::None, items, {}).has_value());
  EXPECT_FALSE(controller->CreateProgressData(0, 3, 0, 50, CrownRushTiers::None, items, {}).has_value());
  EXPECT_FALSE(controller->CreateProgressData(5, 3, 0, 50, CrownRushTiers::None, {}, {}).has_value());
  // Items that are gone count as none.
  engine::Destroy(items[0]->GetGameObject());
  // The list still holds the pointer of the destroyed item. The snapshot has to ask
  // engine::IsAlive before it reads an entry, and the same check covers the null pointer in the
  // next call.
  EXPECT_FALSE(controller->CreateProgressData(5, 3, 0, 50, CrownRushTiers::None, items, {}).has_value());
  EXPECT_FALSE(controller->CreateProgressData(5, 3, 0, 50, CrownRushTiers::None, {nullptr}, {}).has_value());
  // Building a snapshot only returns a value; the file is written by SaveProgressDataToLocal
  // alone.
  EXPECT_FALSE(PersistentFiles::Exists(kFile));
}

TEST_F(SaveProgressControllerTest, SnapshotTakesTilesStampAndEulerRotation) {
  world.Clock().SetFixedOffset(3 * 3600);  // the stamp is local wall-clock time read as UTC
  // Three hours are 10800 seconds, added to the UTC time because the stamp counts local time.
  const int expectedStamp = static_cast<int>(world.Clock().UtcNowSeconds()) + 3 * 3600;
  PairMatchItem* inSecondTile = Item(PairMatchItemTypes::Acorn, true);
  PairMatchItem* onThePile = Item(PairMatchItemTypes::Apple);
  PairMatchItem* thrownBack = Item(PairMatchItemTypes::Banana, true);  // taken into the row, held by no tile
  PairMatchItem* merged = Item(PairMatchItemTypes::Cat, true);
  engine::Destroy(merged->GetGameObject());
  // Of these five entries the destroyed and the null one are skipped, and the rest keep their
  // order: Acorn at 0, Apple at 1, Banana at 2.
  const std::vector<PairMatchItem*> items = {inSecondTile, merged, onThePile, thrownBack, nullptr};
  // The first tile holding the item decides; a tile whose item is gone is empty.
  const std::vector<MatchTile*> tiles = {Tile(1, merged), Tile(2, inSecondTile), Tile(3, inSecondTile), Tile(4)};

  auto progress = controller->CreateProgressData(7, 4, 2, 81, CrownRushTiers::Tier2, items, tiles);
  ASSERT_TRUE(progress.has_value());
  EXPECT_EQ(progress->LevelId, 7);
  EXPECT_EQ(progress->EarnedStarCount, 4);
  EXPECT_EQ(progress->ConsecutiveLostCountInLevel, 2);
  EXPECT_EQ(progress->RemainingSeconds, 81);
  EXPECT_EQ(progress->CrownRushTier, CrownRushTiers::Tier2);
  EXPECT_EQ(progress->SaveTimestamp, expectedStamp);
  ASSERT_EQ(progress->ProgressItems.size(), 3u);
  EXPECT_EQ(progress->ProgressItems[0].PairMatchItemType, PairMatchItemTypes::Acorn);
  // Tile 1 holds another item, tile 2 matches and ends the search, so tile 3 cannot overwrite the
  // id.
  EXPECT_EQ(progress->ProgressItems[0].MatchTileId, 2);
  EXPECT_TRUE(progress->ProgressItems[0].IsActivated);
  EXPECT_EQ(progress->ProgressItems[1].PairMatchItemType, PairMatchItemTypes::Apple);
  EXPECT_EQ(progress->ProgressItems[1].MatchTileId, 0);
  EXPECT_FALSE(progress->ProgressItems[1].IsActivated);
  // The tile and the mark are read independently: no tile holds the Banana, so its id stays 0,
  // while the item itself still says it was activated.
  EXPECT_EQ(progress->ProgressItems[2].MatchTileId, 0);
  EXPECT_TRUE(progress->ProgressItems[2].IsActivated);
  // The angle went from Euler to quaternion and back, so it is compared with a tolerance; position
  // and scale are copied without such a conversion.
  EXPECT_NEAR(progress->ProgressItems[0].ItemRotation.y, 90.0f, 1e-3f);
  EXPECT_FLOAT_EQ(progress->ProgressItems[0].ItemPosition.z, 3.25f);
  EXPECT_FLOAT_EQ(progress->ProgressItems[0].ItemScale.x, 0.6f);
}

TEST_F(SaveProgressControllerTest, SaveReplacesTheFileAndLoadReadsItBack) {
  Progress first;
  first.LevelId = 3;
  first.ProgressItems = Triples({PairMatchItemTypes::Acorn});
  Progress second = first;
  // Only the level and the tier differ from the first snapshot, so these two values tell which
  // save the file holds.
  second.LevelId = 4;
  second.CrownRushTier = CrownRushTiers::Tier3;
  controller->SaveProgressDataToLocal(first);
  controller->SaveProgressDataToLocal(second);

  // No step lies between the saves and this read, so the read must already see the latest text.
  auto text = PersistentFiles::ReadAllText(kFile);
  ASSERT_TRUE(text.has_value());
  // The tier is stored as its number, so renumbering the enumeration would change the meaning of
  // files already on a device.
  EXPECT_NE(text->find("\"CrownRushTier\":3"), std::string::npos);
  EXPECT_NE(text->find("\"ItemPosition\":{\"x\":1.0,\"y\":2.0,\"z\":3.0}"), std::string::npos);
  auto loaded = controller->LoadProgressDataFromLocal();
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->LevelId, 4);
  ASSERT_EQ(loaded->ProgressItems.size(), 3u);
  EXPECT_FLOAT_EQ(loaded->ProgressItems[0].ItemRotation.y, 180.0f);
  EXPECT_EQ(controller->GetProgressDataPath(), (world.DataDir() / kFile).string());

  controller->DeleteProgressDataFromLocal();
  EXPECT_FALSE(controller->IsProgressDataExistInLocal());
  controller->DeleteProgressDataFromLocal();  // nothing to delete is no error
}

// A folder in the file's place makes both operations fail at the file system: a file cannot
// replace it, and its content keeps it from being deleted.
TEST_F(SaveProgressControllerTest, FailedWritesAndDeletesAreLoggedWithTheirReason) {
  // A folder with something in it stands where the file belongs.
  std::filesystem::create_directories(world.DataDir() / kFile / "inside");
  // It has no items, yet the save still tries to write it; judging a snapshot is left to the load.
  Progress progress;
  progress.LevelId = 3;
  controller->SaveProgressDataToLocal(progress);
  // The disk writer's failure is logged on the main thread, in the frame after it.
  world.Step(2);
  // Counted rather than searched for, so a failure reported twice would fail the test as well.
  EXPECT_EQ(world.CountLog(LogType::Error, "current_progress failed (Cannot replace"), 1);
  EXPECT_EQ(world.CountLog(LogType::Error, "Is a directory"), 1);
  controller->DeleteProgressDataFromLocal();
  // Unlike the write, the delete is checked without a step, so its warning has to be logged before
  // the call returns.
  EXPECT_EQ(world.CountLog(LogType::Warning, "Delete progress data from local error -> Cannot delete"), 1);
  EXPECT_EQ(world.CountLog(LogType::Warning, "Directory not empty"), 1);
}

TEST_F(SaveProgressControllerTest, UnreadableFileIsDeletedOnFirstLoadAndThenAbsent) {
  ASSERT_TRUE(PersistentFiles::WriteAllText(kFile, "not json {"));
  EXPECT_FALSE(controller->LoadProgressDataFromLocal().has_value());
  EXPECT_FALSE(PersistentFiles::Exists(kFile));
  EXPECT_EQ(world.CountLog(LogType::Warning, "Load progress data from local error -> "), 1);
  EXPECT_FALSE(controller->LoadProgressDataFromLocal().has_value());
  // The second load takes another path: the file is gone, so it reports an absence instead of a
  // read error.
  EXPECT_EQ(world.CountLog(LogType::Warning, "There is no progress data in local!"), 1);

  // This text is valid JSON, but a string stands where a whole number belongs; it meets the same
  // end as broken syntax.
  ASSERT_TRUE(PersistentFiles::WriteAllText(kFile, R"({"LevelId":"five"})"));
  EXPECT_FALSE(controller->LoadProgressDataFromLocal().has_value());
  EXPECT_FALSE(PersistentFiles::Exists(kFile));
}

TEST_F(SaveProgressControllerTest, StoredTextsThatAreNoSoundSnapshotAreRefusedWithAReason) {
  std::string many = R"({"LevelId":3,"ProgressItems":[)";
  // The loop includes the limit itself, which gives 2049 empty objects, one too many. Each but the
  // first brings its own comma.
  for (int i = 0; i <= SaveProgressController::kMaxProgressItems; ++i) many += i ? ",{}" : "{}";
  many += "]}";
  // Each text breaks one rule, and the reason is the part of the message that names the spot.
  // 4294967299 is 2^32 + 3, which would pass for level 3 if it were cut to 32 bits; 1e39 fits a
  // double but not a float; 70 brackets go past the 64 levels allowed.
  struct Case {
    std::string text;
    const char* reason;
  };
  // clang-format off
  const Case cases[] = {
      {many, "holds 2049 items, more than a board's 2048"},
      {R"({"LevelId":4294967299})", "LevelId: the whole number 4294967299 is out of range"},
      {R"({"RemainingSeconds":1e12})", "RemainingSeconds: expected a whole number, got a fraction"},
      {R"({"CrownRushTier":true})", "CrownRushTier: expected a whole number, got boolean"},
      {R"({"ProgressItems":[{"ItemScale":{"x":1e39}}]})", "ProgressItems: [0]: ItemScale: x: the number 1e+39 is out of range"},
      {R"({"ProgressItems":[{"IsActivated":"yes"}]})", "ProgressItems: [0]: IsActivated: expected a boolean, got string"},
      {"{\"LevelId\":3,\"x\":" + std::string(70, '[') + std::string(70, ']') + "}", "nested deeper than 64 levels"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Names the case in the output of a failing check, as the loop runs the same lines for each
    // text.
    SCOPED_TRACE(c.reason);
    std::string why;
    EXPECT_FALSE(SaveProgressController::ParseProgress(c.text, &why).has_value());
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    // The load deletes such a file and says why.
    ASSERT_TRUE(PersistentFiles::WriteAllText(kFile, c.text));
    EXPECT_FALSE(controller->LoadProgressDataFromLocal().has_value());
    EXPECT_FALSE(PersistentFiles::Exists(kFile));
    EXPECT_TRUE(world.HasLog(std::string("Load progress data from local error -> ")));
  }
  // A board's worth of items is a snapshot.
  std::string full = R"({"LevelId":3,"ProgressItems":[)";
  // Exactly 2048 objects this time, so the limit itself is still allowed.
  for (int i = 0; i < SaveProgressController::kMaxProgressItems; ++i) full += i ? ",{}" : "{}";
  full += "]}";
  // Parsing judges only the form. 2048 is no multiple of three (682 threes make 2046), and that
  // rule belongs to ValidateProgress.
  ASSERT_TRUE(SaveProgressController::ParseProgress(full).has_value());
  EXPECT_EQ(SaveProgressController::ParseProgress(full)->ProgressItems.size(),
            static_cast<std::size_t>(SaveProgressController::kMaxProgressItems));
}

// A catalogue of three kinds, independent of the shipped one.
PairMatchItemCatalog SmallCatalog() {
  std::string text = "[";
  const int kinds[] = {static_cast<int>(PairMatchItemTypes::Acorn), static_cast<int>(PairMatchItemTypes::Apple),
                       static_cast<int>(PairMatchItemTypes::Banana)};
  for (int kind : kinds) {
    // The text starts as a lone bracket, so a length above 1 means an entry is already there and a
    // comma is due.
    if (text.size() > 1) text += ',';
    text +=
        R"({"PairMatchPack":1,"PairMatchItemType":)" + std::to_string(kind) +
        R"(,"PairMatchCategory":9,"PairMatchItemPrefabName":"Item)" + std::to_string(kind) +
        R"(","PairMatchItemName":"Item","Shape":{"mass":1,"parts":[{"primitive":"box","size":{"x":1,"y":1,"z":1}}]}})";
  }
  text += "]";
  return PairMatchItemCatalog::Parse(text, "test");
}

TEST_F(SaveProgressControllerTest, SnapshotsThatDoNotFitTheBoardAreDeleted) {
  const PairMatchItemCatalog catalog = SmallCatalog();
  // If the catalogue had dropped an entry, cases below could be refused for a missing
  // configuration instead of the rule they are meant to break.
  ASSERT_EQ(catalog.Size(), 3u);
  // The load knows the kinds the registry knows.
  pairs->SetPairMatchItemConfigList(catalog.Configs());
  // A tile other than 0 also marks the item as taken into the row, even a negative one, so a bad
  // tile id is the only thing wrong with such a case.
  auto triple = [](PairMatchItemTypes type, int tileA, int tileB, int tileC) {
    return std::vector<ProgressItem>{{type, tileA != 0, tileA, {}, {}, {1, 1, 1}},
                                     {type, tileB != 0, tileB, {}, {}, {1, 1, 1}},
                                     {type, tileC != 0, tileC, {}, {}, {1, 1, 1}}};
  };
  struct Case {
    const char* name;
    std::vector<ProgressItem> items;
    const char* reason;  // empty: the snapshot is restored
  };
  std::vector<Case> cases;
  // Tiles 1 and 7 are the two ends of a row of seven, and the third item lies on the pile.
  cases.push_back({"three of a kind, two in the row", triple(PairMatchItemTypes::Acorn, 1, 7, 0), ""});
  {
    auto items = triple(PairMatchItemTypes::Acorn, 1, 0, 0);
    items[2].IsActivated = true;  // thrown back from the row a moment ago
    cases.push_back({"marked but on the pile", items, ""});
  }
  // An empty snapshot passes validation, although CreateProgressData does not produce one.
  cases.push_back({"no items", {}, ""});
  cases.push_back({"kind without configuration", triple(PairMatchItemTypes::Bee, 0, 0, 0), "no configuration"});
  cases.push_back(
      {"kind out of the enumeration", triple(static_cast<PairMatchItemTypes>(5000), 0, 0, 0), "no configuration"});
  {
    auto items = triple(PairMatchItemTypes::Acorn, 0, 0, 0);
    items.pop_back();
    cases.push_back({"two of a kind", items, "not in threes"});
  }
  // One past the row of seven that is given to ValidateProgress below.
  cases.push_back({"tile beyond the row", triple(PairMatchItemTypes::Apple, 8, 0, 0), "not in the row"});
  cases.push_back({"negative tile", triple(PairMatchItemTypes::Apple, -1, 0, 0), "not in the row"});
  cases.push_back({"two items in one tile", triple(PairMatchItemTypes::Apple, 2, 2, 0), "second item"});
  {
    auto items = triple(PairMatchItemTypes::Apple, 3, 0, 0);
    items[0].IsActivated = false;
    cases.push_back({"in a tile but not taken into the row", items, "not marked as taken into the row"});
  }
  {
    auto items = triple(PairMatchItemTypes::Banana, 0, 0, 0);
    items[1].ItemPosition.y = std::numeric_limits<float>::infinity();
    cases.push_back({"infinite position", items, "finite"});
  }

  for (const Case& c : cases) {
    Progress progress;
    progress.LevelId = 9;
    progress.ProgressItems = c.items;
    // The row length and the known kinds are passed in, so the rules can be checked here without
    // the controller; the load below has to reach the same verdict through the controller's own
    // sources.
    const std::string why = SaveProgressController::ValidateProgress(
        progress, 7, [&](PairMatchItemTypes type) { return catalog.Contains(type); });
    if (std::string(c.reason).empty()) {
      EXPECT_TRUE(why.empty()) << c.name << ": " << why;
    } else {
      EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }

    if (std::string(c.name) == "infinite position") continue;  // JSON cannot carry it to the file
    // Without this, a warning left by an earlier case could satisfy the log check below.
    world.ClearLog();
    controller->SaveProgressDataToLocal(progress);
    auto loaded = controller->LoadProgressDataFromLocal();
    // The load and the file follow the direct verdict: a sound snapshot is returned and its file
    // stays, a refused one gives nothing and its file is deleted.
    EXPECT_EQ(loaded.has_value(), why.empty()) << c.name;
    EXPECT_EQ(PersistentFiles::Exists(kFile), why.empty()) << c.name;
    if (!why.empty()) {
      EXPECT_TRUE(world.HasLog("Load progress data from local error -> " + why)) << c.name;
    }
  }
}

TEST_F(SaveProgressControllerTest, WithoutTheRegistrysKindsTheShippedCatalogueDecides) {
  // The world must not step in this test: once Start has run, the component could take the
  // registry's PairController, and HasConfiguration would ask that instead of falling back to the
  // shipped catalogue.
  auto* bare = engine::GameObject::Create("Bare")->AddComponent<SaveProgressController>();  // before its Start
  Progress progress;
  progress.LevelId = 4;
  progress.ProgressItems = Triples({PairMatchItemTypes::Acorn, PairMatchItemTypes::Bee});
  // A precondition: if the shipped catalogue had no Bee, the load below would fail for a reason
  // this test is not about.
  ASSERT_TRUE(PairMatchItemCatalog::Current().Contains(PairMatchItemTypes::Bee));
  bare->SaveProgressDataToLocal(progress);
  EXPECT_TRUE(bare->LoadProgressDataFromLocal().has_value());
  // The fallback still refuses: 5000 is a kind the shipped catalogue does not hold.
  progress.ProgressItems = Triples({static_cast<PairMatchItemTypes>(5000)});
  bare->SaveProgressDataToLocal(progress);
  EXPECT_FALSE(bare->LoadProgressDataFromLocal().has_value());
  EXPECT_FALSE(PersistentFiles::Exists(kFile));
}

TEST_F(SaveProgressControllerTest, NumbersTooLargeForTheFileAreRejected) {
  // 1e400 is beyond even a double, whose largest value is about 1.8e308. There are three items of
  // one kind, so the rule of threes cannot be what refuses the file.
  ASSERT_TRUE(PersistentFiles::WriteAllText(
      kFile, R"({"LevelId":3,"ProgressItems":[{"PairMatchItemType":0,"ItemPosition":{"x":1e400,"y":0,"z":0}},)"
             R"({"PairMatchItemType":0},{"PairMatchItemType":0}]})"));
  EXPECT_FALSE(controller->LoadProgressDataFromLocal().has_value());
  EXPECT_FALSE(PersistentFiles::Exists(kFile));
}

}  // namespace
