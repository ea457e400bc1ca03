// The bonus room and the run's hammer bar in the crowd runner's scene, played by taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/arcade/crowd/BonusBarUI.h"
#include "game/arcade/crowd/BonusItemUI.h"
#include "game/arcade/crowd/BonusUI.h"
#include "game/arcade/crowd/CrowdRunnerUi.h"
#include "game/arcade/crowd/CrowdTestSupport.h"
#include "game/core/InformationTextController.h"
#include "game/monetisation/AdvertisementController.h"
#include "platform/channel/ChannelAdService.h"
#include "platform/channel/SimulatedChannelAdService.h"
#include "testing/CrowdRunPlayer.h"
#include "testing/TouchInjector.h"

namespace orvane {
namespace {

// Fixture that plays the room through simulated touches, so a test also covers whether a button is
// shown and enabled. Checks read the room's and the chests' scene references, and closed_ counts
// how often the room reported that it was left.
class BonusRoomTest : public CrowdSceneTest {
 protected:
  BonusUI* Room() const { return level_->GetBonusRoom(); }
  const BonusUI::SceneReferences& Parts() const { return Room()->References(); }
  // Collected anew on each call, in row order. The pointers stay usable across smashes, because
  // opening a chest changes its state and not the list.
  std::vector<BonusItemUI*> Chests() const {
    std::vector<BonusItemUI*> out;
    for (const auto& ref : Parts()._bonusItemUIList) out.push_back(ref.Get());
    return out;
  }
  // Dereferences the current simulated service, so one has to be installed before a test scripts a
  // video.
  static platform::SimulatedChannelAdService& Ads() { return *platform::SimulatedChannelAdService::Current(); }

  // Opens the room as a finished run does and lets the chests settle.
  void Open() {
    // The callback runs when the room hides, which lets a test tell a room that was left from one
    // that merely ran out of hammers.
    Room()->ShowBonusUI([this] { ++closed_; });
    // Has to outlast the last chest's delay plus its pop of 0.2 s, since a chest takes no tap
    // before that.
    World().StepSeconds(0.6);
  }

  // An ASSERT in a void helper leaves only the helper, so after a failed lookup the calling test
  // still runs on.
  void Tap(engine::RectTransform* rect) {
    ASSERT_NE(rect, nullptr);
    testing_support::TouchInjector touch;
    touch.PressScreen(engine::RectLayout::GetScreenCenter(rect));
    touch.Release();
    // Gives the scene two steps to deliver the click before the caller checks its effect.
    World().Step(2);
  }
  template <class T>
  void Tap(const engine::Ref<T>& part) {
    ASSERT_NE(part.Get(), nullptr);
    Tap(part->GetGameObject()->GetRectTransform());
  }
  // Goes through the button instead of calling the click method, so a disabled chest ignores it
  // just as it would in play.
  void Smash(BonusItemUI* chest) { Tap(chest->References()._bonusItemButton); }
  // Smashes the first `count` closed chests in row order.
  void SmashClosed(int count) {
    // The list is searched again for each smash, because the chest just opened no longer counts as
    // closed. Asking for more chests than are closed fails the assertion.
    for (int i = 0; i < count; ++i) {
      auto chests = Chests();
      auto it = std::find_if(chests.begin(), chests.end(), [](BonusItemUI* c) { return !c->IsOpened(); });
      ASSERT_NE(it, chests.end());
      Smash(*it);
    }
  }
  // Looks at the whole hierarchy, so a part that is active itself still counts as hidden when its
  // parent is off.
  bool Shown(const engine::Ref<engine::GameObject>& go) const { return go.Get() != nullptr && go->ActiveInHierarchy(); }
  template <class T>
  bool Shown(const engine::Ref<T>& part) const {
    return part.Get() != nullptr && part->GetGameObject()->ActiveInHierarchy();
  }
  bool Enabled(BonusItemUI* chest) const { return chest->References()._bonusItemButton->GetInteractable(); }
  int Closed() const {
    int n = 0;
    // The negated flag adds 1 for a closed chest and 0 for an opened one.
    for (BonusItemUI* c : Chests()) n += !c->IsOpened();
    return n;
  }
  int ShownHammers() const {
    int n = 0;
    for (const auto& h : Parts()._hammerImageList) n += Shown(h);
    return n;
  }
  // Watches a rewarded video of `seconds` that reports `result`, by the get-more button.
  void WatchVideo(std::int32_t result, double seconds) {
    // Readiness has to be set before the tap, since the click handler shows a video only when one
    // is loaded.
    Ads().SetDefaultReady(true);
    // The result is scripted for the same placement that the room passes to ShowRewardedVideo.
    Ads().ScriptNextResult(BonusUI::kGetHammerPlacement, result);
    Ads().SetAdDurationMilliseconds(BonusUI::kGetHammerPlacement, static_cast<std::int64_t>(seconds * 1000));
    Tap(Parts()._hammerGetMoreWithAdButton);
    // The extra 1.5 s leave time for the closing event, on which the room decides about the
    // refill.
    World().StepSeconds(seconds + 1.5);
  }

