/*
 * Opens the message, no-gold and no-connection popups through the popup controller of a running
 * game, then closes them by tap or back key. The tests ask for a popup, step the world until it is
 * shown, act on it and mostly step again until no popup is left. Counters raised by the callbacks
 * show whether an action ran, and how many times.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/core/MessagePopup.h"
#include "game/core/MessagePopupArgs.h"
#include "game/core/NoConnectionPopup.h"
#include "game/core/NoGoldWarningPopup.h"
#include "platform/device/SimulatedInternetReachability.h"
#include "testing/PopupTestSupport.h"

using namespace orvane;
using testing_support::GameWorld;

namespace {

class MessagePopupsTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so no test works on a game that
  // did not start.
  void SetUp() override { ASSERT_TRUE(game.started); }

  // The press and the release get a step each, so the game sees the key go down in one frame and
  // up in the next, and a later press counts as new.
  void PressBack() {
    engine::Input::PressKey(engine::KeyCode::Escape);
    game.world.Step();
    engine::Input::ReleaseKey(engine::KeyCode::Escape);
    game.world.Step();
  }
  void SetOnline(bool online) {
    platform::SimulatedInternetReachability::Current()->SetInternetReachability(
        online ? platform::NetworkReachability::ReachableViaLocalAreaNetwork
               : platform::NetworkReachability::NotReachable);
  }

  GameWorld game;
};

TEST_F(MessagePopupsTest, AMessageWaitsForTheOpenPopupThenShowsItsOwnTextAndRunsItsClose) {
  int closed = 0;
  game.Popups().ShowNoGoldWarningPopup(std::make_shared<PopupArgs>());
  ASSERT_NE(game.StepUntilShown<NoGoldWarningPopup>(), nullptr);
  // Requested while the no-gold popup is still open: the message has to wait and must not replace
  // it.
  game.Popups().ShowMessagePopup(
      std::make_shared<MessagePopupArgs>("Purchase failed", nullptr, [&closed] { ++closed; }));
  EXPECT_NE(game.Active<NoGoldWarningPopup>(), nullptr);
  ASSERT_TRUE(game.Tap(game.Active<NoGoldWarningPopup>(), "CloseButton"));
  MessagePopup* message = game.StepUntilShown<MessagePopup>();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(GameWorld::FindComponent<engine::Text>(message, "MessageText")->GetText(), "Purchase failed");
  EXPECT_TRUE(game.Popups().GetSceneReferences()._darkImage->GetGameObject()->ActiveSelf());
  ASSERT_TRUE(game.Tap(message, "OkButton"));
  // The tap alone does not run the caller's action; it has run once by the time the popup is gone.
  EXPECT_EQ(closed, 0);
  ASSERT_TRUE(game.StepUntilNoPopup(60));
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(game.Popups().GetSceneReferences()._darkImage->GetGameObject()->ActiveSelf());
}

TEST_F(MessagePopupsTest, TheBackKeyClosesTheMessageAndTheNoGoldPopupButNotTheNoConnectionPopup) {
  int closed = 0;
  game.Popups().ShowMessagePopup(std::make_shared<MessagePopupArgs>("x", nullptr, [&closed] { ++closed; }));
  ASSERT_NE(game.StepUntilShown<MessagePopup>(), nullptr);
  PressBack();
  ASSERT_TRUE(game.StepUntilNoPopup(60));
  EXPECT_EQ(closed, 1);

  game.Popups().ShowNoGoldWarningPopup(std::make_shared<PopupArgs>());
  ASSERT_NE(game.StepUntilShown<NoGoldWarningPopup>(), nullptr);
  PressBack();
  ASSERT_TRUE(game.StepUntilNoPopup(60));

  game.Popups().ShowNoConnectionPopup(std::make_shared<PopupArgs>());
  NoConnectionPopup* noConnection = game.StepUntilShown<NoConnectionPopup>();
  ASSERT_NE(noConnection, nullptr);
  PressBack();
  // Gives a wrongly started close time to show; the check that follows expects the very same popup
  // object to be active.
  game.world.StepSeconds(0.5);
  EXPECT_EQ(game.Active<NoConnectionPopup>(), noConnection);
  ASSERT_TRUE(game.Tap(noConnection, "CloseButton"));
  ASSERT_TRUE(game.StepUntilNoPopup(60));
}

TEST_F(MessagePopupsTest, TheNoConnectionHeadingIsDecidedWhenThePopupStarts) {
  // Set before the popup is requested, because Start reads the reachability once for the heading.
  SetOnline(true);
  game.Popups().ShowNoConnectionPopup(std::make_shared<PopupArgs>());
  NoConnectionPopup* popup = game.StepUntilShown<NoConnectionPopup>();
  ASSERT_NE(popup, nullptr);
  auto* header = GameWorld::FindComponent<engine::Text>(popup, "HeaderText");
  EXPECT_EQ(header->GetText(), "Internal server error");
  SetOnline(false);
  game.world.StepSeconds(0.5);
  // Going offline while the popup is open does not change its heading; the popup opened next reads
  // the new state.
  EXPECT_EQ(header->GetText(), "Internal server error");
  // Removes the first popup at once, so that the second request does not have to wait behind it.
  game.Popups().CloseActivePopupImmediate(nullptr);

  game.Popups().ShowNoConnectionPopup(std::make_shared<PopupArgs>());
  popup = game.StepUntilShown<NoConnectionPopup>();
  EXPECT_EQ(GameWorld::FindComponent<engine::Text>(popup, "HeaderText")->GetText(), "No internet connection");
}

TEST_F(MessagePopupsTest, TheNoGoldStoreButtonClosesThePopupAndAsksForTheStoreOnce) {
  int storeAsked = 0;
  game.Popups().OnOpenStoreTriggered.Subscribe([&storeAsked] { ++storeAsked; });
  game.Popups().ShowNoGoldWarningPopup(std::make_shared<PopupArgs>());
  NoGoldWarningPopup* popup = game.StepUntilShown<NoGoldWarningPopup>();
  ASSERT_NE(popup, nullptr);
  engine::GameObject* store = GameWorld::Find(popup->GetGameObject(), "StoreButton");
  // The point is worked out before the first tap, so both taps land on the same spot even though
  // the popup is closing by the second.
  const engine::Vec2 point = engine::RectLayout::GetScreenCenter(store->GetRectTransform());
  testing_support::Tap(game.world, point);
  testing_support::Tap(game.world, point);
  // The second tap must be stopped by the already-closed check in OnStoreButtonClicked, or the
  // store would be asked for twice.
  EXPECT_EQ(storeAsked, 1);
  ASSERT_TRUE(game.StepUntilNoPopup(60));
}

}  // namespace
