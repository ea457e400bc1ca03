// The in-level snapshot on the shipped gameplay scene: taken from a live board whose row holds
// items the player tapped in, written, read back through the checking load and restored into a
// fresh scene the way the level course resumes a level.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/storage/PersistentFiles.h"
#include "game/gameplay/board/PairController.h"
#include "game/gameplay/course/BoardTestSupport.h"
#include "game/gameplay/course/GameplaySceneBuilder.h"
#include "game/profile/ProfileTestSupport.h"
#include "game/profile/SaveProgressController.h"
#include "testing/TouchInjector.h"

namespace orvane {
namespace {

constexpr int kLevel = 5;

class SnapshotOnTheShippedBoardTest : public ::testing::Test {
 protected:
  SnapshotOnTheShippedBoardTest() : profile(testing_support::BoardWorldOptions()) {
    engine::GameObject* registryObject = profile.registry->GetGameObject();
    profile.registry->PairController = registryObject->AddComponent<PairController>();
    profile.registry->SaveProgressController = snapshots = registryObject->AddComponent<SaveProgressController>();
    profile.Start();
  }

  testing_support::HeadlessWorld& World() { return profile.world; }
  PairMatchController& Board() { return *scene.Board; }

  // "GameplayScene" as the game builds it, opened anew; its components have started.
  void OpenScene() {
    scene = testing_support::LoadGameplayScene(World());
    World().Step();
  }
  // The level course's preparation of a new level, then the start of play.
  void PlayNewLevel() {
    Board().PreparePairMatchGameArea(kLevel);
    scene.Levels->PrepareLevel(kLevel);
    Board().PreparePairMatch(kLevel, scene.LevelGenerator->GetInstantiatedPairMatchItemList());
    Start();
    World().StepSeconds(4.0);  // the pile settles
  }
  // The level course's preparation of a resumed level; play starts with Start.
  void PrepareRestoredLevel(const Progress& progress) {
    Board().PreparePairMatchGameArea(kLevel);
    scene.Levels->PrepareLevelFromProgressData(kLevel, progress.ProgressItems);
    Board().PreparePairMatch(kLevel, scene.LevelGenerator->GetInstantiatedPairMatchItemList());
  }
  void Start() {
    scene.Input->SetInputDetectionStatus(true);
    Board().StartPairMatch();
  }
  std::optional<Progress> Snapshot() {
    return snapshots->CreateProgressData(kLevel, 4, 1, 77, CrownRushTiers::Tier2,
                                         Board().GetInstantiatedPairMatchItemList(), Board().GetAllMatchTiles());
  }

  // Taps the item where the camera sees it, through the touch reader, and lets its flight end;
  // true when the board took it into the row.
  bool TapIntoTheRow(PairMatchItem* item) {
    engine::Ref<PairMatchItem> ref(item);
    testing_support::TouchInjector(scene.GameCamera.Get()).Tap(item->GetTransform()->GetPosition());
    World().Step(3);
    const bool taken = ref && TileOf(ref.Get()) != 0;
    World().StepSeconds(0.6);
    return taken;
  }
  int TileOf(const PairMatchItem* item) {
    for (MatchTile* tile : Board().GetAllMatchTiles()) {
      if (tile->GetHoldingPairMatchItem() == item) return tile->MatchTileId;
    }
    return 0;
  }
  // The kind each tile holds, by tile number.
  std::map<int, PairMatchItemTypes> Row() {
    std::map<int, PairMatchItemTypes> row;
    for (MatchTile* tile : Board().GetAllMatchTiles()) {
      if (const PairMatchItem* held = tile->GetHoldingPairMatchItem()) row[tile->MatchTileId] = held->PairMatchItemType;
    }
    return row;
  }
  int CountInRow(PairMatchItemTypes type) {
    int n = 0;
    for (const auto& [id, held] : Row()) n += held == type;
    return n;
  }
  // The items on the pile, highest first (the ones a finger reaches most easily).
  std::vector<PairMatchItem*> Pile() {
    std::vector<PairMatchItem*> pile;
    for (PairMatchItem* item : Board().GetInstantiatedPairMatchItemList()) {
      if (TileOf(item) == 0) pile.push_back(item);
    }
    std::sort(pile.begin(), pile.end(), [](PairMatchItem* a, PairMatchItem* b) {
      return a->GetTransform()->GetPosition().y > b->GetTransform()->GetPosition().y;
    });
    return pile;
  }
  // Taps pile items into the row until it holds `count` items, one kind twice, without a merge.
  void FillTheRow(std::size_t count) {
    for (int attempt = 0; attempt < 80 && Row().size() < count; ++attempt) {
      const std::map<int, PairMatchItemTypes> row = Row();
      const bool wantPair =
          std::none_of(row.begin(), row.end(), [&](const auto& entry) { return CountInRow(entry.second) == 2; });
      for (PairMatchItem* item : Pile()) {
        const int inRow = CountInRow(item->PairMatchItemType);
        if (inRow == 2 || (inRow == 0 && wantPair && !Row().empty() && Row().size() + 1 >= count)) continue;
        if (TapIntoTheRow(item)) break;
      }
    }
  }