  int closed_ = 0;
};

TEST_F(BonusRoomTest, EnteringResetsTheRunsHammersAndPlacesOneSkinAndEightGoldAmountsEachOnce) {
  // Starts above zero so that the reset on entry can be seen.
  User()->SetCollectedBonusCount(2);
  Open();
  EXPECT_EQ(User()->GetCollectedBonusCount(), 0);
  ASSERT_EQ(Chests().size(), static_cast<std::size_t>(CrowdRunnerUi::kChestCount));
  std::vector<std::int32_t> amounts;
  int skins = 0;
  for (BonusItemUI* chest : Chests()) {
    // After the settling time in Open every pop has ended, so the whole row takes taps.
    EXPECT_TRUE(Enabled(chest));
    EXPECT_FALSE(chest->IsOpened());
    if (chest->IsSkinBonus()) {
      ++skins;
      EXPECT_EQ(chest->References()._skinBonusRewardPreview->GetSprite(), chest->GetSkinConfig().SkinPreviewSprite);
    } else {
      amounts.push_back(chest->GoldAmount());
      EXPECT_EQ(chest->References()._goldBonusRewardAmountText->GetText(), "+" + std::to_string(chest->GoldAmount()));
    }
  }
  EXPECT_EQ(skins, 1);
  std::sort(amounts.begin(), amounts.end());
  // Sorting removes the shuffle from the comparison. Eight gold chests meet a list of eight
  // amounts, so one shuffle covers the row and each entry appears exactly once.
  EXPECT_EQ(amounts, (std::vector<std::int32_t>{250, 250, 250, 500, 500, 500, 750, 1500}));
  EXPECT_EQ(Room()->CurrentSmashAmount(), 3);
  EXPECT_EQ(ShownHammers(), 3);
  EXPECT_TRUE(Shown(Parts()._bottomPanelRectTransform));
  EXPECT_TRUE(Shown(Parts()._skinBonusRewardPreview));
  EXPECT_FALSE(Shown(Parts()._hammerGetMoreWithAdButton));
  EXPECT_FALSE(Shown(Parts()._hammerNoThanksButton));
}

TEST_F(BonusRoomTest, ThreeSmashesEndWithTheGetMoreButtonAndNoThanksTwoSecondsLater) {
  Open();
  SmashClosed(3);
  EXPECT_EQ(Closed(), CrowdRunnerUi::kChestCount - 3);
  // The three opened chests are off by their own flag, and the rest are switched off when the
  // hammers reach zero.
  for (BonusItemUI* chest : Chests()) EXPECT_FALSE(Enabled(chest));
  EXPECT_EQ(ShownHammers(), 0);
  EXPECT_FALSE(Shown(Parts()._bottomPanelRectTransform));
  ASSERT_TRUE(Shown(Parts()._hammerGetMoreWithAdButton));
  engine::Transform* getMore = Parts()._hammerGetMoreWithAdButton->GetTransform();
  // Only the two steps of the last tap have passed, so the growth has barely begun.
  EXPECT_LT(getMore->GetLocalScale().x, 0.5f) << "it grows in from 0.05";
  World().StepSeconds(0.35);
  EXPECT_NEAR(getMore->GetLocalScale().x, 1.0f, 1e-3f);
  // The label is set as soon as the hammers run out, well before its button appears.
  EXPECT_EQ(Parts()._hammerNoThanksText->GetText(), "NO THANKS");
  World().StepSeconds(1.5);  // about 1.9 s after the last smash
  EXPECT_FALSE(Shown(Parts()._hammerNoThanksButton));
  // Brings the total to about 2.2 s, past the countdown step at which the button is shown.
  World().StepSeconds(0.3);
  EXPECT_TRUE(Shown(Parts()._hammerNoThanksButton));
  EXPECT_LT(Parts()._hammerNoThanksText->GetAlpha(), 0.5f) << "it fades in over 1 s";
  World().StepSeconds(1.0);
  EXPECT_FLOAT_EQ(Parts()._hammerNoThanksText->GetAlpha(), 1.0f);
  // Another tap on a closed chest does nothing now.
  const std::vector<BonusItemUI*> chests = Chests();
  BonusItemUI* closed = *std::find_if(chests.begin(), chests.end(), [](BonusItemUI* c) { return !c->IsOpened(); });
  // The button was disabled with the last hammer, so this tap must leave the chest closed.
  Smash(closed);
  EXPECT_FALSE(closed->IsOpened());
  // Running out of hammers does not close the room by itself; that takes the tap below.
  EXPECT_EQ(closed_, 0);
  Tap(Parts()._hammerNoThanksButton);
  EXPECT_EQ(closed_, 1);
  EXPECT_FALSE(Room()->GetGameObject()->ActiveSelf());
}

TEST_F(BonusRoomTest, AGoldChestPaysItsAmountAndTheSkinChestBuysEquipsAndTicksTheHeader) {
  Open();
  auto chests = Chests();
  // The default list holds three amounts of 500, so such a chest is present whichever way the
  // shuffle falls.
  auto gold = std::find_if(chests.begin(), chests.end(), [](BonusItemUI* c) { return c->GoldAmount() == 500; });
  ASSERT_NE(gold, chests.end());
  EXPECT_EQ((*gold)->References()._goldBonusRewardAmountText->GetText(), "+500");
  const std::int32_t before = User()->GetGold();
  Smash(*gold);
  EXPECT_EQ(User()->GetGold(), before + 500);
  EXPECT_TRUE(Shown((*gold)->References()._goldBonusRewardParent));
  EXPECT_FALSE(Shown((*gold)->References()._chestBonusImage));
  EXPECT_EQ(Room()->CurrentSmashAmount(), 2);

  auto skin = std::find_if(chests.begin(), chests.end(), [](BonusItemUI* c) { return c->IsSkinBonus(); });
  ASSERT_NE(skin, chests.end());
  const SkinTypes won = (*skin)->GetSkinConfig().SkinType;
  // Without this precondition the ownership check after the smash would prove nothing.
  ASSERT_FALSE(Skins()->IsSkinBought(won));
  Smash(*skin);
  EXPECT_TRUE(Skins()->IsSkinBought(won));
  EXPECT_TRUE(Skins()->IsSkinEquipped(won));
  EXPECT_TRUE(Shown(Parts()._skinBonusRewardCheckbox));
  EXPECT_FALSE(Shown(Parts()._skinBonusRewardPreview));
  EXPECT_FALSE(Shown(Parts()._skinBonusRewardPreviewBackground));
  // The visit's gold counts the gold chest alone; the skin chest adds nothing to it.
  EXPECT_EQ(Room()->VisitGold(), 500);
  EXPECT_EQ(Room()->VisitSkin(), won);
}

TEST_F(BonusRoomTest, AnOwnedRewardSkinIsEquippedAgainWithoutError) {
  // Every skin owned: the reward is one of the Rare ones.
  for (const SkinConfig& config : Skins()->SkinConfigList()) Skins()->BuySkin(config.SkinType);
  // An unchanged inventory size afterwards shows that buying an owned skin adds no duplicate.
  const std::size_t owned = User()->GetSkinInventory().size();
  // Compared as a difference, so errors logged before the visit do not fail the test.
  const int errors = World().CountLog(engine::LogType::Error);
  Open();
  auto chests = Chests();
  auto skin = std::find_if(chests.begin(), chests.end(), [](BonusItemUI* c) { return c->IsSkinBonus(); });
  ASSERT_NE(skin, chests.end());
  Smash(*skin);
  EXPECT_TRUE(Skins()->IsSkinEquipped((*skin)->GetSkinConfig().SkinType));
  EXPECT_EQ(User()->GetSkinInventory().size(), owned);
  EXPECT_EQ(World().CountLog(engine::LogType::Error), errors);
}

TEST_F(BonusRoomTest, ARowLongerThanTheAmountsOrWithoutARewardSkinDrawsFromFreshShuffles) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> amounts;
    bool withRewardSkin;
    int goldChests;
  };
  // The case without a reward skin comes last, because it replaces the skin configuration and
  // nothing puts it back.
  for (const Case& c : {Case{"three amounts", {100, 200, 300}, true, 8},
                        Case{"no reward skin", {250, 250, 250, 500, 500, 500, 750, 1500}, false, 9}}) {
    SCOPED_TRACE(c.name);
    if (!c.withRewardSkin) {
      // Only the owned starting skin is configured: there is nothing to win.
      std::vector<SkinConfig> only{*Skins()->GetAppropriateSkinConfigFromSkinType(SkinTypes::Skin1)};
      Skins()->SetConfigs(only, {});
      ASSERT_EQ(Skins()->GetRandomSkinRewardType(), SkinTypes::None);
    }
    // Set while the room is hidden, since the amounts are read when it opens.
    Room()->_goldBonusAmounts = c.amounts;
    Open();
    std::map<std::int32_t, int> uses;
    int gold = 0;
    for (BonusItemUI* chest : Chests()) {
      if (chest->IsSkinBonus()) continue;
      ++gold;
      ++uses[chest->GoldAmount()];
    }
    EXPECT_EQ(gold, c.goldChests);
    // Each shuffle hands every amount out once before the next begins.
    std::map<std::int32_t, int> listed;
    for (std::int32_t a : c.amounts) ++listed[a];
    // Rounds up the number of shuffles needed. Eight chests with three amounts give (8 + 2) / 3 =
    // 3 rounds, so each amount is used two or three times. Nine chests with eight amounts give (9
    // + 7) / 8 = 2, so the thrice listed 250 is used three to six times.
    const int rounds = (c.goldChests + static_cast<int>(c.amounts.size()) - 1) / static_cast<int>(c.amounts.size());
    for (const auto& [amount, n] : uses) {
      ASSERT_TRUE(listed.count(amount)) << amount;
      EXPECT_GE(n, listed[amount] * (rounds - 1));
      EXPECT_LE(n, listed[amount] * rounds);
    }
    // The next case needs the room hidden, because rewards are placed when it becomes active.
    Room()->HideBonusUI();
  }
}

