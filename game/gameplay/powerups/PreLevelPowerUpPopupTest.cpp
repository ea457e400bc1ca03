/*
 * Plays the pre-level popup through a simulated menu and checks what is shown, what the profile
 * stores and which popup or scene follows. Most cases set up the profile, open the popup from the
 * menu's play button, step the world so components can start, then tap and look again. Two cases
 * queue or show the popup directly, to supply their own callbacks. Closing and reopening take
 * several frames and make a new popup object, so the tests wait on a condition with a frame limit
 * and look up the popup and its items afresh.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ConfigController.h"
#include "game/core/SceneLoadingController.h"
#include "game/gameplay/powerups/BuyPowerUpPopup.h"
#include "game/gameplay/powerups/BuyPowerUpPopupArgs.h"
#include "game/gameplay/powerups/PowerUpController.h"
#include "game/gameplay/powerups/PreLevelPowerUpItemUI.h"
#include "game/gameplay/powerups/PreLevelPowerUpPopup.h"
#include "game/gameplay/powerups/PreLevelPowerUpPopupPrefabs.h"
#include "game/gameplay/rush/CrownRushInfoPopup.h"
#include "game/menu/MenuTestSupport.h"

using namespace orvane;
using testing_support::Find;
using testing_support::MenuGame;

namespace {

// Holds the menu game and the lookups shared by the cases. The helpers read the profile and the
// live object tree, so their answers hold only for the moment of the call.
class PreLevelPopup : public ::testing::Test {
 protected:
  // Opens the popup through the menu's play button at `level`.
  PreLevelPowerUpPopup* Open(int level) {
    // Set before the tap, because the popup's title, the locks and the tutorial hand all depend on
    // the level at opening.
    game.User().SetUserLevel(level);
    game.Tap(Find<engine::Button>(testing_support::kPlayButton));
    game.world.Step(2);  // the popup and its buttons start
    return game.ActivePopup<PreLevelPowerUpPopup>();
  }
  // Searches by boost type, so the order of the buttons in the layout does not matter. Gives null
  // when the popup has no button for that type.
  static PreLevelPowerUpItemUI* Item(PreLevelPowerUpPopup* popup, PowerUpTypes type) {
    for (auto* item : popup->GetGameObject()->GetComponentsInChildren<PreLevelPowerUpItemUI>()) {
      if (item->GetSceneReferences()._powerUpType == type) return item;
    }
    return nullptr;
  }
  // Gives -1 for a boost with no entry in the profile, which keeps it apart from an entry whose
  // stock is 0.
  int Stock(PowerUpTypes type) {
    for (const PowerUpDTO& entry : game.User().GetPowerUpList()) {
      if (entry.powerUpType == type) return entry.powerUpAmount;
    }
    return -1;
  }
  bool Chosen(PowerUpTypes type) {
    const auto& choice = game.User().GetLastSelectedPreLevelPowerUps();
    return std::find(choice.begin(), choice.end(), type) != choice.end();
  }
  // Popup pointers and references taken before this call must not be used after it. A failed
  // ASSERT leaves only this helper, not the test that called it.
  void CloseAndWait(PreLevelPowerUpPopup* popup) {
    popup->OnCloseButtonClicked();
    ASSERT_TRUE(game.StepUntilNoPopup());
  }
  // Read from the configuration, so the tutorial case follows the unlock level if it is changed
  // there.
  int MagnetLevel() {
    return game.Registry()
        .PowerUpController->GetAppropriatePowerUpConfigFromType(PowerUpTypes::Magnet)
        ->PowerUpRequiredLevelToOpen;
  }

  // GoogleTest builds a new fixture for each case, so each one begins with its own menu game.
  MenuGame game;
};

// Opens twice at the same level with only the event's status changed in between, so the difference
// in variant comes from that status alone.
TEST_F(PreLevelPopup, FromTheMenuItShowsTheLevelTheCloseButtonAndTheLifeItCosts) {
  PreLevelPowerUpPopup* popup = Open(12);
  ASSERT_NE(popup, nullptr);
  const auto& refs = popup->GetSceneReferences();
  EXPECT_EQ(refs._titleText->GetText(), "关卡12");
  EXPECT_TRUE(refs._closeButton->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(refs._lifeParent->ActiveSelf());
  EXPECT_FALSE(refs._energyParent->ActiveSelf());
  EXPECT_NE(refs._crownRushParentTransform.Get(), nullptr) << "UFO Rush is on from level 5: its variant";
  // Counted before the second opening, which would add a line of its own.
  EXPECT_EQ(game.SupportLinesContaining("ShowPreLevelPowerUpPopup"), 1);
  CloseAndWait(popup);

  game.Registry().ConfigController->UfoRushABStatus = 0;
  popup = Open(12);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetSceneReferences()._crownRushParentTransform.Get(), nullptr) << "UFO Rush is off: the plain popup";
}

// Level 1 has to lie below the unlock level of both boosts. The expected label is built from the
// configured level, not from a fixed number.
TEST_F(PreLevelPopup, BelowTheirLevelTheBoostsAreLocked) {
  PreLevelPowerUpPopup* popup = Open(1);
  ASSERT_NE(popup, nullptr);
  for (PowerUpTypes type : {PowerUpTypes::Magnet, PowerUpTypes::ExtraTime}) {
    SCOPED_TRACE(ToString(type));
    PreLevelPowerUpItemUI* item = Item(popup, type);
    ASSERT_NE(item, nullptr);
    const auto& refs = item->GetSceneReferences();
    const int unlock =
        game.Registry().PowerUpController->GetAppropriatePowerUpConfigFromType(type)->PowerUpRequiredLevelToOpen;
    EXPECT_FALSE(item->IsPowerUpUnlocked());
    EXPECT_TRUE(refs._lockImage->ActiveSelf());
    EXPECT_EQ(refs._requiredLevelText->GetText(), "关卡" + std::to_string(unlock));
    EXPECT_TRUE(refs._requiredLevelText->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(refs._button->GetInteractable());
    EXPECT_EQ(refs._powerUpIcon->GetColor(), PreLevelPowerUpItemUI::kPowerUpDisabledColor);
    EXPECT_FALSE(refs._amountBadge->ActiveSelf());
    // A tap on a locked boost does nothing.
    game.Tap(refs._button.Get());
    EXPECT_FALSE(Chosen(type));
  }
}

// Follows one choice through select, close, reopen, deselect and play. The profile is checked
// along with the button, since the button's own flag is lost with the popup.
TEST_F(PreLevelPopup, AChosenBoostStaysChosenAcrossOpeningsAndThePlayButtonKeepsTheChoice) {
  PreLevelPowerUpPopup* popup = Open(20);
  ASSERT_NE(popup, nullptr);
  PreLevelPowerUpItemUI* magnet = Item(popup, PowerUpTypes::Magnet);
  const auto& refs = magnet->GetSceneReferences();
  EXPECT_TRUE(magnet->IsPowerUpUnlocked());
  EXPECT_EQ(refs._amountText->GetText(), "3") << "a boost the player never had starts with 3";
  EXPECT_EQ(Stock(PowerUpTypes::Magnet), 3);
  EXPECT_TRUE(refs._button->GetInteractable());
  EXPECT_EQ(refs._powerUpIcon->GetColor(), PreLevelPowerUpItemUI::kPowerUpEnabledColor);
  EXPECT_EQ(refs._powerUpIcon->GetSprite(), "MagnetIcon");
  game.world.StepSeconds(0.3);
  game.Tap(refs._button.Get());
  EXPECT_TRUE(magnet->IsPowerUpSelected());
  EXPECT_TRUE(refs._selectionMark->ActiveSelf());
  // The mark takes the badge's place once the boost is chosen.
  EXPECT_FALSE(refs._amountBadge->ActiveSelf());
  EXPECT_TRUE(Chosen(PowerUpTypes::Magnet)) << "stored at once";
  CloseAndWait(popup);

  popup = Open(20);
  ASSERT_NE(popup, nullptr);
  // Looked up again: the earlier item and its references belonged to the popup that has closed.
  EXPECT_TRUE(Item(popup, PowerUpTypes::Magnet)->IsPowerUpSelected());
  EXPECT_FALSE(Item(popup, PowerUpTypes::ExtraTime)->IsPowerUpSelected());
  game.world.StepSeconds(0.3);
  // Tapped again: no longer chosen.
  game.Tap(Item(popup, PowerUpTypes::Magnet)->GetSceneReferences()._button.Get());
  EXPECT_FALSE(Chosen(PowerUpTypes::Magnet));
  game.Tap(Item(popup, PowerUpTypes::ExtraTime)->GetSceneReferences()._button.Get());
  game.Tap(popup->GetSceneReferences()._playButton.Get());
  // Comparing the whole list shows three things at once: the second tap removed Magnet, ExtraTime
  // is stored just once, and play left the choice as it was.
  EXPECT_EQ(game.User().GetLastSelectedPreLevelPowerUps(), std::vector<PowerUpTypes>{PowerUpTypes::ExtraTime});
  // The scene change shows that the play callback supplied by the menu ran. It gets up to 600
  // steps, as loading is spread over frames.
  ASSERT_TRUE(game.world.StepUntil([] { return engine::SceneManager::GetActiveScene().name == "GameplayScene"; }, 600));
}

// The level equals Magnet's unlock level, the single level at which its hand appears. ExtraTime
// must unlock at another level for the check on its item to hold.
TEST_F(PreLevelPopup, AtExactlyTheUnlockLevelAHandPulsesUntilTheBoostIsChosen) {
  const int level = MagnetLevel();
  PreLevelPowerUpPopup* popup = Open(level);
  ASSERT_NE(popup, nullptr);
  PreLevelPowerUpItemUI* magnet = Item(popup, PowerUpTypes::Magnet);
  const auto& hand = magnet->GetSceneReferences()._tutorialHand;
  EXPECT_TRUE(magnet->IsShowTutorial());
  EXPECT_TRUE(hand->GetGameObject()->ActiveSelf());
  // Starts from the resting scale and keeps the largest value seen, because one sample could fall
  // anywhere in the pulse. The tolerance of 0.02 allows for a peak that lies between two frames.
  float peak = 1.0f;
  for (int frame = 0; frame < 30; ++frame) {
    game.world.Step();
    peak = std::max(peak, hand->GetLocalScale().x);
  }
  EXPECT_NEAR(peak, 1.5f, 0.02f) << "to 1.5 in 0.32 s and back";
  EXPECT_TRUE(magnet->IsTutorialPulsing());
  EXPECT_FALSE(Item(popup, PowerUpTypes::ExtraTime)->IsShowTutorial());
  game.Tap(magnet->GetSceneReferences()._button.Get());
  EXPECT_FALSE(magnet->IsTutorialPulsing());
  EXPECT_FALSE(hand->GetGameObject()->ActiveSelf());
  // The tap can land in mid-pulse, so this checks that stopping puts the hand back to its normal
  // scale and does not leave it enlarged.
  EXPECT_EQ(hand->GetLocalScale(), engine::Vec3(1.0f));
}

// Stores a choice that the stock no longer covers, then opens the popup and expects the item to
// correct the profile without a tap.
TEST_F(PreLevelPopup, AChosenBoostWithAnEmptyStockIsDroppedAndShowsPlus) {
  game.User().SetUserLevel(20);
  // Called for its effect on the profile, not its result: the boost gets its entry with the
  // starting stock of 3, so taking 3 away leaves 0.
  game.Registry().PowerUpController->GetAppropriatePowerUpDataFromType(PowerUpTypes::ExtraTime);
  game.User().DecreasePowerUpAmount(PowerUpTypes::ExtraTime, 3);
  // Both boosts are chosen although only Magnet has stock, so the later check shows that one is
  // removed and the other kept.
  game.User().SetLastSelectedPreLevelPowerUps({PowerUpTypes::ExtraTime, PowerUpTypes::Magnet});
  PreLevelPowerUpPopup* popup = Open(20);
  ASSERT_NE(popup, nullptr);
  PreLevelPowerUpItemUI* extraTime = Item(popup, PowerUpTypes::ExtraTime);
  EXPECT_FALSE(extraTime->IsPowerUpSelected());
  EXPECT_EQ(extraTime->GetSceneReferences()._amountText->GetText(), "+");
  EXPECT_TRUE(extraTime->GetSceneReferences()._amountBadge->ActiveSelf());
  EXPECT_EQ(game.User().GetLastSelectedPreLevelPowerUps(), std::vector<PowerUpTypes>{PowerUpTypes::Magnet});
}

// Goes the full way round: pre-level popup, buy popup, a new pre-level popup, then play. The last
// step matters because the menu's callback has to survive two closings.
TEST_F(PreLevelPopup, ABoostWithoutStockLeadsToTheBuyPopupAndThisPopupComesBackWithItsArguments) {
  game.User().SetUserLevel(20);
  game.Registry().PowerUpController->GetAppropriatePowerUpDataFromType(PowerUpTypes::Magnet);
  game.User().DecreasePowerUpAmount(PowerUpTypes::Magnet, 3);
  PreLevelPowerUpPopup* popup = Open(20);
  ASSERT_NE(popup, nullptr);
  game.world.StepSeconds(0.3);
  // A Ref turns false once its object is destroyed, which a plain pointer could not tell.
  engine::Ref<PreLevelPowerUpPopup> first(popup);
  game.Tap(Item(popup, PowerUpTypes::Magnet)->GetSceneReferences()._button.Get());
  ASSERT_TRUE(game.world.StepUntil([&] { return game.ActivePopup<BuyPowerUpPopup>() != nullptr; }, 60));
  BuyPowerUpPopup* buy = game.ActivePopup<BuyPowerUpPopup>();
  EXPECT_EQ(buy->GetCurrentPowerUpType(), PowerUpTypes::Magnet);
  EXPECT_EQ(buy->GetShowBuyPowerUpLocation(), ShowBuyPowerUpLocations::MainMenu);
  // Closed without buying: the pre-level popup comes back.
  game.world.StepSeconds(0.3);
  game.Tap(buy->GetSceneReferences()._closeButton.Get());
  // Waiting for the first popup to be gone as well makes sure the one found is the reopened one.
  ASSERT_TRUE(game.world.StepUntil([&] { return !first && game.ActivePopup<PreLevelPowerUpPopup>() != nullptr; }, 120));
  PreLevelPowerUpPopup* again = game.ActivePopup<PreLevelPowerUpPopup>();
  EXPECT_EQ(again->Level(), 20);
  EXPECT_EQ(again->Location(), ShowPreLevelPowerUpLocations::MainMenu);
  game.world.Step(2);
  EXPECT_TRUE(again->GetSceneReferences()._closeButton->GetGameObject()->ActiveSelf());
  // One line from the menu's opening and one from the reopening.
  EXPECT_EQ(game.SupportLinesContaining("ShowPreLevelPowerUpPopup"), 2);
  // Its play button is the one the menu gave.
  game.world.StepSeconds(0.3);
  game.Tap(again->GetSceneReferences()._playButton.Get());
  ASSERT_TRUE(game.world.StepUntil([] { return engine::SceneManager::GetActiveScene().name == "GameplayScene"; }, 600));
}

// Supplies its own record to count plays, and picks the variant with the tier panel by name, so
// the result does not depend on the menu's choice.
TEST_F(PreLevelPopup, TheUfoRushPanelShowsTheTierAndItsInfoDetourComesBack) {
  game.User().SetCrownRushTier(CrownRushTiers::Tier2);
  int played = 0;
  auto args = std::make_shared<PreLevelPowerUpPopupArgs>(
      30, true, ShowPreLevelPowerUpLocations::MainMenu, [&] { ++played; }, nullptr, nullptr);
  args->PopupPrefab = std::string(PreLevelPowerUpPopupPrefabs::kCrownRush);
  // Queued directly and not through ShowPreLevelPowerUpPopup, so this opening adds no support
  // line. The wait for a count of 1 further down therefore means the reopening.
  game.Popups().AddPopupToQueue(args);
  game.world.Step(2);
  PreLevelPowerUpPopup* popup = game.ActivePopup<PreLevelPowerUpPopup>();
  ASSERT_NE(popup, nullptr);
  const auto& refs = popup->GetSceneReferences();
  ASSERT_NE(refs._crownRushParentTransform.Get(), nullptr);
  EXPECT_EQ(refs._crownRushTierText->GetText(), "2/3");
  EXPECT_NEAR(refs._crownRushFillImage->GetFillAmount(), 2.0f / 3.0f, 1e-6f);
  // Also checks that the images of the other tiers are off, index 0 included.
  for (std::size_t t = 0; t < refs._crownRushTierImages.size(); ++t) {
    EXPECT_EQ(refs._crownRushTierImages[t]->ActiveSelf(), t == 2) << t;
  }
  game.world.StepSeconds(0.3);
  popup->OnCrownRushInfoButtonClicked();
  ASSERT_TRUE(game.world.StepUntil([&] { return game.ActivePopup<CrownRushInfoPopup>() != nullptr; }, 60));
  CrownRushInfoPopup* info = game.ActivePopup<CrownRushInfoPopup>();
  // The level is handed on to the info popup, and must still be 30 when the pre-level popup
  // returns.
  EXPECT_EQ(info->GetLevel(), 30);
  game.world.StepSeconds(0.3);
  game.Tap(info->GetSceneReferences()._closeButton.Get());
  ASSERT_TRUE(game.world.StepUntil([&] { return game.SupportLinesContaining("ShowPreLevelPowerUpPopup") == 1; }, 120));
  game.world.Step(2);
  PreLevelPowerUpPopup* again = game.ActivePopup<PreLevelPowerUpPopup>();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Level(), 30);
  game.world.StepSeconds(0.3);
  again->OnPlayButtonClicked();
  // The counter is captured by reference and the reopened popup holds a copy of the callback, so 1
  // means the callback came through the detour and ran once.
  EXPECT_EQ(played, 1);
}

// Tries the back key and a direct close call before play, the one way out that should work here.
TEST_F(PreLevelPopup, OpenedInALevelItHasNoCloseButtonAndTheBackKeyDoesNothing) {
  bool closed = false;
  // The play callback is null, so the tap on play at the end also covers closing with nothing to
  // run.
  game.Popups().ShowPreLevelPowerUpPopup(std::make_shared<PreLevelPowerUpPopupArgs>(
      8, false, ShowPreLevelPowerUpLocations::InGame, nullptr, nullptr, [&] { closed = true; }));
  game.world.Step(2);
  PreLevelPowerUpPopup* popup = game.ActivePopup<PreLevelPowerUpPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->GetSceneReferences()._closeButton->GetGameObject()->ActiveSelf());
  game.world.StepSeconds(0.3);
  engine::Input::PressBack();
  game.world.StepSeconds(0.5);
  // Compares the pointer, so a popup that closed and came back as a new object would not pass.
  EXPECT_EQ(game.ActivePopup<PreLevelPowerUpPopup>(), popup);
  popup->OnCloseButtonClicked();
  game.world.StepSeconds(0.5);
  EXPECT_EQ(game.ActivePopup<PreLevelPowerUpPopup>(), popup);
  // Checked before play is tapped; otherwise a callback run by the ignored close attempts could
  // not be told from the one play causes.
  EXPECT_FALSE(closed);
  // Play closes it, with the caller's close callback.
  game.Tap(popup->GetSceneReferences()._playButton.Get());
  ASSERT_TRUE(game.StepUntilNoPopup());
  EXPECT_TRUE(closed);
}

}  // namespace