  testing_support::ProfileWorld profile;
  SaveProgressController* snapshots = nullptr;
  GameplayScene scene;
};

void ExpectSameBoard(const Progress& a, const Progress& b, bool withPileRotations) {
  ASSERT_EQ(a.ProgressItems.size(), b.ProgressItems.size());
  for (std::size_t i = 0; i < a.ProgressItems.size(); ++i) {
    SCOPED_TRACE("item " + std::to_string(i));
    const ProgressItem& x = a.ProgressItems[i];
    const ProgressItem& y = b.ProgressItems[i];
    EXPECT_EQ(x.PairMatchItemType, y.PairMatchItemType);
    EXPECT_EQ(x.MatchTileId, y.MatchTileId);
    EXPECT_EQ(x.IsActivated, y.IsActivated);
    EXPECT_LT(glm::distance(x.ItemPosition, y.ItemPosition), 1e-3f);
    if (withPileRotations && x.MatchTileId == 0) {
      const engine::Quat qx = engine::EulerToQuat(x.ItemRotation);
      const engine::Quat qy = engine::EulerToQuat(y.ItemRotation);
      EXPECT_GT(std::abs(glm::dot(qx, qy)), 1.0f - 1e-4f);
    }
  }
}

TEST_F(SnapshotOnTheShippedBoardTest, ARowWithItemsSurvivesSaveAndRestoreIntoAFreshScene) {
  OpenScene();
  PlayNewLevel();
  FillTheRow(4);
  const std::map<int, PairMatchItemTypes> row = Row();
  ASSERT_EQ(row.size(), 4u) << "the player's taps filled the row";
  const std::size_t itemCount = Board().GetInstantiatedPairMatchItemList().size();

  const std::optional<Progress> saved = Snapshot();
  ASSERT_TRUE(saved.has_value());
  ASSERT_EQ(saved->ProgressItems.size(), itemCount);
  std::map<int, PairMatchItemTypes> savedRow;
  for (const ProgressItem& item : saved->ProgressItems) {
    if (item.MatchTileId != 0) savedRow[item.MatchTileId] = item.PairMatchItemType;
    EXPECT_EQ(item.IsActivated, item.MatchTileId != 0) << "taken into the row exactly when held by a tile";
  }
  EXPECT_EQ(savedRow, row);
  snapshots->SaveProgressDataToLocal(*saved);

  // The player comes back: a fresh scene, the snapshot through the checking load.
  OpenScene();
  const std::optional<Progress> loaded = snapshots->LoadProgressDataFromLocal();
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->LevelId, kLevel);
  EXPECT_EQ(loaded->RemainingSeconds, 77);
  PrepareRestoredLevel(*loaded);
  EXPECT_EQ(Row(), row);
  EXPECT_EQ(Board().GetRemainingPairCountOnMatchStart(), static_cast<int>(itemCount) / 3);
  for (MatchTile* tile : Board().GetHoldingMatchTiles()) {
    PairMatchItem* held = tile->GetHoldingPairMatchItem();
    EXPECT_LT(glm::distance(held->GetTransform()->GetPosition(), tile->GetPreviewPosition()), 1e-4f);
    EXPECT_TRUE(held->IsActivated());
  }
  // Taken again before anything moved, the restored board gives the same snapshot.
  const std::optional<Progress> again = Snapshot();
  ASSERT_TRUE(again.has_value());
  ExpectSameBoard(*saved, *again, true);

