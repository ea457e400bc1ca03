// The endless run's result popup, shown through the popup controller and played by taps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/arcade/InfinityLevelEndPopup.h"
#include "game/arcade/InfinityLevelEndPopupArgs.h"
#include "game/menu/LifePopupArgs.h"
#include "game/rankings/LeaderboardPopup.h"
#include "testing/PopupTestSupport.h"

namespace orvane {
namespace {

using testing_support::GameWorld;
using testing_support::RecordingPopup;

// Runs each test in a whole game world with the run's scene open. The tests put the user's scores
// and lives in place, show the popup, tap its buttons by name and then look at the popups and at
// the list of scenes opened since a mark.
class InfinityLevelEndPopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.started);
    ASSERT_TRUE(game.OpenScene("CrowdRunnerScene"));
    // Drops lines logged while starting, so that the counts below cover the test alone.
    game.supportLines.clear();
    // Subscribed after the first scene is open; the list is meant for the changes that a test
    // causes.
    game.Registry().SceneLoadingController->SceneChanged.Subscribe(
        [this](engine::Scene, engine::Scene next) { scenesOpened.push_back(next.name); });
  }

  // A scene was opened after `mark` entries and it was `name`, fully loaded.
  bool StepUntilOpened(std::size_t mark, const std::string& name) {
    // The size check comes first, so back() is never read from an empty list. The wait gives up
    // after 600 steps.
    return game.world.StepUntil([&] { return scenesOpened.size() > mark; }, 600) && game.StepUntilScene(name) &&
           scenesOpened.back() == name;
  }

  // Returns null if the popup doesn't appear, which the tests assert against before using it.
  InfinityLevelEndPopup* Show(std::int32_t score) {
    game.Popups().ShowInfinityLevelEndPopup(std::make_shared<InfinityLevelEndPopupArgs>(score, nullptr, nullptr));
    InfinityLevelEndPopup* popup = game.StepUntilShown<InfinityLevelEndPopup>();
    if (popup != nullptr) game.world.StepSeconds(0.4);  // grown in
    return popup;
  }
  // Sets the time of full lives 9100 ahead of now (5 × 1800 + 100), which the replay test relies
  // on to mean no life left.
  void EmptyLives() { game.User().SetFullLifeTimestamp(game.Now() + 5 * 1800 + 100); }
  // Full as of now, so replay needs no lives popup.
  void FillLives() { game.User().SetFullLifeTimestamp(game.Now()); }

  GameWorld game;
  std::vector<std::string> scenesOpened;
};

TEST_F(InfinityLevelEndPopupTest, ItShowsTheScoreAndTheBestAndTheMarkerBobsUnlessTheTotalIsExactlyOne) {
  struct Case {
    std::int32_t high, level;
    bool marker;
  };
  // The last case has zero for both values and still shows the marker: the rule is equality with
  // one, not "one or less".
  for (Case c : {Case{1, 0, false}, Case{7, 3, true}, Case{0, 0, true}}) {
    // Labels a failure with both inputs in one number: high 7 and level 3 give 703.
    SCOPED_TRACE(c.high * 100 + c.level);
    game.User().SetUserHighScore(c.high);
    game.User().SetUserLevel(c.level);
    InfinityLevelEndPopup* popup = Show(12);
    ASSERT_NE(popup, nullptr);
    const auto& parts = popup->References();
    EXPECT_EQ(parts._currentScoreText->GetText(), "12");
    EXPECT_EQ(parts._bestScoreText->GetText(), "Best " + std::to_string(c.high));
    EXPECT_EQ(parts._leaderboardRankUp->GetGameObject()->ActiveSelf(), c.marker);
    // Sampled after Show has already let the bob run, so this height need not be the resting one.
    const float y = parts._leaderboardRankUp->GetAnchoredPosition().y;
    game.world.StepSeconds(0.3);
    if (c.marker) {
      EXPECT_GT(parts._leaderboardRankUp->GetAnchoredPosition().y, y) << "it bobs up";
      // One way of the bob takes 0.6 s, so this wait is long enough to include a turn.
      game.world.StepSeconds(0.6);
      EXPECT_LT(parts._leaderboardRankUp->GetAnchoredPosition().y, y + InfinityLevelEndPopup::kBobHeight)
          << "and back down";
    } else {
      EXPECT_FLOAT_EQ(parts._leaderboardRankUp->GetAnchoredPosition().y, y);
    }
    // Each case needs its own popup, since the marker is decided when the popup is arranged.
    popup->ClosePopup(true, nullptr);
    ASSERT_TRUE(game.StepUntilNoPopup());
  }
}