TEST_F(BonusRoomTest, ADiamondChestAddsItsShareOfTheSkinsPriceToTheProgressUpToThePrice) {
  // The room places none; a caller may prepare one.
  Open();
  // Taken by value so it can be edited. The first chest may hold gold and carry no skin of its
  // own, but here only the price set next matters.
  SkinConfig skin = Chests().front()->GetSkinConfig();
  skin.RequiredDiamondAmount = 200;
  struct Case {
    std::int32_t progress, percent, expected;
  };
  std::size_t index = 0;
  // The first case adds 60 to 0. The second would reach 150 + 80 = 230 and is held at the price of
  // 200.
  for (Case c : {Case{0, 30, 60}, Case{150, 40, 200}}) {
    SCOPED_TRACE(c.percent);
    // Each case takes another chest and one hammer, which the starting set of three covers.
    BonusItemUI* chest = Chests()[index++];
    User()->SetBonusProgress(c.progress);
    chest->InitializeDiamondBonusItem(skin, c.percent, 0.0f);
    // With no delay the pop is over after 0.2 s, so the chest is ready for the tap.
    World().StepSeconds(0.4);
    EXPECT_EQ(chest->References()._diamondBonusRewardPercentText->GetText(), "+" + std::to_string(c.percent) + "%");
    // At a price of 200 each percent is worth two diamonds.
    EXPECT_EQ(chest->DiamondAmount(), c.percent * 2);
    Smash(chest);
    EXPECT_TRUE(chest->IsOpened());
    EXPECT_TRUE(Shown(chest->References()._diamondBonusRewardParent));
    EXPECT_EQ(User()->GetBonusProgress(), c.expected);
  }
}

