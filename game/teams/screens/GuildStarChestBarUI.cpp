/*
 * The bar is driven from two sides: events of the user, team and chest controllers, and its own
 * countdown. A new end time, a joined or left team and a closed chest popup lead to
 * ArrangeGuildStarChestBar, which decides afresh from the chest controller whether the bar shows,
 * so it can be called repeatedly. A second path carries the reward: it is stored when the chest
 * opens, freezes the status bars it will fill, and is taken out once when the reward popup closes
 * or the bar is disabled.
 */
#include "game/teams/screens/GuildStarChestBarUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/AudioController.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/TimeController.h"
#include "game/menu/GoldBarUI.h"
#include "game/menu/LifeBarUI.h"
#include "game/menu/MenuPages.h"
#include "game/menu/MenuUI.h"
#include "game/profile/UserController.h"
#include "game/teams/GuildController.h"
#include "game/teams/GuildMenuPage.h"
#include "game/teams/GuildStarChestController.h"
#include "game/teams/screens/GuildStarChestPopup.h"
#include "game/teams/screens/TeamEventCountdown.h"

namespace orvane {

void GuildStarChestBarUI::Awake() {
  // Without a registry the references stay empty, which is why the methods below test each service
  // before they use it.
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _audioController = registry->AudioController;
    _guildController = registry->GuildController;
    _guildStarChestController = registry->GuildStarChestController;
    _timeController = registry->TimeController;
  }
}

void GuildStarChestBarUI::OnEnable() {
  // The same object is switched off and on again, so the popup flag, the held reward and the
  // countdown handle of the last showing must not carry over.
  _isGuildStarChestPopupShowing = false;
  _claimedGuildStarChestReward.reset();
  _countdown = {};
  ArrangeGuildStarChestBar();
  // Arranging may have hidden the bar again; a hidden bar listens to nothing.
  if (GetGameObject()->ActiveInHierarchy()) Subscribe();
}

void GuildStarChestBarUI::OnDisable() {
  // This returns at once when the bar never subscribed, as when OnEnable found the chest ended.
  Unsubscribe();
  // A bar that goes while it holds an opened reward flies it in now, so no status bar stays frozen.
  OnGuildStarChestRewardPopupClose();
}

void GuildStarChestBarUI::SetGuildStarChestBarStatus(bool status) { GetGameObject()->SetActive(status); }

void GuildStarChestBarUI::OnGuildStarChestButtonClicked() {
  if (AudioController* audio = _audioController.Get()) audio->PlaySoundOneShot(audio->ButtonAudioClip());
  GuildStarChestController* chest = _guildStarChestController.Get();
  const GuildController* guild = _guildController.Get();
  if (chest == nullptr) return;
  // A missing team controller counts as having no team, so the tap leads to the invitation.
  if (guild != nullptr && guild->IsUserJoinedGuild()) {
    chest->ShowGuildStarChestPopup();
  } else {
    chest->ShowGuildJoinStarChestPopup();
  }
}

void GuildStarChestBarUI::ArrangeGuildStarChestBar() {
  // Each arranging starts its own countdown, so the old one has to stop first or two would tick
  // side by side.
  if (_countdown.IsRunning()) StopCoroutine(_countdown);
  GuildStarChestController* chest = _guildStarChestController.Get();
  engine::GameObject* timer = _sceneReferences._timerParent.Get();
  if (chest != nullptr && !chest->IsGuildStarChestFinished() && chest->IsGuildStarChestAvailable()) {
    // The time is written before the timer is shown; otherwise it could appear with the text of an
    // earlier showing.
    WriteRemainingTime();
    _countdown = StartCoroutine(TeamEventCountdown([this] { RefreshCountdown(); }));
    if (timer != nullptr) timer->SetActive(true);
    SetGuildStarChestBarStatus(true);
    return;
  }
  if (timer != nullptr) timer->SetActive(false);
  // This switches off the object that carries this component, so hiding the bar also ends its
  // subscriptions through OnDisable.
  SetGuildStarChestBarStatus(false);
}