TEST_F(InfinityLevelEndPopupTest, TheLeaderboardButtonComesBackToTheSameScore) {
  InfinityLevelEndPopup* popup = Show(34);
  ASSERT_NE(popup, nullptr);
  // This reference goes empty when the first popup is destroyed, which lets the wait below tell
  // the new popup from the old.
  const engine::Ref<InfinityLevelEndPopup> first(popup);
  ASSERT_TRUE(game.Tap(popup, "LeaderboardButton"));
  // The leaderboard popup comes; closed by its button, it brings this one back.
  LeaderboardPopup* board = game.StepUntilShown<LeaderboardPopup>();
  ASSERT_NE(board, nullptr);
  game.world.StepSeconds(0.4);  // grown in
  ASSERT_TRUE(game.Tap(board, "CloseButton"));
  InfinityLevelEndPopup* again = nullptr;
  ASSERT_TRUE(game.world.StepUntil(
      [&] {
        // The cast gives null while another kind of popup is current, so the wait goes on through
        // the leaderboard's closing.
        again = dynamic_cast<InfinityLevelEndPopup*>(game.Popups().GetCurrentActivePopup());
        return again != nullptr && !first;
      },
      600));
  EXPECT_EQ(game.CountSupportLines("ShowLeaderboardPopup"), 1);
  EXPECT_EQ(again->Score(), 34);
  EXPECT_EQ(again->References()._currentScoreText->GetText(), "34");
  // The whole detour happens without leaving the run's scene.
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "CrowdRunnerScene");
}

TEST_F(InfinityLevelEndPopupTest, ReplayWithoutALifeGoesThroughTheLivesPopupBothWays) {
  // A recording popup stands in for the lives popup, so the test can read the arguments it was
  // given and close it directly.
  testing_support::UseRecordingTemplate(game.Popups()._lifePopup, "Popups/TestLifePopup");
  struct Case {
    bool refilled;
    const char* scene;
  };
  for (Case c : {Case{true, "CrowdRunnerScene"}, Case{false, "MenuScene"}}) {
    SCOPED_TRACE(c.scene);
    // Only needed after a case that ended in another scene; the refilled case comes first and ends
    // in the run's scene.
    if (engine::SceneManager::GetActiveScene().name != "CrowdRunnerScene") {
      ASSERT_TRUE(game.OpenScene("CrowdRunnerScene"));
    }
    EmptyLives();
    InfinityLevelEndPopup* popup = Show(5);
    ASSERT_NE(popup, nullptr);
    // Taken before the tap, so that only scenes opened because of it count.
    const std::size_t mark = scenesOpened.size();
    ASSERT_TRUE(game.Tap(popup, "ReplayButton"));
    auto* lives = game.StepUntilShown<RecordingPopup>();
    ASSERT_NE(lives, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<LifePopupArgs>(lives->Args())->ShowLifePopupLocation,
              ShowLifePopupLocations::EndGame);
    game.world.StepSeconds(0.5);
    EXPECT_EQ(scenesOpened.size(), mark) << "nothing opens while the lives popup is up";
    // Refilled while the lives popup is still up: the choice of scene must come from the lives at
    // closing time, not at the tap.
    if (c.refilled) FillLives();
    lives->OnCloseButtonClicked();
    ASSERT_TRUE(StepUntilOpened(mark, c.scene));
  }
}

// With a life left, both buttons open their scene directly, and the count of lives popups stays at
// zero.
TEST_F(InfinityLevelEndPopupTest, ReplayWithALifeReopensTheRunAndCloseGoesToTheMenu) {
  struct Case {
    const char* button;
    const char* scene;
  };
  for (Case c : {Case{"ReplayButton", "CrowdRunnerScene"}, Case{"CloseButton", "MenuScene"}}) {
    SCOPED_TRACE(c.button);
    // Lives are filled for the close button too, although its path doesn't look at them.
    FillLives();
    if (engine::SceneManager::GetActiveScene().name != "CrowdRunnerScene") {
      ASSERT_TRUE(game.OpenScene("CrowdRunnerScene"));
    }
    InfinityLevelEndPopup* popup = Show(3);
    ASSERT_NE(popup, nullptr);
    const std::size_t mark = scenesOpened.size();
    ASSERT_TRUE(game.Tap(popup, c.button));
    ASSERT_TRUE(StepUntilOpened(mark, c.scene));
    EXPECT_EQ(game.CountSupportLines("ShowLifePopup"), 0);
  }
}

}  // namespace
}  // namespace orvane
