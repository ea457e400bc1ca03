#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "game/gameplay/board/MatchPoint.h"
#include "game/gameplay/board/MatchTile.h"
#include "game/gameplay/board/PairMatchItem.h"
#include "game/gameplay/course/BoardTestSupport.h"
#include "game/gameplay/course/GameplaySceneBuilder.h"

namespace orvane {
namespace {

using engine::Vec3;

// The row of the shipped gameplay scene, animating items taken out of the pile by hand (the match
// controller's choices are its own tests').
class MatchPointTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = testing_support::LoadGameplayScene(world);
    row = scene.MatchPoint7.Get();
    ASSERT_NE(row, nullptr);
    tiles = row->GetMatchTiles();
    ASSERT_GE(tiles.size(), 4u);
  }
  // An item held as the match controller holds one in flight: kinematic, off the pile.
  PairMatchItem* Item(std::size_t kind, const Vec3& position, const engine::Quat& rotation = engine::kQuatIdentity) {
    PairMatchItem* item =
        testing_support::TestBoard::Spawn(testing_support::TestBoard::Types(kind + 1)[kind], position, false);
    item->GetTransform()->SetRotation(rotation);
    item->SetRigidbodyKinematicStatus(true);
    return item;
  }

  testing_support::HeadlessWorld world{testing_support::BoardWorldOptions()};
  GameplayScene scene;
  MatchPoint* row = nullptr;
  std::vector<MatchTile*> tiles;
};

TEST_F(MatchPointTest, AFlightEndsFacingTheRowsFirstItemOrTurnedToTheRowWithoutOne) {
  const engine::Quat tilted = engine::EulerToQuat({30, 70, 10});
  // Into an empty row: (0, 180, 0), the shortest way.
  PairMatchItem* first = Item(0, {1, 2, 14}, tilted);
  tiles[0]->HoldingPairMatchItem = first;
  row->StartPreviewSequence(first, nullptr, tiles[0], 0.0f, nullptr);
  world.StepScaledSeconds(0.14);
  const float halfway = engine::QuatAngle(first->GetTransform()->GetRotation(), engine::EulerToQuat({0, 180, 0}));
  EXPECT_GT(halfway, 1.0f) << "still turning halfway";
  world.StepScaledSeconds(0.2);
  EXPECT_LT(engine::QuatAngle(first->GetTransform()->GetRotation(), engine::EulerToQuat({0, 180, 0})), 0.5f);
  EXPECT_NEAR(glm::distance(first->GetTransform()->GetPosition(), tiles[0]->GetPreviewPosition()), 0.0f, 1e-3f);

  // Beside a reference turned some other way: exactly like the reference, wherever it turned to.
  const engine::Quat reference = engine::EulerToQuat({0, 95, 0});
  first->GetTransform()->SetRotation(reference);
  PairMatchItem* second = Item(1, {-1, 2, 15}, tilted);
  tiles[1]->HoldingPairMatchItem = second;
  row->StartPreviewSequence(second, first, tiles[1], 0.0f, nullptr);
  world.StepScaledSeconds(0.1);
  const engine::Quat turned = engine::EulerToQuat({0, 140, 0});
  first->GetTransform()->SetRotation(turned);  // the reference spins on meanwhile
  world.StepScaledSeconds(0.25);
  EXPECT_LT(engine::QuatAngle(second->GetTransform()->GetRotation(), turned), 0.5f);
}

TEST_F(MatchPointTest, StoppingReachesOnlyTheLatestFlight) {
  PairMatchItem* earlier = Item(0, {2, 2, 15});
  PairMatchItem* latest = Item(1, {-2, 2, 15});
  tiles[0]->HoldingPairMatchItem = earlier;
  tiles[1]->HoldingPairMatchItem = latest;
  int earlierDone = 0, latestDone = 0;
  row->StartPreviewSequence(earlier, nullptr, tiles[0], 0.0f, [&] { ++earlierDone; });
  world.StepScaledSeconds(0.05);
  row->StartPreviewSequence(latest, nullptr, tiles[1], 0.0f, [&] { ++latestDone; });
  world.StepScaledSeconds(0.05);
  row->StopAllSequences(false);
  const Vec3 stoppedAt = latest->GetTransform()->GetPosition();
  world.StepScaledSeconds(0.4);

  EXPECT_EQ(earlierDone, 1) << "the earlier flight lands";
  EXPECT_NEAR(glm::distance(earlier->GetTransform()->GetPosition(), tiles[0]->GetPreviewPosition()), 0.0f, 1e-3f);
  EXPECT_EQ(latestDone, 0) << "the latest is stopped without completing";
  EXPECT_EQ(latest->GetTransform()->GetPosition(), stoppedAt);
  EXPECT_GT(glm::distance(stoppedAt, tiles[1]->GetPreviewPosition()), 0.1f);
}

TEST_F(MatchPointTest, TheGapCloseSkipsAnItemANewerPlacementHasMovedOn) {
  // B and C stand in tiles 3 and 4 after a merge left tiles 1 and 2 empty; the gap close slides
  // them to tiles 1 and 2. Before it is built, a newer placement moved C on to tile 4 again.
  PairMatchItem* b = Item(0, tiles[2]->GetPreviewPosition());
  PairMatchItem* c = Item(1, tiles[3]->GetPreviewPosition());
  tiles[0]->HoldingPairMatchItem = b;
  tiles[3]->HoldingPairMatchItem = c;
  bool done = false;
  row->StartShiftMergeSequence({{b, tiles[0]}, {c, tiles[1]}}, 0.0f, [&] { done = true; });
  world.StepScaledSeconds(0.2);

  EXPECT_TRUE(done);
  EXPECT_NEAR(b->GetTransform()->GetPosition().x, tiles[0]->GetPreviewPosition().x, 1e-3f);
  EXPECT_NEAR(c->GetTransform()->GetPosition().x, tiles[3]->GetPreviewPosition().x, 1e-3f) << "not pulled back";
}

}  // namespace
}  // namespace orvane
