/*
 * Checks the UFO flight that opens a level and the tier that is stored, taken into the session and
 * raised across wins, losses, replays and resumes. The fixture wraps one started game; tests set
 * the stored tier, open a level, step frames and compare the profile, the session, the board
 * counters and the elapsed time. OpenLevelPrepared stops before the flight, so a test can watch it
 * begin, while OpenLevel goes on into play. The step limits matter too: a short one shows that no
 * flight delayed the start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/ConfigController.h"
#include "game/core/SessionDataController.h"
#include "game/gameplay/course/LevelCourseTestSupport.h"
#include "game/gameplay/levels/LevelController.h"
#include "game/gameplay/rush/CrownRushController.h"
#include "game/gameplay/rush/CrownRushUfoController.h"
#include "game/gameplay/screens/PausePopupArgs.h"

namespace orvane {
namespace {

using testing_support::CourseGame;
using testing_support::ScriptedPlayer;

constexpr double kFrame = 1.0 / 60.0;

// The game after its start-up with the UFO Rush level course at hand.
class CrownRushTest : public ::testing::Test {
 protected:
  CrownRushUfoController& Ufo() { return *game.Course()->GetSceneReferences()._crownRushUfoController; }
  CrownRushTiers Stored() { return game.User().GetCrownRushTier(); }
  CrownRushTiers Session() { return game.Registry().SessionDataController->CurrentCrownRushTier; }
  bool StepUntilInGame() {
    return game.world.StepUntil([&] { return game.Course()->CurrentState == GameStates::InGame; }, 1200);
  }
  // Wins the level being played through the course's own finish.
  void Win() {
    game.Course()->FinishGame(true);
    game.world.Step(2);
  }

  CourseGame game;
};

TEST_F(CrownRushTest, EachTierFliesItsTimingsAndLiftsItsTriplesWithTheCountersLowered) {
  struct Case {
    CrownRushTiers tier;
    int triples;
    double flight;
  };
  // Flight times follow 0.8 + 1.6 + 0.2 per triple + 0.6: 2 triples give 3.4 s, 4 give 3.8 s and 8
  // give 4.6 s.
  for (const Case c : {Case{CrownRushTiers::Tier1, 2, 3.4}, Case{CrownRushTiers::Tier2, 4, 3.8},
                       Case{CrownRushTiers::Tier3, 8, 4.6}}) {
    SCOPED_TRACE(ToString(c.tier));
    game.User().SetCrownRushTier(c.tier);
    ASSERT_TRUE(game.OpenLevelPrepared(30));
    const double prepared = game.Now();
    PairMatchController& board = *game.Board();
    const int pairs = board.GetRemainingPairCountOnMatchComplete();
    const std::size_t items = board.GetInstantiatedPairMatchItemList().size();
    EXPECT_EQ(Session(), c.tier);
    EXPECT_EQ(Stored(), CrownRushTiers::None) << "taking the tier into the level clears it";

    ASSERT_TRUE(game.world.StepUntil([&] { return Ufo().IsUfoFlying(); }, 300));
    const double flying = game.Now();
    EXPECT_NEAR(flying - prepared, 1.2, 3 * kFrame);
    // Both counters drop when the flight starts, not when it ends, so the lifted triples no longer
    // count towards what must be merged.
    EXPECT_EQ(board.GetRemainingPairCountOnMatchComplete(), pairs - c.triples);
    EXPECT_EQ(board.GetRemainingPairCountOnMatchStart(), pairs - c.triples);
    EXPECT_EQ(board.GetInstantiatedPairMatchItemList().size(), items - 3 * c.triples);
    ASSERT_EQ(Ufo().GetCollectedPairMatchItems().size(), static_cast<std::size_t>(3 * c.triples));
    // A copied list of Refs, kept so the items can be tested for destruction after the flight.
    std::vector<engine::Ref<PairMatchItem>> lifted = Ufo().GetCollectedPairMatchItems();
    // Every lifted set is three of one type.
    for (std::size_t i = 0; i < lifted.size(); i += 3) {
      EXPECT_EQ(lifted[i]->PairMatchItemType, lifted[i + 1]->PairMatchItemType);
      EXPECT_EQ(lifted[i]->PairMatchItemType, lifted[i + 2]->PairMatchItemType);
    }
    // The level is still in preparation during the flight, so no level time is lost to it.
    EXPECT_EQ(game.Course()->CurrentState, GameStates::BeforeGame);
    EXPECT_FALSE(game.Course()->IsCountdownRunning());

    ASSERT_TRUE(StepUntilInGame());
    EXPECT_NEAR(game.Now() - flying, c.flight, 3 * kFrame);
    EXPECT_FALSE(Ufo().IsUfoFlying());
    game.world.Step(1);
    for (const auto& item : lifted) EXPECT_FALSE(item) << "the lifted items are destroyed";
    EXPECT_FALSE(Ufo().GetSceneReferences()._ufoParentTransform->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(game.Course()->IsCountdownRunning());
  }
}

TEST_F(CrownRushTest, TheStoredTierFollowsWinsLossesReplaysAndResumesWhileTheEventIsOn) {
  // Three wins from none: 1, 2, 3, and 3 stays 3.
  game.User().SetCrownRushTier(CrownRushTiers::None);
  // Each entry is the stored tier after one more win; the tier played is the one the win before it
  // stored.
  const CrownRushTiers expected[] = {CrownRushTiers::Tier1, CrownRushTiers::Tier2, CrownRushTiers::Tier3,
                                     CrownRushTiers::Tier3};
  CrownRushTiers played = CrownRushTiers::None;
  for (CrownRushTiers after : expected) {
    ASSERT_TRUE(game.OpenLevel(30, 1200));
    EXPECT_EQ(Session(), played);
    Win();
    EXPECT_EQ(Stored(), after);
    played = after;
  }

  // A loss at Tier3: nothing is written back, and the replay flies no UFO.
  ASSERT_TRUE(game.OpenLevel(30, 1200));
  EXPECT_EQ(Session(), CrownRushTiers::Tier3);
  ASSERT_TRUE(game.LoseByTimeOver());
  EXPECT_EQ(Stored(), CrownRushTiers::None);
  // The limit is tightened from 1200 frames to 120, about 2 s, which is shorter than the shortest
  // flight of 3.4 s above.
  ASSERT_TRUE(game.OpenLevel(30, 120)) << "no UFO: the level starts at once";
  EXPECT_EQ(Session(), CrownRushTiers::None);

  // A replay from the pause popup ends a streak too, and its preparation destroys the flight.
  game.User().SetCrownRushTier(CrownRushTiers::Tier2);
  ASSERT_TRUE(game.OpenLevelPrepared(30));
  ASSERT_TRUE(game.world.StepUntil([&] { return Ufo().IsUfoFlying(); }, 300));
  game.world.StepScaledSeconds(1.0);
  // Held as a Ref to see that the replay destroys this very object, not just that the controller
  // lets go of it.
  const engine::Ref<UfoItem> flyingUfo(Ufo().GetUfoItem());
  ASSERT_TRUE(flyingUfo);
  game.Course()->RestartGameFromPause();
  game.world.Step(2);
  EXPECT_FALSE(flyingUfo) << "the UFO object is destroyed mid-flight";
  EXPECT_FALSE(Ufo().IsUfoFlying());
  EXPECT_EQ(game.Course()->CurrentState, GameStates::InGame) << "prepared again, at tier none, without a UFO";
  EXPECT_EQ(Stored(), CrownRushTiers::None);

  // A resumed level keeps its snapshot's tier: no UFO, and a win raises from that tier.
  game.User().SetCrownRushTier(CrownRushTiers::Tier1);
  ASSERT_TRUE(game.OpenLevel(30, 1200));
  // Losing focus in play writes the snapshot that the next OpenLevel picks up.
  game.Course()->OnApplicationFocus(false);
  ASSERT_TRUE(game.OpenLevel(30, 120)) << "the resumed level starts at once";
  EXPECT_TRUE(game.Course()->IsLevelRestored());
  EXPECT_EQ(Session(), CrownRushTiers::Tier1);
  EXPECT_EQ(Stored(), CrownRushTiers::None);
  Win();
  EXPECT_EQ(Stored(), CrownRushTiers::Tier2);
}

TEST_F(CrownRushTest, UnavailableRushLeavesTheStoredTierButAStoredTierStillFlies) {
  struct Case {
    const char* why;
    int minLevel;
    int abStatus;
  };
  // One case keeps the event on but asks for level 31 while level 30 is played; the other meets
  // the level and turns the switch to 0.
  for (const Case c : {Case{"below the minimum level", 31, 1}, Case{"switched off", 5, 0}}) {
    SCOPED_TRACE(c.why);
    game.Registry().ConfigController->UfoRushMinLevel = c.minLevel;
    game.Registry().ConfigController->UfoRushABStatus = c.abStatus;
    game.User().SetCrownRushTier(CrownRushTiers::Tier2);
    ASSERT_TRUE(game.OpenLevelPrepared(30));
    EXPECT_FALSE(game.Registry().CrownRushController->IsCrownRushAvailable());
    EXPECT_EQ(Stored(), CrownRushTiers::Tier2) << "no reset";
    ASSERT_TRUE(game.world.StepUntil([&] { return Ufo().IsUfoFlying(); }, 300));
    // Four triples of three: a tier already stored still lifts its full set.
    EXPECT_EQ(Ufo().GetCollectedPairMatchItems().size(), 12u);
    ASSERT_TRUE(StepUntilInGame());
    game.Course()->FinishGame(true);
    // Read straight after FinishGame, since a raise would be made inside that call.
    EXPECT_EQ(Stored(), CrownRushTiers::Tier2) << "no raise";
    game.world.Step(2);
  }
  game.Registry().ConfigController->UfoRushABStatus = 1;
  game.Registry().ConfigController->UfoRushMinLevel = 5;
}

TEST_F(CrownRushTest, ATutorialLevelChangesNoTierAndFliesNoUfo) {
  game.User().SetCrownRushTier(CrownRushTiers::Tier3);
  // Level 1 takes the tutorial path, which starts the game without the UFO step.
  ASSERT_TRUE(game.OpenLevel(1, 120));
  EXPECT_FALSE(Ufo().IsUfoFlying());
  EXPECT_EQ(Stored(), CrownRushTiers::Tier3);
}

TEST_F(CrownRushTest, ALevelPlayedDownAfterTheUfoIsWonWithTheRaisedTier) {
  game.User().SetCrownRushTier(CrownRushTiers::Tier2);
  ASSERT_TRUE(game.OpenLevel(20, 1200));
  const LevelDTO& record = *game.Course()->GetSceneReferences()._levelController->CurrentLevel;
  // The grid's cells come in triples, so a third of them is the starting count, less the four that
  // Tier2 lifts.
  EXPECT_EQ(game.Board()->GetRemainingPairCountOnMatchComplete(), record.rowCount * record.columnCount / 3 - 4)
      << "four triples lifted";
  ScriptedPlayer player(game.world, *game.Board(), testing_support::QuickPlay());
  ASSERT_TRUE(testing_support::PlayToTheEnd(game, player));
  EXPECT_EQ(game.User().GetUserLevel(), 21) << "won";
  EXPECT_EQ(Stored(), CrownRushTiers::Tier3);
}

TEST_F(CrownRushTest, AUfoFindingFewerTriplesThanItsTierLiftsThoseThereAndTheEmptiedLevelIsWon) {
  game.User().SetCrownRushTier(CrownRushTiers::Tier3);
  testing_support::PlantLevelShape(5, 3, 4);
  ASSERT_TRUE(game.OpenLevelPrepared(5));
  const int pairs = game.Board()->GetRemainingPairCountOnMatchComplete();
  // The case needs a board with fewer triples than the 8 of Tier3.
  ASSERT_LT(pairs, 8);
  ASSERT_TRUE(game.world.StepUntil([&] { return Ufo().IsUfoFlying(); }, 300));
  const double flying = game.Now();
  EXPECT_EQ(Ufo().GetCollectedPairMatchItems().size(), static_cast<std::size_t>(3 * pairs));
  EXPECT_EQ(game.Board()->GetRemainingPairCountOnMatchComplete(), 0);
  // StartGame finds no triple left and finishes the level, so the state passes through InGame to
  // AfterGame without a merge.
  ASSERT_TRUE(game.world.StepUntil([&] { return game.Course()->CurrentState == GameStates::AfterGame; }, 600));
  // With 3 sets, say, the lift takes 0.8 + 1.6 + 0.6 + 0.6 = 3.6 s instead of the 4.6 s of a full
  // Tier3 flight.
  EXPECT_NEAR(game.Now() - flying, 0.8 + 1.6 + 0.2 * pairs + 0.6, 3 * kFrame) << "the lift is built for the sets found";
  EXPECT_EQ(game.User().GetUserLevel(), 6) << "nothing left to merge: won at start";
  EXPECT_EQ(Stored(), CrownRushTiers::Tier3);
}

}  // namespace
}  // namespace orvane
