/*
 * Builds boards with the level generator in a headless world and checks what stands on them, how
 * the kinds are picked and when the items start to fall. Boards come from three sources: drawn at
 * random from a grid shape and pair count, laid out from tutorial records, or restored from saved
 * progress. An item begins prepared, with colliders and gravity off, and a later world step
 * releases it, so the tests look at it before and after stepping. Tests that build several boards
 * mostly destroy one before making the next, since the generator and its item list are shared
 * within a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/board/MatchPoint.h"
#include "game/gameplay/board/MatchTile.h"
#include "game/gameplay/board/PairMatchController.h"
#include "game/gameplay/course/LevelTestSupport.h"

namespace orvane {
namespace {

using engine::LogType;
using engine::Vec3;
using testing_support::ConfigAs;
using testing_support::CountByType;
using T = PairMatchItemTypes;
using P = PairMatchPacks;
using C = PairMatchCategories;

// An int because the generator takes categories as plain numbers, which also lets a test pass
// values outside the enum, such as 99 or -1.
constexpr int kRandom = static_cast<int>(C::Random);

// The emptiness check matters: all_of is true for an empty range, so an item without colliders
// would otherwise pass as released.
bool IsReleased(const PairMatchItem* item) {
  const auto colliders = item->GetGameObject()->GetComponentsInChildren<engine::Collider>();
  const bool collidersOn =
      !colliders.empty() && std::all_of(colliders.begin(), colliders.end(), [](auto* c) { return c->IsEnabled(); });
  return collidersOn && item->GetRigidbody()->GetUseGravity();
}

// Not the plain opposite of IsReleased: an item with only some colliders on, or with colliders on
// but no gravity, is neither. Tests should assert the state they mean rather than negate the other
// one.
bool IsPrepared(const PairMatchItem* item) {
  const auto colliders = item->GetGameObject()->GetComponentsInChildren<engine::Collider>();
  const bool collidersOff = std::none_of(colliders.begin(), colliders.end(), [](auto* c) { return c->IsEnabled(); });
  return collidersOff && !item->GetRigidbody()->GetUseGravity();
}

// GoogleTest makes a new fixture for each test, so the world, the player's packs and the log
// counts start afresh there. Within one test they carry over from board to board.
class LevelGeneratorControllerTest : public ::testing::Test {
 protected:
  // Returns its own copy of the item list, but the pointers in it still refer to the generator's
  // items. They must not be followed once DestroyLevelGeneration has run, so read what is needed
  // first.
  std::vector<PairMatchItem*> Generate(int rows, int columns, int pairCount, int primary = kRandom,
                                       int secondary = kRandom, Vec3 scale = Vec3(1.1f)) {
    w.generator->PrepareLevelGeneration(7, primary, secondary, rows, columns, pairCount, scale);
    return w.generator->GetInstantiatedPairMatchItemList();
  }
  // The kinds of the set list, as a set.
  std::set<T> SetKinds() const {
    const auto& sets = w.generator->GetRandomPairMatchItemTypeList();
    return {sets.begin(), sets.end()};
  }

  testing_support::LevelWorld w;
};

// A set is three items of one kind, and the grid holds as many whole sets as its cells allow: 4x5
// gives 20 / 3 = 6 sets, so 18 items. The pair count is how many sets a kind takes before the next
// kind gets its turn.
TEST_F(LevelGeneratorControllerTest, SetListCountsFollowTheGridAndThePairCount) {
  struct Case {
    int rows, columns, pairCount;
    std::size_t sets;
    std::vector<int> itemsPerKind;  // descending
  };
  // In the 3x3 row, 9 cells make 3 sets; at two sets per kind the first kind gets 6 items and the
  // second only the 3 that are left.
  const Case cases[] = {
      {5, 6, 2, 10, {6, 6, 6, 6, 6}},
      {3, 3, 2, 3, {6, 3}},
      {4, 5, 2, 6, {6, 6, 6}},
      {5, 6, 1, 10, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
      {2, 4, 5, 2, {6}},  // 8 cells: two sets, both of the first kind
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.columns) + " pairs " + std::to_string(c.pairCount));
    const auto items = Generate(c.rows, c.columns, c.pairCount);
    EXPECT_EQ(w.generator->GetRandomPairMatchItemTypeList().size(), c.sets);
    EXPECT_EQ(items.size(), c.sets * 3);
    std::vector<int> perKind;
    for (const auto& [type, count] : CountByType(items)) perKind.push_back(count);
    // Sorting through reverse iterators puts the largest count first, matching the order of
    // itemsPerKind. Which kinds were drawn is random, so only the counts are compared.
    std::sort(perKind.rbegin(), perKind.rend());
    EXPECT_EQ(perKind, c.itemsPerKind);
    for (const PairMatchItem* item : items) EXPECT_EQ(item->GetTransform()->GetLocalScale(), Vec3(1.1f));
    w.generator->DestroyLevelGeneration();
  }
  EXPECT_EQ(w.world().CountLog(LogType::Error), 0);
}

// Every item sits in its own cell of the grid, within the jitter; the last cells stay empty when
// the cells are not a multiple of three.
TEST_F(LevelGeneratorControllerTest, ItemsFillTheGridRowByRowWithinTheirJitter) {
  // 20 cells hold 6 sets, so 18 items fill rows 1 to 3 (15 cells) and the first three cells of row
  // 4.
  const auto items = Generate(4, 5, 2);
  ASSERT_EQ(items.size(), 18u);
  const Vec3 cell = w.generator->GetUnitCellScale();
  const Vec3 origin = w.generator->GetGridBottomLeftPosition();
  // These two bounds make the cell lookup below unambiguous: an item moved by the full jitter
  // still lies nearer to its own cell than to a neighbour's.
  ASSERT_GT(cell.x, 1.0f);  // wider than the X jitter
  ASSERT_GT(cell.z, 0.6f);  // deeper than the Z jitter
  // Rows run along X and are centred on 0: with four rows the first lies (4 - 1) / 2 = 1.5 cells
  // before the centre. The five columns run along Z, so there the offset is 2 cells.
  EXPECT_NEAR(origin.x, 0.0f - 1.5f * cell.x, 1e-4);
  // The gameplay scene's grid centre.
  EXPECT_NEAR(origin.z, GameplayBoardLayout::kSceneGridCenterPos.z - 2.0f * cell.z, 1e-4);
  std::set<std::pair<int, int>> cells;
  for (const PairMatchItem* item : items) {
    const Vec3 p = item->GetTransform()->GetPosition();
    // The X jitter goes both ways, up to 0.5, so the nearest row is the right one. The Z jitter
    // only goes forward, from 0 to 0.6, so the column is found by rounding down.
    const int row = static_cast<int>(std::lround((p.x - origin.x) / cell.x)) + 1;
    const int column = static_cast<int>(std::floor((p.z - origin.z) / cell.z)) + 1;
    const float dx = p.x - (origin.x + (row - 1) * cell.x);
    const float dz = p.z - (origin.z + (column - 1) * cell.z);
    EXPECT_LE(std::abs(dx), 0.5f + 1e-4f);
    EXPECT_GE(dz, -1e-4f);
    EXPECT_LE(dz, 0.6f + 1e-4f);
    EXPECT_GE(p.y, 3.0f - 1e-4f);
    EXPECT_LE(p.y, 5.0f + 1e-4f);
    // The insert fails when the cell is already in the set, which is how two items sharing a cell
    // are caught.
    EXPECT_TRUE(cells.insert({row, column}).second) << "two items in cell " << row << "," << column;
    EXPECT_EQ(item->GetTransform()->GetParent(), w.container->GetTransform());
  }
  EXPECT_EQ(cells.count({4, 4}), 0u);
  EXPECT_EQ(cells.count({4, 5}), 0u);
  EXPECT_EQ(cells.count({4, 3}), 1u);
}

TEST_F(LevelGeneratorControllerTest, TheSameSeedGivesTheSameBoard) {
  // Holds plain values instead of item pointers, because the board is destroyed before two boards
  // are compared. The defaulted comparison is exact, without tolerance: the same seed has to
  // repeat the very same floats.
  struct Snapshot {
    T type;
    Vec3 position;
    engine::Quat rotation;
    bool operator==(const Snapshot&) const = default;
  };
  auto board = [&](int seed) {
    // The seed is set right before generating, so nothing else can draw from the shared random
    // state in between and shift the sequence.
    engine::Random::InitState(seed);
    std::vector<Snapshot> out;
    for (const PairMatchItem* item : Generate(5, 6, 2)) {
      out.push_back(
          {item->PairMatchItemType, item->GetTransform()->GetPosition(), item->GetTransform()->GetRotation()});
    }
    w.generator->DestroyLevelGeneration();
    return out;
  };
  const auto first = board(42);
  ASSERT_EQ(first.size(), 30u);
  EXPECT_EQ(board(42), first);
  EXPECT_NE(board(43), first);
  // The turns are spread over all orientations, not one axis.
  std::set<int> signs;
  // Packs the signs of x, y and z into a number from 0 to 7; x and z positive with y negative
  // gives 4 + 0 + 1 = 5. Turns about the Y axis alone would leave x and z at zero and yield only 0
  // and 2, short of the four asked for.
  for (const Snapshot& s : first) signs.insert((s.rotation.x > 0) * 4 + (s.rotation.y > 0) * 2 + (s.rotation.z > 0));
  EXPECT_GE(signs.size(), 4u);
}

TEST_F(LevelGeneratorControllerTest, ItemsAreReleasedOneTweenUpdateLater) {
  const auto items = Generate(3, 4, 1);
  ASSERT_EQ(items.size(), 12u);
  for (const PairMatchItem* item : items) EXPECT_TRUE(IsPrepared(item));
  w.world().Step();
  for (const PairMatchItem* item : items) EXPECT_TRUE(IsReleased(item));

  // A stopped release never happens; a destroyed level leaves nothing behind.
  const auto held = Generate(3, 4, 1);
  // Stopped before any step, while the release is still pending. The first board was not
  // destroyed, and its items are already released, so the check below also expects the item list
  // to hold the new board alone.
  w.generator->StopReleasePairMatchItemSequence();
  w.world().Step(3);
  for (const PairMatchItem* item : held) EXPECT_TRUE(IsPrepared(item));
  // Refs are taken while the items still exist, because a raw pointer cannot tell whether its
  // object is gone. They are read after one more step, which leaves the destruction until the next
  // frame to finish.
  std::vector<engine::Ref<PairMatchItem>> refs(held.begin(), held.end());
  w.generator->DestroyLevelGeneration();
  w.world().Step();
  EXPECT_TRUE(w.generator->GetInstantiatedPairMatchItemList().empty());
  for (const auto& ref : refs) EXPECT_EQ(ref.Get(), nullptr);
}

// Pools: the newest pack first, then the primary and secondary categories, then the rest of the
// player's kinds cycled; the thirty fixed kinds never, letters only while the switch is off.
class LevelGeneratorPoolTest : public LevelGeneratorControllerTest {
 protected:
  // Acorn is the one kind in a pack the player does not own at the start. Home and Car hold a
  // single kind each, which makes the order of the pools visible in the counts.
  void SetUp() override {
    std::vector<PairMatchItemConfig> configs = {
        ConfigAs(T::Acorn, P::Pack2, C::Food),      ConfigAs(T::Zebra, P::Default, C::Animals),
        ConfigAs(T::Cat, P::Default, C::Animals),   ConfigAs(T::Apple, P::Default, C::Home),
        ConfigAs(T::Banana, P::Default, C::Toys),   ConfigAs(T::Ferrari, P::Default, C::Car),
        ConfigAs(T::TextA, P::Default, C::Letters), ConfigAs(T::TextB, P::Default, C::Letters),
    };
    // The excluded kinds get the player's own pack and an ordinary category, so nothing but the
    // exclusion list can keep them off a board.
    for (T excluded : LevelGeneratorController::ExcludedPairMatchItemTypes()) {
      configs.push_back(ConfigAs(excluded, P::Default, C::Animals));
    }
    w.pairs->SetPairMatchItemConfigList(configs);
  }
};

TEST_F(LevelGeneratorPoolTest, TheThirtyFixedKindsAreAlwaysLeftOutAndLettersOnlyWithTheSwitch) {
  const auto& excluded = LevelGeneratorController::ExcludedPairMatchItemTypes();
  ASSERT_EQ(excluded.size(), 30u);
  // Pins the list by number and by order, so renumbering the enum or reordering the list fails
  // here. The size assertion above keeps the indexing within bounds.
  const std::vector<int> values = {115, 116, 162, 86,  108, 99,  90, 175, 77, 56, 47, 172, 160, 12, 35,
                                   146, 16,  274, 179, 105, 126, 76, 149, 20, 88, 23, 132, 170, 91, 156};
  for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(static_cast<int>(excluded[i]), values[i]);

  struct Case {
    int removeLetters;
    std::set<T> kinds;
  };
  // Only the value 1 takes the letters out; 2 leaves them in just as 0 does.
  const Case cases[] = {
      {0, {T::Zebra, T::Cat, T::Apple, T::Banana, T::Ferrari, T::TextA, T::TextB}},
      {2, {T::Zebra, T::Cat, T::Apple, T::Banana, T::Ferrari, T::TextA, T::TextB}},
      {1, {T::Zebra, T::Cat, T::Apple, T::Banana, T::Ferrari}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("remove_letters_ab " + std::to_string(c.removeLetters));
    w.config().RemoveLettersABStatus = c.removeLetters;
    // 36 sets wanted, but the pools hold fewer kinds and the rest pool is empty: the list stays short.
    const auto items = Generate(9, 12, 1);
    EXPECT_EQ(SetKinds(), c.kinds);
    EXPECT_EQ(w.generator->GetRandomPairMatchItemTypeList().size(), c.kinds.size());
    EXPECT_EQ(items.size(), c.kinds.size() * 3);
    w.generator->DestroyLevelGeneration();
  }
  // The primary category draws every kind of the category, even of packs the player lacks.
  w.config().RemoveLettersABStatus = 0;
  // Acorn comes in through the Food category although its pack is not owned. The letters come from
  // the secondary category and the other five kinds from the player's pack.
  Generate(9, 12, 1, static_cast<int>(C::Food), static_cast<int>(C::Letters));
  EXPECT_EQ(SetKinds(), (std::set<T>{T::Acorn, T::TextA, T::TextB, T::Zebra, T::Cat, T::Apple, T::Banana, T::Ferrari}));
}

TEST_F(LevelGeneratorPoolTest, TheNewestPackComesFirstThenTheCategoriesThenTheRestCycled) {
  w.user->SetPairMatchPackInventory({P::Default, P::Pack2});
  w.user->SetLastEarnedPairMatchPack(P::Pack2);
  // 3 sets at two per kind: the pack's one kind takes two, the primary category's first kind one.
  auto counts = CountByType(Generate(3, 3, 2, static_cast<int>(C::Home), static_cast<int>(C::Car)));
  // Ferrari is missing because the three sets are used up before the secondary category gets its
  // turn.
  EXPECT_EQ(counts, (std::map<T, int>{{T::Acorn, 6}, {T::Apple, 3}}));
  w.generator->DestroyLevelGeneration();

  // Without a newer pack the categories come first and the rest (Zebra, Cat, Banana, letters)
  // cycles: 12 sets of one = Apple, Ferrari and then the five rest kinds twice over.
  w.user->SetPairMatchPackInventory({P::Default});
  w.user->SetLastEarnedPairMatchPack(P::Default);
  // 36 cells make 12 sets: one each for Apple and Ferrari, and the ten left over go twice round
  // five kinds, which gives 6 items per kind.
  counts = CountByType(Generate(6, 6, 1, static_cast<int>(C::Home), static_cast<int>(C::Car)));
  EXPECT_EQ(counts[T::Apple], 3);
  EXPECT_EQ(counts[T::Ferrari], 3);
  for (T rest : {T::Zebra, T::Cat, T::Banana, T::TextA, T::TextB}) EXPECT_EQ(counts[rest], 6) << ToString(rest);
  // Uses count rather than the index operator, which would add the missing key with a zero. Acorn
  // is out because its pack is no longer owned and Food is not one of the two categories asked
  // for.
  EXPECT_EQ(counts.count(T::Acorn), 0u);
  w.generator->DestroyLevelGeneration();

  // A last pack of None leaves the pack pool empty too.
  w.user->SetLastEarnedPairMatchPack(P::None);
  // The one Home kind takes all three sets at three per kind, so Apple fills the nine cells alone.
  counts = CountByType(Generate(3, 3, 3, static_cast<int>(C::Home), kRandom));
  EXPECT_EQ(counts, (std::map<T, int>{{T::Apple, 9}}));
}

// A zero or negative shape, pair count or set size gives an empty board. A pair count beyond the
// grid is no error: 1000 on 30 cells still makes ten sets, all of one kind.
TEST_F(LevelGeneratorControllerTest, BadValuesGiveASmallerBoardNeverAHang) {
  struct Case {
    const char* what;
    int rows, columns, pairCount, pairItemCount;
    std::size_t items;
  };
  // clang-format off
  const Case cases[] = {
      {"no rows", 0, 5, 2, 3, 0},
      {"no columns", 5, 0, 2, 3, 0},
      {"negative shape", -3, -4, 2, 3, 0},
      {"pair count 0", 5, 6, 0, 3, 0},
      {"negative pair count", 5, 6, -4, 3, 0},
      {"huge pair count", 5, 6, 1000, 3, 30},
      {"no set size", 5, 6, 2, 0, 0},
      {"negative set size", 5, 6, 2, -3, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.generator->SetPairItemCount(c.pairItemCount);
    EXPECT_EQ(Generate(c.rows, c.columns, c.pairCount).size(), c.items);
    w.generator->DestroyLevelGeneration();
  }
  // Puts the set size back to three, so that the empty boards below come from the player's missing
  // packs and not from the last case's bad size.
  w.generator->SetPairItemCount(3);

  // A player without kinds: empty pools, no board, no hang.
  w.user->SetPairMatchPackInventory({});
  EXPECT_TRUE(Generate(5, 6, 2).empty());
  // An unknown category stands for the player's packs, which are empty here too.
  EXPECT_TRUE(Generate(5, 6, 2, 99, -1).empty());
  w.world().Step();
}

TEST_F(LevelGeneratorControllerTest, KindsWithoutConfigurationOrTemplateAreLoggedAndLeftOut) {
  PairMatchItemConfig noTemplate = ConfigAs(T::Zebra, P::Default, C::Animals);
  noTemplate.PairMatchItemPrefabName = "NoSuchModel";
  w.pairs->SetPairMatchItemConfigList({noTemplate, ConfigAs(T::Cat, P::Default, C::Animals)});
  // Six cells make two sets, one of Zebra and one of Cat. The Zebra items cannot be made and their
  // places are not given to another kind, so three items remain and the error is logged once per
  // item.
  const auto counts = CountByType(Generate(2, 3, 1));
  EXPECT_EQ(counts, (std::map<T, int>{{T::Cat, 3}}));
  EXPECT_EQ(w.world().CountLog(LogType::Error, "no item template \"PairMatchItems/NoSuchModel\""), 3);

  const std::vector<TutorialItemDTO> tutorial = {
      {1, static_cast<int>(T::Cat), {-1, 1.5f, 15}, {0, 180, 0}, {1.3f, 1.3f, 1.3f}},
      {2, 99999, {0, 1.5f, 15}, {0, 180, 0}, {1, 1, 1}},
      {3, static_cast<int>(T::Apple), {1, 1.5f, 15}, {0, 180, 0}, {1, 1, 1}},  // not in this registry
  };
  w.generator->DestroyLevelGeneration();
  w.generator->PrepareLevelGenerationFromTutorialData(1, tutorial);
  // Only the Cat record yields an item. The unknown number and Apple, which this registry lacks,
  // are skipped with one error each, and the rest of the layout goes on.
  ASSERT_EQ(w.generator->GetInstantiatedPairMatchItemList().size(), 1u);
  EXPECT_EQ(w.world().CountLog(LogType::Error, "has no configuration"), 2);

  // A kind whose configuration names another template from then on gets that one, not the one it
  // was made from before.
  PairMatchItemConfig catWithoutTemplate = ConfigAs(T::Cat, P::Default, C::Animals);
  catWithoutTemplate.PairMatchItemPrefabName = "NoSuchModel";
  w.pairs->SetPairMatchItemConfigList({catWithoutTemplate, ConfigAs(T::Zebra, P::Default, C::Animals)});
  w.generator->DestroyLevelGeneration();
  EXPECT_EQ(CountByType(Generate(2, 3, 1)), (std::map<T, int>{{T::Zebra, 3}}));
  // Log counts add up over the whole test: three errors from Zebra earlier and three from Cat now.
  EXPECT_EQ(w.world().CountLog(LogType::Error, "no item template \"PairMatchItems/NoSuchModel\""), 6);
}

TEST_F(LevelGeneratorControllerTest, TutorialItemsStandWhereTheLevelPutsThem) {
  const std::vector<TutorialItemDTO> tutorial = {
      {1, static_cast<int>(T::Cat), {-1.6f, 1.5f, 15.5f}, {0, 180, 0}, {1.3f, 1.3f, 1.3f}},
      {2, static_cast<int>(T::Zebra), {0, 1.5f, 17.2f}, {10, 20, 30}, {1, 2, 1}},
  };
  w.generator->PrepareLevelGenerationFromTutorialData(1, tutorial);
  const auto items = w.generator->GetInstantiatedPairMatchItemList();
  ASSERT_EQ(items.size(), 2u);
  // Items are expected in the order of the records, which is what lets them be matched by index.
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(static_cast<int>(items[i]->PairMatchItemType), tutorial[i].pairMatchItemType);
    const Vec3 p = items[i]->GetTransform()->GetPosition();
    EXPECT_NEAR(glm::distance(p, tutorial[i].itemPosition), 0.0f, 1e-4f);
    // Compares the angle between the two rotations instead of their components, since a quaternion
    // and its negative stand for the same turn.
    EXPECT_LT(engine::QuatAngle(items[i]->GetTransform()->GetRotation(), engine::EulerToQuat(tutorial[i].itemRotation)),
              0.01f);
    EXPECT_EQ(items[i]->GetTransform()->GetLocalScale(), tutorial[i].itemScale);
    EXPECT_TRUE(IsPrepared(items[i]));
  }
  w.world().Step();
  for (const PairMatchItem* item : items) EXPECT_TRUE(IsReleased(item));
}

// The board of the gameplay scene with its row of seven tiles.
class LevelGeneratorSavedBoardTest : public LevelGeneratorControllerTest {
 protected:
  void SetUp() override { match = w.scene.Board.Get(); }
  // Looks a tile up by its id, not by its place in the list, and gives null when no tile has that
  // id.
  MatchTile* Tile(int id) const {
    for (MatchTile* tile : match->GetAllMatchTiles()) {
      if (tile->MatchTileId == id) return tile;
    }
    return nullptr;
  }
  PairMatchController* match = nullptr;
};

TEST_F(LevelGeneratorSavedBoardTest, AHeldItemStaysInItsTileAndNeverFalls) {
  // Records are restored in order, so Cat, coming first, gets tile 2 and Banana, asking for the
  // same tile later, does not. The last record's kind has no configuration and is dropped, leaving
  // four items.
  const std::vector<ProgressItem> saved = {
      {T::Cat, true, 2, {0, 1, 10}, {0, 0, 0}, {2, 2, 2}},
      {T::Zebra, false, 0, {1, 3, 16}, {0, 90, 0}, {0, 0, 0}},
      {T::Apple, true, 9, {-1, 3, 16}, {0, 0, 0}, {1, 1, 1}},   // no such tile: back onto the pile
      {T::Banana, true, 2, {-2, 3, 16}, {0, 0, 0}, {1, 1, 1}},  // tile 2 is taken: back onto the pile
      {static_cast<T>(5000), false, 0, {0, 3, 16}, {0, 0, 0}, {1, 1, 1}},
  };
  w.generator->PrepareLevelGenerationFromProgressData(12, saved);
  const auto items = w.generator->GetInstantiatedPairMatchItemList();
  ASSERT_EQ(items.size(), 4u);
  PairMatchItem* held = items[0];
  ASSERT_NE(Tile(2), nullptr);
  EXPECT_EQ(Tile(2)->GetHoldingPairMatchItem(), held);
  EXPECT_TRUE(held->IsActivated());
  // The saved scales (2, 0 and 1) have no say in InitialScale: it is 1.25 for held and pile items
  // alike, so even a saved scale of zero does not carry over.
  for (const PairMatchItem* item : items)
    EXPECT_EQ(item->InitialScale, Vec3(1.25f)) << ToString(item->PairMatchItemType);
  EXPECT_EQ(w.world().CountLog(LogType::Warning, "has no free tile"), 2);
  EXPECT_EQ(w.world().CountLog(LogType::Error, "has no configuration"), 1);

  const Vec3 heldPosition = held->GetTransform()->GetPosition();
  // Taken before stepping, as the starting height for the fall checked at the end.
  const float pileY = items[1]->GetTransform()->GetPosition().y;
  w.world().StepSeconds(1.0);
  EXPECT_EQ(Tile(2)->GetHoldingPairMatchItem(), held);
  // The release that frees the pile has to pass over the held item; with gravity on it would drop
  // out of its tile during this second.
  EXPECT_FALSE(IsReleased(held));
  EXPECT_NEAR(glm::distance(held->GetTransform()->GetPosition(), heldPosition), 0.0f, 1e-4f);
  for (std::size_t i = 1; i < items.size(); ++i) {
    EXPECT_TRUE(IsReleased(items[i]));
    EXPECT_FALSE(items[i]->IsActivated());
  }
  EXPECT_LT(items[1]->GetTransform()->GetPosition().y, pileY - 1.0f);  // it fell
}

}  // namespace
}  // namespace orvane
