/*
 * Runs the main menu scene: Start copies the shared services out of ControllerManager, lays out
 * the bars and buttons, picks an automatic popup, and then subscribes to service events. After
 * that, control comes in through event handlers and button clicks, which mostly pass the work on
 * to a service or popup and rearrange the side bars when offers or team events change. Payouts of
 * gold and lives follow a freeze-then-collect order on the menu bars. Gold help also keeps a count
 * in Preferences until the backend confirms the claim. Two flags record whether the one-time token
 * and sync handlers are still subscribed, and OnDestroy removes the handlers that remain.
 */
#include "game/menu/MenuSceneController.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AudioController.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/MessagePopupArgs.h"
#include "game/core/NotificationController.h"
#include "game/core/PopupController.h"
#include "game/core/SceneLoadingController.h"
#include "game/core/SessionDataController.h"
#include "game/core/SupportLogController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"
#include "game/core/VexoCoroutineController.h"
#include "game/gameplay/powerups/PowerUpCollectItemCollector.h"
#include "game/menu/GoldBarUI.h"
#include "game/menu/LifeBarUI.h"
#include "game/menu/LifePopupArgs.h"
#include "game/menu/MenuPopupChoice.h"
#include "game/menu/MenuUI.h"
#include "game/menu/PlayButtonAnimator.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/monetisation/InAppOfferController.h"
#include "game/monetisation/IncrementalOfferController.h"
#include "game/monetisation/PurchaseController.h"
#include "game/monetisation/SDKManager.h"
#include "game/monetisation/HolidayOfferController.h"
#include "game/profile/GooglePlayGamesController.h"
#include "game/profile/NetworkController.h"
#include "game/profile/ReturnCodes.h"
#include "game/profile/SyncController.h"
#include "game/profile/UserController.h"
#include "game/rankings/ReferralController.h"
#include "game/rankings/TournamentController.h"
#include "game/rewards/DailyRewardController.h"
#include "game/rewards/LifeController.h"
#include "game/rewards/PiggyBankController.h"
#include "game/rewards/WheelOfFortuneController.h"
#include "game/teams/GoldHelpPopupArgs.h"
#include "game/teams/GuildController.h"
#include "game/teams/GuildStarChestController.h"
#include "game/teams/GuildTournamentController.h"
#include "platform/device/SystemActions.h"

