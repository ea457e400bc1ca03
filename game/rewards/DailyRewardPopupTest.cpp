/*
 * Plays the daily chest popup as a player would: the menu offers it, named buttons are tapped, and
 * the world is stepped until the backend's scripted answer has arrived. The tests follow one
 * granted chest along its opening timeline, then the refusals, a popup closed before its answer,
 * and a tap without network. Beside the popup they watch the menu's gold bar, which freezes when a
 * claim starts and has to thaw however it ends. Player state is read before each tap that leads to
 * a claim, so grants are measured as differences.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/MessagePopup.h"
#include "game/rewards/ChestReveal.h"
#include "game/rewards/DailyRewardPopup.h"
#include "game/rewards/GiftTestSupport.h"
#include "game/rewards/WheelOfFortunePopup.h"

using namespace orvane;
using testing_support::BackendFault;
using testing_support::BackendScript;
using testing_support::GiftGame;

namespace {

// A seed of the engine's generator with which a tapped chest holds two shuffles.
constexpr int kShuffleSeed = 53;

// A type missing from the list counts as 0, so "stock plus two" also holds for a player who had
// none of it.
int Stock(const std::vector<PowerUpDTO>& powerUps, PowerUpTypes type) {
  for (const PowerUpDTO& p : powerUps) {
    if (p.powerUpType == type) return p.powerUpAmount;
  }
  return 0;
}

// Each test gets a fresh game. The lookups below search under popup, so a test has to store the
// opened popup there first.
class DailyRewardPopupTest : public ::testing::Test {
 protected:
  // The menu's next visit offers the chest (and, when asked, the wheel too).
  DailyRewardPopup* OpenThroughTheMenu(bool wheelDueToo = false) {
    // Group 1 is above the default 0, at which the chest is not offered. A failed visit returns
    // null, which the tests assert on before going further.
    game.Config().DailyRewardABStatus = 1;
    if (wheelDueToo) game.Config().LuckySpinMinLevel = 5;
    if (!game.VisitMenuInALaterSession(11)) return nullptr;
    return testing_support::StepUntilPopupShown<DailyRewardPopup>(game.world);
  }
  engine::GameObject* Find(const std::string& name) { return testing_support::FindNamed(popup->GetGameObject(), name); }
  // Null when either the object or the component is missing.
  template <class T>
  T* Get(const std::string& name) {
    engine::GameObject* go = Find(name);
    return go != nullptr ? go->GetComponent<T>() : nullptr;
  }
  bool Shown(const std::string& name) {
    engine::GameObject* go = Find(name);
    return go != nullptr && go->ActiveInHierarchy();
  }

  GiftGame game;
  DailyRewardPopup* popup = nullptr;
};

TEST_F(DailyRewardPopupTest, WithBothGiftsDueTheMenuShowsOnlyTheDailyChest) {
  popup = OpenThroughTheMenu(true);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(game.SupportLinesContaining("ShowDailyRewardPopup"), 1);
  EXPECT_EQ(game.SupportLinesContaining("ShowWheelOfFortunePopup"), 0);
  // Two more seconds give the wheel time to open late, which the checks right after the opening
  // would miss.
  game.world.StepSeconds(2.0);
  EXPECT_EQ(game.ActivePopup<WheelOfFortunePopup>(), nullptr);
}

TEST_F(DailyRewardPopupTest, ATappedChestOpensOnItsGrantAlongTheTimelineAndCollectFliesIntoTheBar) {
  popup = OpenThroughTheMenu();
  ASSERT_NE(popup, nullptr);
  // The closed chests breathe down to 0.925 of their scale and back.
  float smallest = 1.0f;
  // A single sample could fall anywhere in the breath, so the smallest scale seen is kept. The
  // steps have to cover at least the half second of the way down.
  for (int i = 0; i < 40; ++i) {
    game.world.Step(1);
    smallest = std::min(smallest, Find("Chest2")->GetTransform()->GetLocalScale().x);
  }
  EXPECT_NEAR(smallest, 0.925f, 0.01f);
  // Taken before the tap, because the controller grants as soon as the answer comes and not on
  // collect.
  const int gold = game.User().GetGold();
  const std::vector<PowerUpDTO> powerUps = game.User().GetPowerUpList();
  const std::string shownGold = game.GoldText();

  // The chest's content is drawn on the engine's generator when the answer comes; this seed draws
  // two shuffles.
  engine::Random::InitState(kShuffleSeed);
  ASSERT_TRUE(game.Tap(popup, "Chest2"));
  // Already true before any answer, since the tap itself reports the start to the menu.
  EXPECT_TRUE(game.GoldBar().IsGoldBarFreezed());
  ASSERT_TRUE(game.StepUntilAnswered([&] { return popup->IsChestOpened(); }));
  const DailyReward reward = *popup->GetReward();
  // The clock runs on between the stamp and this check, hence the two seconds of tolerance.
  EXPECT_NEAR(game.User().GetDailyRewardLastClaimTimestamp(), game.Now(), 2);
  EXPECT_EQ(game.GoldText(), shownGold) << "the bar waits for the fly-in";
  EXPECT_TRUE(game.HasSupportLine("DailyReward Claim Response. Return Code: OK - Is Popup Closed: False"));
  // The chest without gold carries -1, not 0. The popup tests for above 0 and so goes on to the
  // power-up, giving "x2" and the shuffle icon.
  EXPECT_EQ(reward.GoldRewardAmount, -1);
  EXPECT_EQ(reward.PowerUpRewardList, (std::vector<PowerUpDTO>{{PowerUpTypes::Shuffle, 2}}));
  EXPECT_EQ(game.PowerUps(PowerUpTypes::Shuffle), Stock(powerUps, PowerUpTypes::Shuffle) + 2);
  EXPECT_EQ(game.User().GetGold(), gold);
  EXPECT_EQ(Get<engine::Text>("RewardText")->GetText(), "x2");
  EXPECT_EQ(Get<engine::Image>("RewardImage")->GetSprite(), "ShuffleIcon");

  // The timeline, sampled just before and after each of its moments.
  engine::Image* chest = Get<engine::Image>("Chest2");
  engine::RectTransform* card = Find("RewardCard")->GetRectTransform();
  engine::Text* congratulations = Get<engine::Text>("CongratulationsText");
  engine::Button* collect = Get<engine::Button>("ClaimButton");
  // Moves on by a span, not to a moment. The numbers beside the calls are the running total since
  // the opening, and the next span subtracts that total. A changed ChestReveal moment therefore
  // needs new totals here too.
  auto at = [&](double seconds) { game.world.StepSeconds(seconds); };
  EXPECT_FALSE(Shown("CloseButton"));
  // Just before the opening at 0.525: the tapped chest has reached its place and the others have
  // faded, but the sprite is still closed.
  at(ChestReveal::kOpenAt - 0.05);
  EXPECT_EQ(chest->GetSprite(), "ChestClosed");
  EXPECT_FALSE(card->GetGameObject()->ActiveSelf());
  EXPECT_NEAR(Find("Chest2")->GetRectTransform()->GetAnchoredPosition().y, -150.0f, 0.5f);
  EXPECT_NEAR(Get<engine::Image>("Chest1")->GetColor().a, 0.0f, 1e-3f);
  at(0.1);  // 0.575
  EXPECT_EQ(chest->GetSprite(), "ChestOpen");
  EXPECT_TRUE(card->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(collect->GetGameObject()->ActiveSelf());
  // Collect appears at 1.225, so 1.225 - 0.575 + 0.05 = 0.7 seconds lead from 0.575 to 1.275.
  at(ChestReveal::kCollectAppearsAt - 0.575 + 0.05);  // 1.275
  EXPECT_TRUE(collect->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(congratulations->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(Get<engine::Button>("Chest2")->IsInteractable());
  EXPECT_NEAR(congratulations->GetColor().a, 0.0f, 1e-3f);
  EXPECT_LT(chest->GetColor().a, 1.0f) << "the opened chest fades out";
  // The congratulations start at 1.725, so this lands 0.05 after it: the text is partly visible,
  // while collect is active but still at scale 0.
  at(ChestReveal::kCongratulationsAt - 1.275 + 0.05);  // 1.775
  EXPECT_NEAR(chest->GetColor().a, 0.0f, 1e-3f);
  EXPECT_NEAR(card->GetAnchoredPosition().y, ChestReveal::kCardRestY, 0.5f);
  EXPECT_NEAR(card->GetLocalScale().x, 1.0f, 1e-3f);
  EXPECT_GT(congratulations->GetColor().a, 0.0f);
  EXPECT_NEAR(collect->GetTransform()->GetLocalScale().x, 0.0f, 1e-3f);
  // Collect starts to grow at 1.925. At 1.975 it has some size, and half a second later its full
  // one.
  at(ChestReveal::kCollectGrowsAt - 1.775 + 0.05);  // 1.975
  EXPECT_NEAR(congratulations->GetColor().a, 1.0f, 1e-3f);
  EXPECT_GT(collect->GetTransform()->GetLocalScale().x, 0.0f);
  at(0.5);
  EXPECT_NEAR(collect->GetTransform()->GetLocalScale().x, ChestReveal::kCollectScale, 1e-3f);

  ASSERT_TRUE(game.Tap(popup, "ClaimButton"));
  ASSERT_TRUE(game.StepUntilNoPopup());
  // The bar thaws on its own time after the popup has gone, so the wait is for the thaw and then
  // one more second for the text to settle.
  ASSERT_TRUE(game.world.StepUntil([&] { return !game.GoldBar().IsGoldBarFreezed(); }, 600));
  game.world.StepSeconds(1.0);
  EXPECT_EQ(game.GoldText(), std::to_string(game.User().GetGold()));
}

TEST_F(DailyRewardPopupTest, EveryOtherAnswerClosesThePopupUngrantedAndLeavesTheBarThawed) {
  struct Case {
    const char* name;
    BackendScript script;
    bool stamped;
  };
  const std::vector<Case> cases = {
      {"already claimed", BackendScript{.code = 5}, true},
      {"no valid answer", BackendScript{.fault = BackendFault::NotJson}, false},
      {"failed hash", BackendScript{.fault = BackendFault::WrongHash}, false},
      {"another code", BackendScript{.code = 12}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A stamp left by the case before would make the chest not due, and the menu would not open it
    // again.
    game.User().SetDailyRewardLastClaimTimestamp(0);
    popup = OpenThroughTheMenu();
    ASSERT_NE(popup, nullptr);
    const int gold = game.User().GetGold();
    const auto powerUps = game.User().GetPowerUpList();
    game.backend.ScriptNext("/app/claimDailyReward", c.script);
    ASSERT_TRUE(game.Tap(popup, "Chest1"));
    ASSERT_TRUE(game.StepUntilAnswered([&] { return !game.Popups().IsPopupActive(); }));
    // The menu was told of a start by the tap, so this holds only if the refusal also reported an
    // end without a reward.
    EXPECT_FALSE(game.GoldBar().IsGoldBarFreezed());
    EXPECT_EQ(game.User().GetGold(), gold);
    EXPECT_EQ(game.User().GetPowerUpList(), powerUps);
    EXPECT_EQ(game.User().GetDailyRewardLastClaimTimestamp() > 0, c.stamped);
  }
}

TEST_F(DailyRewardPopupTest, AnOkAfterThePopupClosedStillGrantsAndThePopupIgnoresIt) {
  popup = OpenThroughTheMenu();
  ASSERT_NE(popup, nullptr);
  const int gold = game.User().GetGold();
  const auto powerUps = game.User().GetPowerUpList();
  // The backend keeps the answer back until it is released, which leaves room to close the popup
  // in between.
  game.backend.ScriptNext("/app/claimDailyReward", BackendScript{.held = true});
  ASSERT_TRUE(game.Tap(popup, "Chest3"));
  // While the claim waits the close button is dead, but the back key closes.
  EXPECT_FALSE(Get<engine::Button>("CloseButton")->IsInteractable());
  // Waits until the request has reached the backend, so that closing cannot come before the claim
  // is sent.
  ASSERT_TRUE(game.StepUntilAnswered([&] { return game.backend.Exchanges("/app/claimDailyReward").size() == 1; }));
  engine::Input::PressKey(engine::KeyCode::Escape);
  // The key stays down for one step so that the game sees the press.
  game.world.Step();
  engine::Input::ReleaseKey(engine::KeyCode::Escape);
  ASSERT_TRUE(game.StepUntilNoPopup());
  // Checked before the answer is released, so the thaw can come only from the popup's own end.
  EXPECT_FALSE(game.GoldBar().IsGoldBarFreezed());
  game.backend.ReleaseHeldAnswers();
  ASSERT_TRUE(game.StepUntilAnswered([&] { return game.User().GetDailyRewardLastClaimTimestamp() > 0; }));
  game.world.Step(5);
  // No seed is set here, so the chest may hold gold or power-ups, and either one proves the grant.
  EXPECT_TRUE(game.User().GetGold() > gold || game.User().GetPowerUpList() != powerUps);
  // Which line appears depends on how far the popup is gone. Closed but still alive, it logs True
  // itself; once destroyed, its reference is null and the controller's line is the one left.
  EXPECT_TRUE(game.HasSupportLine("DailyReward Claim Response. Return Code: OK - Is Popup Closed: True") ||
              game.HasSupportLine("OnClaimDailyRewardRequestFinished. Return Code: OK"));
  EXPECT_FALSE(game.Popups().IsPopupActive());
}

TEST_F(DailyRewardPopupTest, WithoutNetworkTheTapClosesThePopupAndSaysSoSendingNothing) {
  popup = OpenThroughTheMenu();
  ASSERT_NE(popup, nullptr);
  // Switched off only now, because the menu offers the chest only with a network.
  GiftGame::SetOnline(false);
  ASSERT_TRUE(game.Tap(popup, "Chest1"));
  auto* message = testing_support::StepUntilPopupShown<MessagePopup>(game.world);
  // Put back before the checks, so a failed one cannot leave later tests offline.
  GiftGame::SetOnline(true);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(GiftGame::FindIn<engine::Text>(message, "MessageText")->GetText(), DailyRewardPopup::kNoNetworkText);
  EXPECT_EQ(game.backend.Exchanges("/app/claimDailyReward").size(), 0u);
  EXPECT_EQ(game.User().GetDailyRewardLastClaimTimestamp(), 0);
  // The tap found no network before it reported a start, so the bar was not frozen at all.
  EXPECT_FALSE(game.GoldBar().IsGoldBarFreezed());
}

}  // namespace