void GuildStarChestBarUI::WriteRemainingTime() {
  const GuildStarChestController* chest = _guildStarChestController.Get();
  engine::Text* text = _sceneReferences._timerText.Get();
  if (chest == nullptr || text == nullptr) return;
  text->SetText(TimeController::GetPrettyTimeTextAlternate(chest->GetRemainingTimestampToGuildStarChestFinish(), true));
}

void GuildStarChestBarUI::RefreshCountdown() {
  GuildStarChestController* chest = _guildStarChestController.Get();
  if (chest == nullptr) return;
  // While the chest runs, a tick only rewrites the text. The rest of the method is the end of the
  // chest, and stopping the countdown keeps that from being repeated.
  if (!chest->IsGuildStarChestFinished()) {
    WriteRemainingTime();
    return;
  }
  if (_countdown.IsRunning()) StopCoroutine(_countdown);
  // Only the chest popup is closed: a flag left set by a popup that went some other way must not
  // close whatever is on screen now.
  const bool closePopup = _isGuildStarChestPopupShowing;
  // The popup flag and the controller are read before arranging, because arranging may disable
  // this object. The popup is closed last, when the bar has already been hidden.
  PopupController* popups = _popupController.Get();
  ArrangeGuildStarChestBar();
  if (closePopup && popups != nullptr &&
      dynamic_cast<GuildStarChestPopup*>(popups->GetCurrentActivePopup()) != nullptr) {
    popups->CloseActivePopup(true, nullptr);
  }
}

void GuildStarChestBarUI::Subscribe() {
  // The flag keeps subscriptions paired: a second call adds no second handler, which would
  // otherwise run every event twice.
  if (_subscribed) return;
  _subscribed = true;
  if (UserController* user = _userController.Get()) {
    user->OnGuildStarChestEndTimestampUpdated.Subscribe(this,
                                                        &GuildStarChestBarUI::OnGuildStarChestEndTimestampUpdated);
  }
  if (GuildController* guild = _guildController.Get()) {
    guild->OnGuildJoin.Subscribe(this, &GuildStarChestBarUI::OnGuildJoinOrLeave);
    guild->OnGuildLeave.Subscribe(this, &GuildStarChestBarUI::OnGuildJoinOrLeave);
  }
  if (GuildStarChestController* chest = _guildStarChestController.Get()) {
    chest->OnGuildStarChestPopupOpen.Subscribe(this, &GuildStarChestBarUI::OnGuildStarChestPopupOpen);
    chest->OnGuildStarChestPopupClose.Subscribe(this, &GuildStarChestBarUI::OnGuildStarChestPopupClose);
    chest->OnGuildStarChestRewardChestOpen.Subscribe(this, &GuildStarChestBarUI::OnGuildStarChestRewardChestOpen);
    chest->OnGuildStarChestRewardPopupClose.Subscribe(this, &GuildStarChestBarUI::OnGuildStarChestRewardPopupClose);
    chest->OnGuildJoinStarChestJoinButtonClick.Subscribe(this,
                                                         &GuildStarChestBarUI::OnGuildJoinStarChestJoinButtonClick);
  }
}