TEST_F(BonusRoomTest, AVideoRefillRestoresThreeHammersAndOnlyTheClosedChestsUntilTheLastShowsNext) {
  Open();
  SmashClosed(3);
  // Waits until the no-thanks button is up, so that the refill has something to hide.
  World().StepSeconds(3.0);
  ASSERT_TRUE(Shown(Parts()._hammerNoThanksButton));
  WatchVideo(platform::ChannelAdResult::Success, 3.0);
  EXPECT_EQ(Room()->CurrentSmashAmount(), 3);
  EXPECT_EQ(ShownHammers(), 3);
  EXPECT_FALSE(Shown(Parts()._hammerNoThanksButton));
  EXPECT_FALSE(Shown(Parts()._hammerGetMoreWithAdButton));
  EXPECT_TRUE(Shown(Parts()._bottomPanelRectTransform));
  // Six chests come back on, while the three opened ones must stay off.
  for (BonusItemUI* chest : Chests()) EXPECT_EQ(Enabled(chest), !chest->IsOpened());

  SmashClosed(3);
  WatchVideo(platform::ChannelAdResult::Success, 3.0);
  // Three, three and two smashes open eight of nine chests, leaving one chest and one hammer for
  // the final step.
  SmashClosed(2);
  ASSERT_EQ(Closed(), 1);
  ASSERT_EQ(Room()->CurrentSmashAmount(), 1);
  SmashClosed(1);
  EXPECT_EQ(Room()->CurrentSmashAmount(), 1) << "the last chest leaves the hammers as they were";
  EXPECT_TRUE(Shown(Parts()._hammerNoThanksButton));
  EXPECT_EQ(Parts()._hammerNoThanksText->GetText(), "NEXT");
  EXPECT_FLOAT_EQ(Parts()._hammerNoThanksText->GetAlpha(), 1.0f);
  EXPECT_FALSE(Shown(Parts()._bottomPanelRectTransform));
  // The last chest shows its button at once, so no countdown is started for it.
  EXPECT_FALSE(Room()->IsCountdownRunning());
  Tap(Parts()._hammerNoThanksButton);
  EXPECT_EQ(closed_, 1);
}

