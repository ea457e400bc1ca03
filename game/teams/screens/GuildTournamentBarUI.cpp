/*
 * Keeps one caption in step with the team tournament and holds a claimed prize until it can be
 * shown. Controller events for joining, leaving, a new end time and the popup's close, as well as
 * the countdown's end, lead to one arranging step that reads the controllers afresh. A prize is
 * stored when the claim event arrives and flown to the gold bar once, when the popup closes or the
 * bar is disabled, or at once if no popup is showing. Handlers are registered while the bar is
 * enabled and removed when it is disabled.
 */
#include "game/teams/screens/GuildTournamentBarUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/AudioController.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/TimeController.h"
#include "game/menu/GoldBarUI.h"
#include "game/menu/MenuPages.h"
#include "game/menu/MenuUI.h"
#include "game/profile/UserController.h"
#include "game/teams/GuildController.h"
#include "game/teams/GuildMenuPage.h"
#include "game/teams/GuildTournamentController.h"
#include "game/teams/screens/GuildTournamentPopup.h"
#include "game/teams/screens/TeamEventCountdown.h"

namespace orvane {

// Without a registry the references stay empty, which is why the methods below check what Get()
// returns before they use it.
void GuildTournamentBarUI::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _audioController = registry->AudioController;
    _guildController = registry->GuildController;
    _guildTournamentController = registry->GuildTournamentController;
    _timeController = registry->TimeController;
  }
}

// Arranging comes before subscribing because it can switch the bar's own object off again. The
// hierarchy check then fails and no handlers are registered for a hidden bar.
void GuildTournamentBarUI::OnEnable() {
  _isGuildTournamentPopupShowing = false;
  _claimedGuildTournamentReward.reset();
  _countdown = {};
  ArrangeGuildTournamentBar();
  if (GetGameObject()->ActiveInHierarchy()) Subscribe();
}

void GuildTournamentBarUI::OnDisable() {
  Unsubscribe();
  // A bar that goes while it holds a claimed prize flies it in now, so the gold bar does not stay
  // frozen.
  FlyClaimedRewardIn();
}

void GuildTournamentBarUI::SetGuildTournamentBarStatus(bool status) { GetGameObject()->SetActive(status); }

void GuildTournamentBarUI::OnGuildTournamentButtonClicked() {
  if (AudioController* audio = _audioController.Get()) audio->PlaySoundOneShot(audio->ButtonAudioClip());
  GuildTournamentController* tournament = _guildTournamentController.Get();
  const GuildController* guild = _guildController.Get();
  if (tournament == nullptr) return;
  // A missing guild controller counts as having no team, so the tap then leads to the invitation.
  if (guild != nullptr && guild->IsUserJoinedGuild()) {
    tournament->ShowGuildTournamentPopup();
  } else {
    tournament->ShowGuildJoinTournamentPopup();
  }
}

// Can be called again in whatever state the bar is: the old countdown is stopped first, so two
// never tick side by side.
void GuildTournamentBarUI::ArrangeGuildTournamentBar() {
  if (_countdown.IsRunning()) StopCoroutine(_countdown);
  GuildTournamentController* tournament = _guildTournamentController.Get();
  engine::GameObject* timer = _sceneReferences._timerParent.Get();
  engine::Text* caption = _sceneReferences._timerText.Get();
  if (tournament == nullptr) return;
  if (!tournament->IsUserJoinedGuildTournament()) {
    // Not joined and nothing announced is the one case that hides the bar. Hiding it also ends its
    // subscriptions, so its own event handlers cannot bring it back; it has to be switched on from
    // outside.
    if (!tournament->IsGuildTournamentAvailable()) {
      if (timer != nullptr) timer->SetActive(false);
      SetGuildTournamentBarStatus(false);
      return;
    }
    if (caption != nullptr) caption->SetText("Join");
  } else if (tournament->IsGuildTournamentFinished()) {
    if (caption != nullptr) caption->SetText("Finished");
  } else {
    // The time is written right away so the caption does not keep its previous text until the
    // countdown's first tick.
    WriteRemainingTime();
    _countdown = StartCoroutine(TeamEventCountdown([this] { RefreshCountdown(); }));
  }
  if (timer != nullptr) timer->SetActive(true);
  SetGuildTournamentBarStatus(true);
}

void GuildTournamentBarUI::WriteRemainingTime() {
  const GuildTournamentController* tournament = _guildTournamentController.Get();
  engine::Text* text = _sceneReferences._timerText.Get();
  if (tournament == nullptr || text == nullptr) return;
  text->SetText(
      TimeController::GetPrettyTimeTextAlternate(tournament->GetRemainingTimestampToGuildTournamentFinish(), true));
}

void GuildTournamentBarUI::RefreshCountdown() {
  GuildTournamentController* tournament = _guildTournamentController.Get();
  if (tournament == nullptr) return;
  if (!tournament->IsGuildTournamentFinished()) {
    WriteRemainingTime();
    return;
  }
  // The countdown has done its work once the end is seen. Arranging below reads the same finished
  // state and, for a joined tournament, writes "Finished" without starting a new one.
  if (_countdown.IsRunning()) StopCoroutine(_countdown);
  // The flag is copied before arranging, because arranging can switch the bar on and OnEnable
  // clears the flag.
  const bool closePopup = _isGuildTournamentPopupShowing;
  PopupController* popups = _popupController.Get();
  ArrangeGuildTournamentBar();
  // The flag tells that the tournament popup was opened, the cast that it is the active one now.
  // Without the cast another popup lying on top would be closed in its place.
  if (closePopup && popups != nullptr &&
      dynamic_cast<GuildTournamentPopup*>(popups->GetCurrentActivePopup()) != nullptr) {
    popups->CloseActivePopup(true, nullptr);
  }
}