void GuildStarChestBarUI::Unsubscribe() {
  if (!_subscribed) return;
  _subscribed = false;
  if (UserController* user = _userController.Get()) {
    user->OnGuildStarChestEndTimestampUpdated.Unsubscribe(this,
                                                          &GuildStarChestBarUI::OnGuildStarChestEndTimestampUpdated);
  }
  if (GuildController* guild = _guildController.Get()) {
    guild->OnGuildJoin.Unsubscribe(this, &GuildStarChestBarUI::OnGuildJoinOrLeave);
    guild->OnGuildLeave.Unsubscribe(this, &GuildStarChestBarUI::OnGuildJoinOrLeave);
  }
  if (GuildStarChestController* chest = _guildStarChestController.Get()) {
    chest->OnGuildStarChestPopupOpen.Unsubscribe(this, &GuildStarChestBarUI::OnGuildStarChestPopupOpen);
    chest->OnGuildStarChestPopupClose.Unsubscribe(this, &GuildStarChestBarUI::OnGuildStarChestPopupClose);
    chest->OnGuildStarChestRewardChestOpen.Unsubscribe(this, &GuildStarChestBarUI::OnGuildStarChestRewardChestOpen);
    chest->OnGuildStarChestRewardPopupClose.Unsubscribe(this, &GuildStarChestBarUI::OnGuildStarChestRewardPopupClose);
    chest->OnGuildJoinStarChestJoinButtonClick.Unsubscribe(this,
                                                           &GuildStarChestBarUI::OnGuildJoinStarChestJoinButtonClick);
  }
}

// The new timestamp is ignored because arranging asks the chest controller for the current state.
void GuildStarChestBarUI::OnGuildStarChestEndTimestampUpdated(std::int32_t) { ArrangeGuildStarChestBar(); }

void GuildStarChestBarUI::OnGuildJoinOrLeave() { ArrangeGuildStarChestBar(); }

void GuildStarChestBarUI::OnGuildStarChestPopupOpen() {
  _isGuildStarChestPopupShowing = true;
  // A reward still held from an earlier chest is dropped, so it cannot fly in when the new chest's
  // reward popup closes.
  _claimedGuildStarChestReward.reset();
}

void GuildStarChestBarUI::OnGuildStarChestPopupClose() {
  _isGuildStarChestPopupShowing = false;
  ArrangeGuildStarChestBar();
}

void GuildStarChestBarUI::OnGuildStarChestRewardChestOpen(const GuildStarChestReward& reward) {
  ArrangeGuildStarChestBar();
  _claimedGuildStarChestReward = reward;
  // Just the bars that will receive something are frozen. With 50 gold and 0 lives the gold bar
  // freezes and the life bar stays live; the closing handler uses the same tests, so a bar frozen
  // here is also the one that gets a fly-in there.
  if (reward.GoldRewardAmount > 0) {
    if (GoldBarUI* gold = _sceneReferences._goldBarUI.Get()) gold->SetGoldBarFreezeStatus(true);
  }
  if (reward.LifeRewardAmount > 0) {
    if (LifeBarUI* lives = _sceneReferences._lifeBarUI.Get()) lives->SetLifeBarFreezeStatus(true);
  }
}

void GuildStarChestBarUI::OnGuildStarChestRewardPopupClose() {
  if (!_claimedGuildStarChestReward) return;
  // The reward is copied and cleared before anything flies. The close event and OnDisable can both
  // end up here, and the second call then finds nothing and returns, so the same gold is not flown
  // in twice.
  const GuildStarChestReward reward = *_claimedGuildStarChestReward;
  _claimedGuildStarChestReward.reset();
  if (reward.GoldRewardAmount > 0) {
    if (GoldBarUI* gold = _sceneReferences._goldBarUI.Get()) {
      gold->CollectCoin(reward.GoldRewardAmount, true, {0.0f, 0.0f}, nullptr);
    }
  }
  if (reward.LifeRewardAmount > 0) {
    if (LifeBarUI* lives = _sceneReferences._lifeBarUI.Get()) lives->CollectLife(reward.LifeRewardAmount);
  }
}

void GuildStarChestBarUI::OnGuildJoinStarChestJoinButtonClick() {
  // The team page is made current first and then set to its first tab, so the player lands where a
  // team can be joined.
  if (MenuUI* pager = _sceneReferences._menuUI.Get()) pager->SetCurrentMenuPage(MenuPages::GuildMenu);
  if (GuildMenuPage* page = _sceneReferences._guildMenuPage.Get()) page->ShowGuildFirstTab();
}

}  // namespace orvane