TEST_F(BonusRoomTest, AVideoPaysOnlyWithItsRewardOrAfterTwentySecondsAndNoVideoSaysSo) {
  struct Case {
    const char* name;
    bool ready;
    std::int32_t result;
    double seconds;
    int hammers;
  };
  // The first two cases differ only in viewing time, which decides when no reward was reported.
  // The third is short but rewarded, so it pays too.
  for (const Case& c : {Case{"closed after 25 s without a reward", true, platform::ChannelAdResult::Failed, 25.0, 3},
                        Case{"closed after 10 s without a reward", true, platform::ChannelAdResult::Failed, 10.0, 0},
                        Case{"rewarded after 5 s", true, platform::ChannelAdResult::Success, 5.0, 3},
                        Case{"no video ready", false, platform::ChannelAdResult::Success, 1.0, 0}}) {
    SCOPED_TRACE(c.name);
    Open();
    SmashClosed(3);
    ASSERT_EQ(Room()->CurrentSmashAmount(), 0);
    if (c.ready) {
      WatchVideo(c.result, c.seconds);
    } else {
      // Has to be switched off explicitly, because the earlier cases left videos ready.
      Ads().SetDefaultReady(false);
      Tap(Parts()._hammerGetMoreWithAdButton);
      const engine::Text* info =
          ControllerManager::Instance()->InformationTextController->GetSceneReferences()._informationText.Get();
      ASSERT_NE(info, nullptr);
      EXPECT_TRUE(info->GetGameObject()->ActiveInHierarchy());
      EXPECT_EQ(info->GetText(), AdvertisementController::kNoFillText);
      World().StepSeconds(1.0);
    }
    EXPECT_EQ(Room()->CurrentSmashAmount(), c.hammers);
    // Leave for the next case.
    World().StepSeconds(3.0);
    // A visit without a refill is left through its button. After a refill that button is hidden,
    // so the room is closed directly.
    if (Shown(Parts()._hammerNoThanksButton)) Tap(Parts()._hammerNoThanksButton);
    if (Room()->GetGameObject()->ActiveSelf()) Room()->HideBonusUI();
  }
}