void GuildTournamentBarUI::Subscribe() {
  // A second call must not register the handlers again, or one event would run them twice.
  if (_subscribed) return;
  _subscribed = true;
  if (UserController* user = _userController.Get()) {
    user->OnGuildTournamentEndTimestampUpdated.Subscribe(this,
                                                         &GuildTournamentBarUI::OnGuildTournamentEndTimestampUpdated);
  }
  if (GuildController* guild = _guildController.Get()) {
    guild->OnGuildJoin.Subscribe(this, &GuildTournamentBarUI::OnGuildJoinOrLeave);
    guild->OnGuildLeave.Subscribe(this, &GuildTournamentBarUI::OnGuildJoinOrLeave);
  }
  if (GuildTournamentController* tournament = _guildTournamentController.Get()) {
    tournament->OnGuildTournamentRewardClaim.Subscribe(this, &GuildTournamentBarUI::OnGuildTournamentRewardClaim);
    tournament->OnGuildTournamentPopupOpen.Subscribe(this, &GuildTournamentBarUI::OnGuildTournamentPopupOpen);
    tournament->OnGuildTournamentPopupClose.Subscribe(this, &GuildTournamentBarUI::OnGuildTournamentPopupClose);
    tournament->OnGuildJoinTournamentJoinButtonClick.Subscribe(
        this, &GuildTournamentBarUI::OnGuildJoinTournamentJoinButtonClick);
  }
}

// Mirrors Subscribe event by event. A handler added there has to be removed here as well, or a
// disabled bar would still be called.
void GuildTournamentBarUI::Unsubscribe() {
  if (!_subscribed) return;
  _subscribed = false;
  if (UserController* user = _userController.Get()) {
    user->OnGuildTournamentEndTimestampUpdated.Unsubscribe(this,
                                                           &GuildTournamentBarUI::OnGuildTournamentEndTimestampUpdated);
  }
  if (GuildController* guild = _guildController.Get()) {
    guild->OnGuildJoin.Unsubscribe(this, &GuildTournamentBarUI::OnGuildJoinOrLeave);
    guild->OnGuildLeave.Unsubscribe(this, &GuildTournamentBarUI::OnGuildJoinOrLeave);
  }
  if (GuildTournamentController* tournament = _guildTournamentController.Get()) {
    tournament->OnGuildTournamentRewardClaim.Unsubscribe(this, &GuildTournamentBarUI::OnGuildTournamentRewardClaim);
    tournament->OnGuildTournamentPopupOpen.Unsubscribe(this, &GuildTournamentBarUI::OnGuildTournamentPopupOpen);
    tournament->OnGuildTournamentPopupClose.Unsubscribe(this, &GuildTournamentBarUI::OnGuildTournamentPopupClose);
    tournament->OnGuildJoinTournamentJoinButtonClick.Unsubscribe(
        this, &GuildTournamentBarUI::OnGuildJoinTournamentJoinButtonClick);
  }
}

void GuildTournamentBarUI::OnGuildTournamentEndTimestampUpdated(std::int32_t) { ArrangeGuildTournamentBar(); }

void GuildTournamentBarUI::OnGuildJoinOrLeave() { ArrangeGuildTournamentBar(); }

// The prize is stored before the popup flag is read, since FlyClaimedRewardIn takes it from the
// field. With the popup open and 100 gold, the gold bar freezes now and the coins wait for the
// close; with 0 gold nothing freezes.
void GuildTournamentBarUI::OnGuildTournamentRewardClaim(const GuildTournamentReward& reward) {
  _claimedGuildTournamentReward = reward;
  if (reward.GoldRewardAmount > 0) {
    if (GoldBarUI* gold = _sceneReferences._goldBarUI.Get()) gold->SetGoldBarFreezeStatus(true);
  }
  // A claim answered after its popup closed has no close left to wait for.
  if (!_isGuildTournamentPopupShowing) FlyClaimedRewardIn();
}

void GuildTournamentBarUI::OnGuildTournamentPopupOpen() {
  _isGuildTournamentPopupShowing = true;
  _claimedGuildTournamentReward.reset();
}

void GuildTournamentBarUI::OnGuildTournamentPopupClose() {
  _isGuildTournamentPopupShowing = false;
  // Arranging may hide the bar, and OnDisable then flies the prize in already. The call below
  // finds the field empty in that case and does nothing.
  ArrangeGuildTournamentBar();
  FlyClaimedRewardIn();
}

void GuildTournamentBarUI::FlyClaimedRewardIn() {
  if (!_claimedGuildTournamentReward) return;
  const std::int32_t gold = _claimedGuildTournamentReward->GoldRewardAmount;
  // Cleared before the coins start, so a further call cannot fly the same gold in twice.
  _claimedGuildTournamentReward.reset();
  // The same test that decides about freezing, so a prize without gold neither freezes the gold
  // bar nor sends coins.
  if (gold > 0) {
    if (GoldBarUI* bar = _sceneReferences._goldBarUI.Get()) bar->CollectCoin(gold, true, {0.0f, 0.0f}, nullptr);
  }
}

// The menu turns to the team page first, and that page then opens its first tab.
void GuildTournamentBarUI::OnGuildJoinTournamentJoinButtonClick() {
  if (MenuUI* pager = _sceneReferences._menuUI.Get()) pager->SetCurrentMenuPage(MenuPages::GuildMenu);
  if (GuildMenuPage* page = _sceneReferences._guildMenuPage.Get()) page->ShowGuildFirstTab();
}

}  // namespace orvane