  // The restored row spins at once and plays on: the pair's third item completes a triple.
  MatchTile* first = Board().GetAllMatchTiles().front();
  const engine::Quat before = first->GetHoldingPairMatchItem()->GetTransform()->GetRotation();
  Start();
  World().StepSeconds(2.0);
  EXPECT_LT(std::abs(glm::dot(before, first->GetHoldingPairMatchItem()->GetTransform()->GetRotation())), 0.9999f);
  PairMatchItemTypes pair{};
  for (const auto& [id, type] : row) {
    if (CountInRow(type) == 2) pair = type;
  }
  std::vector<int> matchesLeft;
  Board().OnPairItemMatchStarted.Subscribe([&](int left) { matchesLeft.push_back(left); });
  // A finger on a pile this deep may take another item of the kind than the one aimed at: the
  // taps stop at the first merge.
  for (PairMatchItem* item : Pile()) {
    if (item->PairMatchItemType == pair && (TapIntoTheRow(item) || !matchesLeft.empty())) break;
  }
  ASSERT_EQ(matchesLeft.size(), 1u) << "the restored pair merged with its third";
  EXPECT_EQ(matchesLeft[0], static_cast<int>(itemCount) / 3 - 1);
  World().StepSeconds(1.0);
  EXPECT_EQ(CountInRow(pair), 0);
  EXPECT_EQ(Row().size(), row.size() - 2);
}

// Once a triple is planned to merge its items leave the board's list while they still animate;
// once destroyed they leave their tiles empty. Either way the snapshot holds whole
// triples and loads.
TEST_F(SnapshotOnTheShippedBoardTest, MergedItemsNeverReachTheSnapshot) {
  OpenScene();
  PlayNewLevel();
  FillTheRow(3);
  PairMatchItemTypes pair{};
  bool found = false;
  for (const auto& [id, type] : Row()) {
    if (CountInRow(type) == 2) {
      pair = type;
      found = true;
    }
  }
  ASSERT_TRUE(found);
  std::vector<engine::Ref<PairMatchItem>> merging;
  for (MatchTile* tile : Board().GetHoldingMatchTiles()) {
    if (tile->GetHoldingPairMatchItem()->PairMatchItemType == pair)
      merging.emplace_back(tile->GetHoldingPairMatchItem());
  }
  bool matched = false;
  Board().OnPairItemMatchStarted.Subscribe([&](int) { matched = true; });
  for (PairMatchItem* item : Pile()) {
    if (item->PairMatchItemType != pair) continue;
    merging.emplace_back(item);
    testing_support::TouchInjector(scene.GameCamera.Get()).Tap(item->GetTransform()->GetPosition());
    for (int frame = 0; frame < 3 && !matched; ++frame) World().Step();
    if (matched) break;
    World().StepSeconds(0.6);
    merging.pop_back();
  }
  ASSERT_TRUE(matched) << "no third item was taken";
  ASSERT_EQ(merging.size(), 3u);
  const std::optional<Progress> atRelease = Snapshot();
  ASSERT_TRUE(atRelease.has_value());
  for (const auto& item : merging) EXPECT_TRUE(item) << "merged items still animate";
  World().StepSeconds(1.0);
  for (const auto& item : merging) EXPECT_FALSE(item) << "merged items are destroyed";
  const std::optional<Progress> after = Snapshot();
  ASSERT_TRUE(after.has_value());

  for (const Progress* progress : std::vector<const Progress*>{&*atRelease, &*after}) {
    std::map<PairMatchItemTypes, int> counts;
    for (const ProgressItem& item : progress->ProgressItems) ++counts[item.PairMatchItemType];
    for (const auto& [type, count] : counts) EXPECT_EQ(count % 3, 0) << static_cast<int>(type);
    snapshots->SaveProgressDataToLocal(*progress);
    EXPECT_TRUE(snapshots->LoadProgressDataFromLocal().has_value());
  }
  EXPECT_EQ(atRelease->ProgressItems.size(), after->ProgressItems.size());
}

}  // namespace
}  // namespace orvane