TEST_F(BonusRoomTest, ABonusFliesIntoTheNextSlotWhileTheBarIsFrozen) {
  BonusBarUI* bar = level_->GetBonusBar();
  ASSERT_NE(bar, nullptr);
  World().Step(2);
  // The slots are read only once the bar has prepared itself, which the two steps above allow for.
  ASSERT_TRUE(bar->IsPrepared());
  const auto& slots = bar->References();
  User()->SetCollectedBonusCount(1);
  // The bar follows the stored count on the next step, so one bonus fills slot 0 and slot 1 is
  // next.
  World().Step();
  EXPECT_TRUE(Shown(slots._hammerImageList[0]));
  EXPECT_FALSE(Shown(slots._hammerImageList[1]));
  EXPECT_EQ(slots._hammerBorderImageList[1]->GetColor(), BonusBarUI::_hammerUncollectedColor);
  // What the run does for a bonus.
  bar->SetBonusBarFreezeStatus(true);
  bar->CollectBonus();
  User()->AddCollectedBonusCount(1);
  EXPECT_TRUE(Shown(slots._bonusCollectItemParent));
  // At 0.5 s the hammer is still on its way. The count is already 2, but the frozen bar must not
  // show it yet.
  World().StepSeconds(0.5);
  EXPECT_FALSE(Shown(slots._hammerImageList[1])) << "the bar waits for the hammer";
  World().StepSeconds(0.7);
  EXPECT_FALSE(bar->IsFrozen());
  EXPECT_FALSE(Shown(slots._bonusCollectItemParent));
  EXPECT_TRUE(Shown(slots._hammerImageList[1]));
  EXPECT_EQ(slots._hammerBorderImageList[1]->GetColor(), BonusBarUI::_hammerCollectedColor);
  // A fourth bonus has no slot: only the freeze is lifted.
  User()->SetCollectedBonusCount(3);
  bar->SetBonusBarFreezeStatus(true);
  bar->CollectBonus();
  // Checked without another step, so the freeze has to be lifted inside CollectBonus itself.
  EXPECT_FALSE(bar->IsFrozen());
  EXPECT_FALSE(Shown(slots._bonusCollectItemParent));
}

TEST_F(BonusRoomTest, AFinishedRunOpensTheRoomAndLeavingItLaysOutTheNextCourse) {
  // Gold and course are noted before the run, since both are compared with their values after it.
  const std::int32_t gold = User()->GetGold();
  const std::int32_t firstCourse = level_->CurrentCourse()->id;
  testing_support::CrowdRunPlayer player(World(), *level_);
  const auto result = player.PlayRun();
  ASSERT_TRUE(result.finished) << testing_support::CrowdRunPlayer::Line(1, result);
  EXPECT_TRUE(result.room);
  // The whole gain has to equal what the chests paid, so gold from another source would fail here.
  EXPECT_EQ(User()->GetGold(), gold + result.bonusGold);
  EXPECT_GT(result.bonusGold, 0);
  EXPECT_EQ(User()->GetCollectedBonusCount(), 0);
  EXPECT_FALSE(Room()->GetGameObject()->ActiveSelf());
  // Leaving the room has to bring the level back to waiting, with another course laid out.
  EXPECT_EQ(level_->GetState(), CrowdRunLevelController::State::Waiting);
  EXPECT_NE(level_->CurrentCourse()->id, firstCourse);
}

}  // namespace
}  // namespace orvane