namespace orvane {
namespace {
// Shown by OnPlayButtonClicked instead of opening gameplay once the user has completed all levels.
// The text is not ASCII, so the file's encoding must survive editing.
constexpr char kNewLevelsMessage[] = "新关卡正在制作中!";
// The two quest positions mirror each other around x = 0 at the same height, so moving one means
// moving the other to keep the menu symmetrical.
constexpr engine::Vec2 kReachLevelQuestPosition{83.0f, -88.0f};
constexpr engine::Vec2 kDestroyBricksQuestPosition{-83.0f, -88.0f};
constexpr engine::Vec2 kLevelProgressContainerPosition{0.0f, 42.5f};
constexpr engine::Vec2 kPlayButtonPosition{0.0f, -127.5f};
constexpr float kLevelProgressContainerScale = 1.13f;
// The three sizes share the width 76 and differ in height: 72 by default, 46.4 beside the piggy
// bank bar and 69.2 beside a team event bar. ArrangeRightSideBars picks between them.
constexpr engine::Vec2 kRemoveAdsSize{76.0f, 72.0f};
constexpr engine::Vec2 kRemoveAdsSizeWithPiggyBank{76.0f, 46.4f};
constexpr engine::Vec2 kRemoveAdsSizeWithGuildEvent{76.0f, 69.2f};
// Seconds between the first successful sync and the automatic Google Play Games check in
// OnSyncSuccess.
constexpr float kPlayGamesConnectDelay = 2.0f;
// Seconds to wait after a team event finishes before the next active event is asked for.
constexpr float kGuildEventRequestDelay = 4.0f;

// An empty reference is skipped, so a scene without that object still gets the rest of its layout.
void SetActive(const engine::Ref<engine::GameObject>& ref, bool active) {
  if (engine::GameObject* go = ref.Get()) go->SetActive(active);
}

// A side bar shows only while it can be tapped: its feature is available and the bar is a button
// that opens it. A bar without a button (its feature's screen is not in this build) stays hidden,
// so no icon on the menu is dead to a tap.
void ShowSideBar(const engine::Ref<engine::GameObject>& ref, bool available) {
  engine::GameObject* go = ref.Get();
  if (go == nullptr) return;
  // Both conditions are read at the moment of the call. A button made interactable later does not
  // bring its bar back until the side bars are arranged again.
  const engine::Button* button = go->GetComponent<engine::Button>();
  go->SetActive(available && button != nullptr && button->IsInteractable());
}

// Asks for the state in the hierarchy rather than the object's own switch, so a bar under an
// inactive parent counts as not shown. An empty reference counts as not shown too.
bool IsActiveInScene(const engine::Ref<engine::GameObject>& ref) {
  const engine::GameObject* go = ref.Get();
  return go != nullptr && go->ActiveInHierarchy();
}
}  // namespace

// ---- Scene start ------------------------------------------------------------------------------

void MenuSceneController::TakeCollaborators() {
  // Must run before anything else in Start, since the other steps read these members. Without a
  // registry they all keep their previous value, and the methods below test each Get() for null
  // before using a service, so a missing one costs just its own feature.
  ControllerManager* registry = ControllerManager::Instance();
  if (registry == nullptr) return;
  _userController = registry->UserController;
  _syncController = registry->SyncController;
  _audioController = registry->AudioController;
  _popupController = registry->PopupController;
  _configController = registry->ConfigController;
  _sceneLoadingController = registry->SceneLoadingController;
  _notificationController = registry->NotificationController;
  _advertisementController = registry->AdvertisementController;
  _sessionDataController = registry->SessionDataController;
  _lifeController = registry->LifeController;
  _timeController = registry->TimeController;
  _freeGoldController = registry->FreeGoldController;
  _tournamentController = registry->TournamentController;
  _guildController = registry->GuildController;
  _guildStarChestController = registry->GuildStarChestController;
  _guildTournamentController = registry->GuildTournamentController;
  _networkController = registry->NetworkController;
  _purchaseController = registry->PurchaseController;
  _inAppOfferController = registry->InAppOfferController;
  _specialOfferController = registry->SpecialOfferController;
  _incrementalOfferController = registry->IncrementalOfferController;
  _piggyBankController = registry->PiggyBankController;
  _referralController = registry->ReferralController;
  _iosSupportController = registry->IosSupportController;
  _gameCenterController = registry->GameCenterController;
  _googlePlayGamesController = registry->GooglePlayGamesController;
  _dailyRewardController = registry->DailyRewardController;
  _wheelOfFortuneController = registry->WheelOfFortuneController;
  _supportLogController = registry->SupportLogController;
}

// The order matters. Services come first, then the offer types and the daily ad counters are
// settled, and only then does ArrangeMenuScene ask which offers and popups are available. Each
// step is logged before it runs, so the last line written names the step that was under way.
void MenuSceneController::Start() {
  TakeCollaborators();
  if (SupportLogController* log = _supportLogController.Get()) {
    log->Log("Current Game Screen -> Main Menu", typeid(MenuSceneController), SupportLogType::INFO);
  }
  _logController.Log("Menu start: offers");
  if (InAppOfferController* offers = _inAppOfferController.Get()) offers->ArrangeInAppOfferType();
  if (IncrementalOfferController* incremental = _incrementalOfferController.Get()) {
    incremental->ArrangeIncrementalOfferType();
  }
  _logController.Log("Menu start: notifications");
  if (NotificationController* notifications = _notificationController.Get()) {
    notifications->RegisterNotification();
    notifications->StartScheduleNotifications();
  }
  _logController.Log("Menu start: ad day rules");
  if (AdvertisementController* ads = _advertisementController.Get()) {
    ads->ResetRewardedVideoLimitIfNecessary();
    ads->ResetRewardedVideoShowCountPerDayIfNecessary();
    ads->ResetInterstitialShowCountPerDayIfNecessary();
  }
  _logController.Log("Menu start: visit");
  InitializeVariables();
  _logController.Log("Menu start: arrangement");
  ArrangeMenuScene();
  _logController.Log("Menu start: events");
  // Subscribed before the team event request below, so that OnGuildActiveEventReceived is already
  // in place when an answer is raised. It comes after the arrangement, so no handler rearranges a
  // half-built menu.
  RegisterEvents();
  _logController.Log("Menu start: retention");
  SendRetentionEvents();
  _logController.Log("Menu start: team event");
  if (GuildController* guild = _guildController.Get()) guild->RequestActiveGuildEventIfNecessary();
  _logController.Log("Menu start: gold help");
  ShowGoldHelpPopupIfNecessary();
  _logController.Log("Menu start: lost orders");
  SDKManager::GetLostOrders();
}

// Counts this visit in the session and clears the per-visit flags. It runs before
// ArrangeMenuScene, so anything the popup rules read from the session already includes this visit.
void MenuSceneController::InitializeVariables() {
  if (SessionDataController* session = _sessionDataController.Get()) {
    session->MainMenuShowAmount += 1;
    session->ShouldReturnMainMenuForChest = false;
  }
  _isLeaderboardPopupShowing = false;
  _isGuildActiveEventRequestedAfterFinish = false;
}

// The bars are arranged before the popup is chosen, so the menu behind an automatic popup is
// already laid out.
void MenuSceneController::ArrangeMenuScene() {
  ArrangeLevelCountProgress();
  ShowAppropriateBars();
  ShowAppropriatePopup();
  ShowAppropriateButtons();
  if (PlayButtonAnimator* animator = _sceneReferences._playButtonAnimator.Get()) {
    animator->Play(PlayButtonAnimator::kPlayButtonAnimState);
  }
}

// Maps the position within the current hundred levels to a fill between 0.1 and just under 0.92.
// Level 250 gives 250 % 100 = 50, so 50 * 0.82 / 100 + 0.1 = 0.51. Level 99 gives about 0.912, and
// level 100 drops back to 0.1 as a new hundred starts. Levels above kMaxShownLevel get the fill of
// that cap.
float MenuSceneController::LevelProgressFill(std::int32_t level) {
  const std::int32_t n = std::min(level, kMaxShownLevel);
  return static_cast<float>(n % 100) * 0.82f / 100.0f + 0.1f;
}

// The number and the fill both come from the same capped level, so they can't disagree. Without a
// user, both keep what the scene was built with.
void MenuSceneController::ArrangeLevelCountProgress() {
  const UserController* user = _userController.Get();
  if (user == nullptr) return;
  const std::int32_t n = std::min(user->GetUserLevel(), kMaxShownLevel);
  if (engine::Text* text = _sceneReferences._levelCountText.Get()) text->SetText(std::to_string(n));
  if (engine::Image* fill = _sceneReferences._levelCountProgressImage.Get()) fill->SetFillAmount(LevelProgressFill(n));
}

// Puts the fixed parts of the page in place first and then lets the two side bar methods decide
// what is available. Those two are also called alone from event handlers, so anything that can
// change during a visit belongs in them and not here.
void MenuSceneController::ShowAppropriateBars() {
  if (GoldBarUI* gold = _sceneReferences._goldBarUI.Get()) gold->GetGameObject()->SetActive(true);
  if (LifeBarUI* lives = _sceneReferences._lifeBarUI.Get()) lives->GetGameObject()->SetActive(true);
  SetActive(_sceneReferences._reachLevelQuestUI, true);
  SetActive(_sceneReferences._collectStarQuestUI, true);
  auto place = [](const engine::Ref<engine::RectTransform>& ref, engine::Vec2 position) {
    if (engine::RectTransform* rect = ref.Get()) rect->SetAnchoredPosition(position);
  };
  place(_sceneReferences._reachLevelQuestRectTransform, kReachLevelQuestPosition);
  place(_sceneReferences._destroyBricksQuestRectTransform, kDestroyBricksQuestPosition);
  place(_sceneReferences._levelProgressContainer, kLevelProgressContainerPosition);
  place(_sceneReferences._playButton, kPlayButtonPosition);
  if (engine::RectTransform* container = _sceneReferences._levelProgressContainer.Get()) {
    container->SetLocalScale(engine::Vec3(kLevelProgressContainerScale));
  }
  // A starting size only: ArrangeRightSideBars, called below, sets it again according to the bars
  // on that side.
  if (engine::RectTransform* removeAds = _sceneReferences._removeAdsRectTransform.Get()) {
    removeAds->SetSizeDelta(kRemoveAdsSize);
  }
  ArrangeLeftSideBars();
  ArrangeRightSideBars();
}

// Also run again when the user joins a tournament, so it has to work on a menu that is already
// showing.
void MenuSceneController::ArrangeLeftSideBars() {
  if (const InAppOfferController* offers = _inAppOfferController.Get()) {
    ShowSideBar(_sceneReferences._inAppOfferBarUI, offers->IsInAppOfferAvailable(InAppOfferTypes::StarterOffer));
    ShowSideBar(_sceneReferences._inAppOfferRemoveUI, offers->IsInAppOfferAvailable(InAppOfferTypes::RemoveAdsOffer));
  }
  const SpecialOfferController* special = _specialOfferController.Get();
  const IncrementalOfferController* incremental = _incrementalOfferController.Get();
  // The special offer and the incremental offer are not shown together. When both are available
  // the special offer wins and the incremental bar is hidden.
  if (special != nullptr && special->IsSpecialOfferAvailable()) {
    ShowSideBar(_sceneReferences._specialOfferBarUI, true);
    ShowSideBar(_sceneReferences._incrementalOfferBarUI, false);
  } else if (incremental != nullptr && incremental->IsIncrementalOfferAvailable()) {
    ShowSideBar(_sceneReferences._specialOfferBarUI, false);
    ShowSideBar(_sceneReferences._incrementalOfferBarUI, true);
  }
}

// Runs at scene start, when a team event arrives and when one finishes. Each path therefore sets
// both team event bars explicitly, because one may still be showing from an earlier call.
void MenuSceneController::ArrangeRightSideBars() {
  const GuildController* guild = _guildController.Get();
  if (guild == nullptr || !guild->IsGuildUnlocked()) {
    ShowSideBar(_sceneReferences._guildStarChestBarUI, false);
    ShowSideBar(_sceneReferences._guildTournamentBarUI, false);
  } else {
    // There is no default case, so a value added to GuildEventTypes needs its own case here.
    // Without one, both bars would keep the state of the previous arrangement.
    switch (guild->GetCurrentGuildEventType()) {
      case GuildEventTypes::None:
        ShowSideBar(_sceneReferences._guildStarChestBarUI, false);
        ShowSideBar(_sceneReferences._guildTournamentBarUI, false);
        break;
      case GuildEventTypes::GuildStarChest:
        ShowSideBar(_sceneReferences._guildStarChestBarUI, true);
        ShowSideBar(_sceneReferences._guildTournamentBarUI, false);
        break;
      case GuildEventTypes::GuildTournament:
        ShowSideBar(_sceneReferences._guildStarChestBarUI, false);
        ShowSideBar(_sceneReferences._guildTournamentBarUI, true);
        break;
    }
  }
  engine::RectTransform* removeAds = _sceneReferences._removeAdsRectTransform.Get();
  const PiggyBankController* piggyBank = _piggyBankController.Get();
  // The piggy bank takes precedence when sizing the remove-ads object: its smaller height is used
  // even if a team event bar is showing as well, and the early return keeps the code below from
  // overwriting it.
  if (piggyBank != nullptr && piggyBank->IsPiggyBankAvailable()) {
    ShowSideBar(_sceneReferences._piggyBankBarUI, true);
    if (removeAds != nullptr) removeAds->SetSizeDelta(kRemoveAdsSizeWithPiggyBank);
    return;
  }
  ShowSideBar(_sceneReferences._piggyBankBarUI, false);
  // Looks at what is really showing rather than at the event type, because ShowSideBar can leave a
  // bar hidden when it has no interactable button. In that case the default size is kept.
  const bool guildBar =
      IsActiveInScene(_sceneReferences._guildStarChestBarUI) || IsActiveInScene(_sceneReferences._guildTournamentBarUI);
  if (removeAds != nullptr) removeAds->SetSizeDelta(guildBar ? kRemoveAdsSizeWithGuildEvent : kRemoveAdsSize);
}

// Builds a list of rules, each with a name for the log, a condition and an action that shows the
// popup, and hands it to MenuPopupChoice::Choose. The actions use their service without a null
// check, so an action may run only after its own condition has returned true. The lambdas hold raw
// pointers, so the list must not outlive this call.
void MenuSceneController::ShowAppropriatePopup() {
  DailyRewardController* daily = _dailyRewardController.Get();
  WheelOfFortuneController* wheel = _wheelOfFortuneController.Get();
  PiggyBankController* piggyBank = _piggyBankController.Get();
  SpecialOfferController* special = _specialOfferController.Get();
  InAppOfferController* offers = _inAppOfferController.Get();
  ReferralController* referral = _referralController.Get();
  PopupController* popups = _popupController.Get();
  // Makes the same rule for different offer types. The inner lambdas copy the pointer and the
  // type, since the parameter is gone once offerRule returns and a reference to it would dangle.
  auto offerRule = [offers](InAppOfferTypes type) {
    return MenuPopupRule{ToString(type),
                         [offers, type] {
                           return offers != nullptr && !offers->IsInAppOfferFinished(type) &&
                                  offers->ShouldShowInAppOfferPopupAutomatic(type);
                         },
                         [offers, type] { offers->ShowInAppOfferPopupAutomatic(type); }};
  };
  const std::vector<MenuPopupRule> rules = {
      {"DailyReward", [daily] { return daily != nullptr && daily->ShouldShowDailyRewardPopupAutomatic(); },
       [daily] { daily->ShowDailyRewardPopupAutomatic(); }},
      {"WheelOfFortune", [wheel] { return wheel != nullptr && wheel->ShouldShowWheelOfFortunePopupAutomatic(); },
       [wheel] { wheel->ShowWheelOfFortunePopupAutomatic(); }},
      {"PiggyBank", [piggyBank] { return piggyBank != nullptr && piggyBank->ShouldShowPiggyBankPopupAutomatic(); },
       [piggyBank] { piggyBank->ShowPiggyBankPopupAutomatic(); }},
      {"SpecialOffer", [special] { return special != nullptr && special->ShouldShowSpecialOfferPopupAutomatic(); },
       [special] { special->ShowSpecialOfferPopupAutomatic(); }},
      offerRule(InAppOfferTypes::StarterOffer),
      offerRule(InAppOfferTypes::RemoveAdsOffer),
      {"InviteFriends", [referral] { return referral != nullptr && referral->ShouldShowInviteFriendsPopupAutomatic(); },
       [referral] { referral->ShowInAppOfferPopupAutomatic(); }},
      {"IncrementalOffer",
       [offers, popups] {
         return offers != nullptr && popups != nullptr && offers->IsInAppOfferFinished(InAppOfferTypes::StarterOffer);
       },
       [popups] { popups->AutoShowOfferPopup(nullptr); }},
  };
  // A negative result means that no rule was chosen. Otherwise it is an index into rules, which is
  // used here to log the chosen name.
  const int chosen = MenuPopupChoice::Choose(rules);
  _logController.Log(chosen < 0 ? std::string("Automatic popup: none")
                                : "Automatic popup: " + rules[static_cast<std::size_t>(chosen)].name);
}

void MenuSceneController::ShowAppropriateButtons() {
  if (engine::Button* shop = _sceneReferences._shopButton.Get()) shop->GetGameObject()->SetActive(true);
  if (engine::Button* settings = _sceneReferences._settingsButton.Get()) settings->GetGameObject()->SetActive(true);
  // The button shows only for a known user who has not removed ads. With no user service it is
  // hidden, so a purchase is not offered when its status can't be read.
  if (engine::Button* removeAds = _sceneReferences._removeAdsButton.Get()) {
    const UserController* user = _userController.Get();
    removeAds->GetGameObject()->SetActive(user != nullptr && !user->IsAdsRemoved());
  }
}

// Advances the stored retention mark through days 1, 3, 6 and 14, counted from the day of
// registration. The old mark is read once, so a late return walks through each step it missed:
// with mark 0 and a gap of 7 days, the calls set 1, then 3, then 6. With mark 6 and a gap of 10
// nothing is set, and at 14 no condition matches any more. The calls must stay in ascending order,
// so that the highest mark is set last.
void MenuSceneController::SendRetentionEvents() {
  UserController* user = _userController.Get();
  const TimeController* time = _timeController.Get();
  if (user == nullptr || time == nullptr) return;
  const int gap = time->GetPassedDaysUntilNow() - user->GetRegisterDay();
  const int last = user->GetLastRetentionSendDay();
  if (last <= 0 && gap >= 1) user->SetLastRetentionSendDay(1);
  if (last <= 2 && gap >= 3) user->SetLastRetentionSendDay(3);
  if (last <= 5 && gap >= 6) user->SetLastRetentionSendDay(6);
  if (last <= 13 && gap >= 14) user->SetLastRetentionSendDay(14);
}

// Settles an earlier unconfirmed claim first and then offers what is still waiting. The gold is
// paid in OnGoldHelpClaimed, not here, so closing the popup without claiming leaves the count as
// it was.
void MenuSceneController::ShowGoldHelpPopupIfNecessary() {
  UserController* user = _userController.Get();
  PopupController* popups = _popupController.Get();
  if (user == nullptr || popups == nullptr) return;
  // Gold paid out whose claim the backend has not confirmed yet: a merged count still holds it, so
  // it is taken off before the popup could pay it again, and the claim goes out once more.
  const std::int32_t unconfirmed = engine::Preferences::GetInt(kUnconfirmedGoldHelpClaimKey, 0);
  if (unconfirmed > 0) {
    const std::int32_t waiting = user->GetWaitingGoldHelpCount();
    // With 30 waiting and 20 already paid, 10 are left to offer. The floor at 0 covers a waiting
    // count that is smaller than the unconfirmed one.
    if (waiting > 0) user->SetWaitingGoldHelpCount(std::max(0, waiting - unconfirmed));
    SendGoldHelpClaim();
  }
  // Read again because the correction above may have lowered it, possibly to 0, in which case
  // there is nothing to offer.
  const std::int32_t count = user->GetWaitingGoldHelpCount();
  if (count <= 0) return;
  // The popup may call back later, so the lambda holds a reference that is checked at that time
  // rather than a bare this pointer.
  engine::Ref<MenuSceneController> self(this);
  popups->ShowGoldHelpPopup(std::make_shared<GoldHelpPopupArgs>(
      count,
      [self, count] {
        if (MenuSceneController* menu = self.Get()) menu->OnGoldHelpClaimed(count);
      },
      nullptr, nullptr));
}

// Pays the claimed gold in a fixed order: clear the waiting count, save the unconfirmed amount,
// freeze the bar, add the gold, start the fly-in and then send the claim. Saving comes before
// AddGold, so gold is not added without a record of it already stored.
void MenuSceneController::OnGoldHelpClaimed(std::int32_t count) {
  UserController* user = _userController.Get();
  if (user == nullptr) return;
  user->SetWaitingGoldHelpCount(0);
  // Kept until the backend confirms the claim, so a lost claim never pays the same gold twice.
  const std::int64_t unconfirmed =
      std::int64_t{std::max(0, engine::Preferences::GetInt(kUnconfirmedGoldHelpClaimKey, 0))} + std::max(0, count);
  // The new amount is added to any earlier unconfirmed one: 20 still open plus 10 now gives 30.
  // The sum is made in 64 bits and capped at INT32_MAX, as two large 32-bit counts could overflow,
  // and a negative stored or claimed value counts as 0.
  engine::Preferences::SetInt(kUnconfirmedGoldHelpClaimKey,
                              static_cast<int>(std::min<std::int64_t>(unconfirmed, INT32_MAX)));
  engine::Preferences::Save();
  GoldBarUI* gold = _sceneReferences._goldBarUI.Get();
  // Frozen before AddGold, so the freeze is already in place when the balance changes and
  // CollectCoin can bring the amount in.
  if (gold != nullptr) gold->SetGoldBarFreezeStatus(true);
  user->AddGold(count);
  if (gold != nullptr) gold->CollectCoin(count, true, {0.0f, 0.0f}, nullptr);
  SendGoldHelpClaim();
}

// Used both for a fresh claim and to repeat an unconfirmed one at menu start. The callback
// captures nothing, so it can run after this scene is gone.
void MenuSceneController::SendGoldHelpClaim() {
  NetworkController* network = _networkController.Get();
  if (network == nullptr) return;
  network->ClaimWaitingGoldHelpRequest([](const BaseResponseDTO& answer) {
    // On any other return code the key stays stored, and the next menu start takes the amount off
    // the waiting count and sends the claim again.
    if (answer.serverReturnCode != static_cast<std::int32_t>(ReturnCodes::OK)) return;
    engine::Preferences::DeleteKey(kUnconfirmedGoldHelpClaimKey);
    engine::Preferences::Save();
  });
}

// ---- Events -----------------------------------------------------------------------------------

void MenuSceneController::RegisterEvents() {
  // The token and sync handlers remove themselves after their first call, so a flag records
  // whether each is still attached. The other handlers stay attached until the scene is destroyed
  // and need no flag.
  if (UserController* user = _userController.Get()) {
    user->OnTokenReceived.Subscribe(this, &MenuSceneController::OnTokenReceived);
    _tokenSubscribed = true;
  }
  if (SyncController* sync = _syncController.Get()) {
    sync->OnSyncSuccess.Subscribe(this, &MenuSceneController::OnSyncSuccess);
    _syncSubscribed = true;
  }
  if (PurchaseController* purchases = _purchaseController.Get()) {
    purchases->OnPurchaseItemSucceed.Subscribe(this, &MenuSceneController::OnPurchaseItemSucceed);
  }
  if (DailyRewardController* daily = _dailyRewardController.Get()) {
    daily->OnDailyRewardClaimStart.Subscribe(this, &MenuSceneController::OnDailyRewardClaimStart);
    daily->OnDailyRewardClaimSuccess.Subscribe(this, &MenuSceneController::OnDailyRewardClaimSuccess);
  }
  if (WheelOfFortuneController* wheel = _wheelOfFortuneController.Get()) {
    wheel->OnWheelOfFortuneRewardClaimStart.Subscribe(this, &MenuSceneController::OnWheelOfFortuneRewardClaimStart);
    wheel->OnWheelOfFortuneRewardClaimSuccess.Subscribe(this, &MenuSceneController::OnWheelOfFortuneRewardClaimSuccess);
  }
  if (TournamentController* tournament = _tournamentController.Get()) {
    tournament->OnTournamentJoin.Subscribe(this, &MenuSceneController::OnTournamentJoin);
  }
  if (GuildController* guild = _guildController.Get()) {
    guild->OnGuildActiveEventReceived.Subscribe(this, &MenuSceneController::OnGuildActiveEventReceived);
  }
  if (GuildStarChestController* chest = _guildStarChestController.Get()) {
    chest->OnGuildStarChestFinish.Subscribe(this, &MenuSceneController::OnGuildStarChestFinish);
  }
  if (GuildTournamentController* tournament = _guildTournamentController.Get()) {
    tournament->OnGuildTournamentFinish.Subscribe(this, &MenuSceneController::OnGuildTournamentFinish);
  }
}

// Mirrors RegisterEvents: a subscription added there needs its counterpart here, or the
// longer-lived service would keep calling a destroyed controller. The two flags skip handlers that
// have already removed themselves.
void MenuSceneController::UnregisterEvents() {
  if (UserController* user = _userController.Get(); user != nullptr && _tokenSubscribed) {
    user->OnTokenReceived.Unsubscribe(this, &MenuSceneController::OnTokenReceived);
  }
  if (SyncController* sync = _syncController.Get(); sync != nullptr && _syncSubscribed) {
    sync->OnSyncSuccess.Unsubscribe(this, &MenuSceneController::OnSyncSuccess);
  }
  _tokenSubscribed = _syncSubscribed = false;
  if (PurchaseController* purchases = _purchaseController.Get()) {
    purchases->OnPurchaseItemSucceed.Unsubscribe(this, &MenuSceneController::OnPurchaseItemSucceed);
  }
  if (DailyRewardController* daily = _dailyRewardController.Get()) {
    daily->OnDailyRewardClaimStart.Unsubscribe(this, &MenuSceneController::OnDailyRewardClaimStart);
    daily->OnDailyRewardClaimSuccess.Unsubscribe(this, &MenuSceneController::OnDailyRewardClaimSuccess);
  }
  if (WheelOfFortuneController* wheel = _wheelOfFortuneController.Get()) {
    wheel->OnWheelOfFortuneRewardClaimStart.Unsubscribe(this, &MenuSceneController::OnWheelOfFortuneRewardClaimStart);
    wheel->OnWheelOfFortuneRewardClaimSuccess.Unsubscribe(this,
                                                          &MenuSceneController::OnWheelOfFortuneRewardClaimSuccess);
  }
  if (TournamentController* tournament = _tournamentController.Get()) {
    tournament->OnTournamentJoin.Unsubscribe(this, &MenuSceneController::OnTournamentJoin);
  }
  if (GuildController* guild = _guildController.Get()) {
    guild->OnGuildActiveEventReceived.Unsubscribe(this, &MenuSceneController::OnGuildActiveEventReceived);
  }
  if (GuildStarChestController* chest = _guildStarChestController.Get()) {
    chest->OnGuildStarChestFinish.Unsubscribe(this, &MenuSceneController::OnGuildStarChestFinish);
  }
  if (GuildTournamentController* tournament = _guildTournamentController.Get()) {
    tournament->OnGuildTournamentFinish.Unsubscribe(this, &MenuSceneController::OnGuildTournamentFinish);
  }
}

void MenuSceneController::OnDestroy() { UnregisterEvents(); }

// Handles the first token only, then detaches. It repeats the team event request made in Start,
// which may have run before the user had a token.
void MenuSceneController::OnTokenReceived() {
  if (UserController* user = _userController.Get()) {
    user->OnTokenReceived.Unsubscribe(this, &MenuSceneController::OnTokenReceived);
  }
  _tokenSubscribed = false;
  if (GuildController* guild = _guildController.Get()) guild->RequestActiveGuildEventIfNecessary();
}

// Handles the first successful sync only, then detaches, so later syncs during the same visit
// don't schedule another connection attempt.
void MenuSceneController::OnSyncSuccess() {
  if (SyncController* sync = _syncController.Get())
    sync->OnSyncSuccess.Unsubscribe(this, &MenuSceneController::OnSyncSuccess);
  _syncSubscribed = false;
  // The delayed step uses only long-lived services, so it may run after this scene is gone.
  engine::Ref<GooglePlayGamesController> playGames = _googlePlayGamesController;
  // Copied so that the lambda owns its logger and doesn't reach into this controller through this.
  VexoLogController log = _logController;
  VexoCoroutineController::DoAfterGivenTime(kPlayGamesConnectDelay, [playGames, log] {
    GooglePlayGamesController* service = playGames.Get();
    // Checked after the delay and not before it, so the decision uses the state at the time of
    // connecting.
    if (service == nullptr || !service->ShouldConnectToGooglePlayGamesAutomatic()) return;
    service->ConnectToGooglePlayGamesAutomatic([log](bool status) {
      log.Log(VexoLogLevels::Log, std::string("Connect To Google Play Games Automatic Completed. Status -> ") +
                                      (status ? "True" : "False"));
    });
  });
}

// The unnamed parameters are unused but have to stay, because the signature must match the event
// it is subscribed to. Purchases other than RemoveAds change nothing here.
void MenuSceneController::OnPurchaseItemSucceed(ProductTypes productType, const std::string&, const std::string&,
                                                const std::string&, const std::string&, double, float, bool) {
  if (productType != ProductTypes::RemoveAds) return;
  if (engine::RectTransform* removeAds = _sceneReferences._removeAdsRectTransform.Get()) {
    removeAds->GetGameObject()->SetActive(false);
  }
}

// The reward isn't known yet at this point, so the gold bar is frozen whatever the reward turns
// out to be. OnDailyRewardClaimSuccess is the other half.
void MenuSceneController::OnDailyRewardClaimStart() {
  if (GoldBarUI* gold = _sceneReferences._goldBarUI.Get()) gold->SetGoldBarFreezeStatus(true);
}

void MenuSceneController::OnDailyRewardClaimSuccess(const DailyReward* reward) {
  GoldBarUI* gold = _sceneReferences._goldBarUI.Get();
  // A null reward means there is nothing to collect, so the freeze made at the start of the claim
  // has to be undone here, or the bar would stay frozen.
  if (reward == nullptr) {
    if (gold != nullptr) gold->SetGoldBarFreezeStatus(false);
    return;
  }
  const ConfigController* config = _configController.Get();
  // Power-ups are sent flying to the play button only when this setting is 1. The gold below is
  // collected either way.
  if (config != nullptr && config->CollectPowerUpABStatus == 1) {
    if (MenuUI* pager = _sceneReferences._menuUI.Get()) pager->DisableAllCollectItemParents();
    if (PowerUpCollectItemCollector* target = _sceneReferences._mainMenuPlayButtonUI.Get()) {
      target->CollectPowerUpList(reward->PowerUpRewardList);
    }
  }
  // Called even for an amount of 0, unlike the wheel's handler, because the start handler froze
  // the bar without knowing the amount.
  if (gold != nullptr) gold->CollectCoin(reward->GoldRewardAmount, true, {0.0f, 0.0f}, nullptr);
}

// Here the reward is known up front, so only the bars it will change are frozen. Its two
// conditions must match those in the success handler, so that each frozen bar gets its collect
// call.
void MenuSceneController::OnWheelOfFortuneRewardClaimStart(const WheelOfFortuneReward& reward) {
  if (reward.GoldRewardAmount > 0) {
    if (GoldBarUI* gold = _sceneReferences._goldBarUI.Get()) gold->SetGoldBarFreezeStatus(true);
  }
  if (reward.InfiniteLifeRewardMinutes > 0) {
    if (LifeBarUI* lives = _sceneReferences._lifeBarUI.Get()) lives->SetLifeBarFreezeStatus(true);
  }
}

void MenuSceneController::OnWheelOfFortuneRewardClaimSuccess(const WheelOfFortuneReward& reward) {
  // A spin that granted nothing (its claim failed, or the popup went): thaw what the start froze.
  if (reward == WheelOfFortuneReward{}) {
    // An empty reward doesn't tell which bars the start froze, so both are thawed.
    if (GoldBarUI* gold = _sceneReferences._goldBarUI.Get()) gold->SetGoldBarFreezeStatus(false);
    if (LifeBarUI* lives = _sceneReferences._lifeBarUI.Get()) lives->SetLifeBarFreezeStatus(false);
    return;
  }
  if (reward.GoldRewardAmount > 0) {
    if (GoldBarUI* gold = _sceneReferences._goldBarUI.Get()) {
      gold->CollectCoin(reward.GoldRewardAmount, true, {0.0f, 0.0f}, nullptr);
    }
  }
  if (reward.InfiniteLifeRewardMinutes > 0) {
    if (LifeBarUI* lives = _sceneReferences._lifeBarUI.Get())
      lives->CollectInfiniteLife(reward.InfiniteLifeRewardMinutes);
  }
}

// Joining can change what is available, so the left side is worked out again without touching the
// rest of the menu.
void MenuSceneController::OnTournamentJoin() { ArrangeLeftSideBars(); }

void MenuSceneController::OnGuildActiveEventReceived(GuildEventTypes type) {
  // None is ignored before the flag is cleared, so an answer without an event doesn't open the way
  // for another delayed request.
  if (type == GuildEventTypes::None) return;
  _isGuildActiveEventRequestedAfterFinish = false;
  ArrangeRightSideBars();
}

// Shared by both team events when they finish. The bars are refreshed on each call, but the
// delayed request is started once. The flag blocks further ones until a real event arrives or the
// scene starts anew.
void MenuSceneController::RequestActiveGuildEventAfterFinish() {
  ArrangeRightSideBars();
  if (_isGuildActiveEventRequestedAfterFinish) return;
  _isGuildActiveEventRequestedAfterFinish = true;
  // A copy of the reference goes into the lambda, and Get() is checked after the wait, as the
  // service could be gone by then.
  engine::Ref<GuildController> guild = _guildController;
  StartCoroutine(InvokeActionAfterGivenTime(kGuildEventRequestDelay, [guild] {
    if (GuildController* g = guild.Get()) g->RequestActiveGuildEventIfNecessary();
  }));
}

void MenuSceneController::OnGuildStarChestFinish() { RequestActiveGuildEventAfterFinish(); }

void MenuSceneController::OnGuildTournamentFinish() { RequestActiveGuildEventAfterFinish(); }

// Both parameters are taken by value on purpose. A coroutine keeps its own copy of them in its
// frame, whereas a reference to the caller's temporary action would dangle after the first
// suspension.
engine::Routine MenuSceneController::InvokeActionAfterGivenTime(float waitTime, Action actionToInvoke) {
  co_await engine::WaitForSeconds{waitTime};
  VexoActionExtension::SafeInvoke(actionToInvoke);
}

// ---- Controls ---------------------------------------------------------------------------------

void MenuSceneController::PlayClickSound() {
  if (AudioController* audio = _audioController.Get()) audio->PlaySoundOneShot(audio->ButtonAudioClip());
}

// Checks in order: the menu accepts input, the user still has levels to play, and there is a life
// to spend. The levels check comes first, so a user who has finished them all sees the message
// even with no lives. Without a canvas group the click is accepted.
void MenuSceneController::OnPlayButtonClicked() {
  const engine::CanvasGroup* group = _sceneReferences._canvasGroup.Get();
  if (group != nullptr && !group->IsInteractable()) return;
  PlayClickSound();
  const UserController* user = _userController.Get();
  PopupController* popups = _popupController.Get();
  if (user == nullptr || popups == nullptr) return;
  if (user->IsUserCompleteAllLevels()) {
    popups->ShowMessagePopup(std::make_shared<MessagePopupArgs>(kNewLevelsMessage, nullptr, nullptr));
    return;
  }
  const LifeController* lives = _lifeController.Get();
  // A missing life service is treated like having no lives: the life popup opens and gameplay does
  // not start.
  if (lives != nullptr && !lives->IsLifeEmpty()) {
    if (SceneLoadingController* loader = _sceneLoadingController.Get()) {
      loader->OpenScene(std::string(GameConstants::TOKEN_SCENE_NAME_GAMEPLAY), true);
    }
    return;
  }
  popups->ShowLifePopup(std::make_shared<LifePopupArgs>(ShowLifePopupLocations::StartGame, nullptr, nullptr));
}

void MenuSceneController::OnStoreButtonClicked(ShowStoreLocations showStoreLocation) {
  PlayClickSound();
  if (PopupController* popups = _popupController.Get()) {
    popups->ShowStorePopup(std::make_shared<StorePopupArgs>(showStoreLocation, nullptr, nullptr, nullptr));
  }
}

void MenuSceneController::OnSettingButtonClicked() {
  PlayClickSound();
  if (PopupController* popups = _popupController.Get()) popups->ShowSettingsPopup(nullptr);
}

// Only starts the purchase. The object is hidden later by OnPurchaseItemSucceed, so a cancelled
// purchase leaves it in place.
void MenuSceneController::OnRemoveAdsButtonClicked() {
  PlayClickSound();
  if (PurchaseController* purchases = _purchaseController.Get()) purchases->BuyProduct(ProductTypes::RemoveAds);
}

void MenuSceneController::OnRateusButtonClicked() {
  PlayClickSound();
  platform::SystemActions::Current().OpenUrl(kStorePageAddress);
}

// Opens the leaderboard, with a nickname popup in front of it if one is due. The flag swallows
// further taps until the leaderboard's close callback clears it, so a quick double tap doesn't
// open two popups.
void MenuSceneController::OnLeaderboardClicked() {
  if (_isLeaderboardPopupShowing) return;
  _isLeaderboardPopupShowing = true;
  PlayClickSound();
  PopupController* popups = _popupController.Get();
  SessionDataController* session = _sessionDataController.Get();
  const UserController* user = _userController.Get();
  if (popups == nullptr) return;
  engine::Ref<MenuSceneController> self(this);
  // Handed to the leaderboard popup on both paths. It goes through a checked reference because the
  // popup may close after this controller is gone.
  auto onClose = [self] {
    if (MenuSceneController* menu = self.Get()) menu->_isLeaderboardPopupShowing = false;
  };
  // The nickname is offered when the session asks for it and the user hasn't changed it yet. An
  // unknown user counts as not having changed it.
  const bool offerNickname = session != nullptr && session->ShouldLeaderboardNicknamePopupShow &&
                             (user == nullptr || !user->IsNicknameChanged());
  if (!offerNickname) {
    popups->ShowLeaderboardPopup(std::make_shared<PopupArgs>(nullptr, onClose));
    return;
  }
  // The session can't be null here, since offerNickname requires it. Clearing the request before
  // the popup opens means the next tap goes straight to the leaderboard, even if the nickname was
  // left unchanged.
  session->ShouldLeaderboardNicknamePopupShow = false;
  engine::Ref<PopupController> popupsRef(popups);
  // Closing the nickname popup opens the leaderboard, and onClose travels on to that second popup.
  // The flag therefore stays set through the whole chain.
  popups->ShowNicknamePopup(std::make_shared<PopupArgs>(nullptr, [popupsRef, onClose] {
    if (PopupController* p = popupsRef.Get()) p->ShowLeaderboardPopup(std::make_shared<PopupArgs>(nullptr, onClose));
  }));
}

// Covers the shop, settings, leaderboard and remove-ads buttons. The play button isn't among them;
// its handler checks the canvas group instead.
void MenuSceneController::SetButtonsInteractable(bool status) {
  // The list holds pointers to the references, so nothing is copied. All entries must have the
  // same type, or the loop won't compile.
  for (const auto* button : {&_sceneReferences._shopButton, &_sceneReferences._settingsButton,
                             &_sceneReferences._leaderboardButton, &_sceneReferences._removeAdsButton}) {
    if (engine::Button* b = button->Get()) b->SetInteractable(status);
  }
}

// ---- The back key -----------------------------------------------------------------------------

void MenuSceneController::Update() {
  // GetKeyDown reports the press itself, so holding the key doesn't repeat the action. Android's
  // back key arrives as Escape.
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  const PopupController* popups = _popupController.Get();
  // An open popup takes precedence: the key is left alone here, so that it doesn't send the app to
  // the background from under the popup.
  if (popups != nullptr && popups->IsPopupActive()) return;
  // Puts the app in the background instead of quitting, so the user comes back to the same menu.
  platform::SystemActions::Current().MoveTaskToBack();
}

}  // namespace orvane
