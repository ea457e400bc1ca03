/*
 * Shows the player's tournament state on a menu button, as a countdown or a caption, and plays the
 * star and prize fly-ins. OnEnable clears old state, launches waiting stars, picks the face
 * through ArrangeTournamentBar and subscribes; after that the countdown and the tournament's
 * events drive the bar. A claimed prize is held while the gold bar is frozen, until
 * FlyClaimedRewardIn releases it on popup close, on a late claim or when the bar is disabled. The
 * prize is cleared as it is released, so it flies once.
 */
#include "game/rankings/TournamentBarUI.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/AudioController.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupArgs.h"
#include "game/core/PopupController.h"
#include "game/core/SessionDataController.h"
#include "game/core/TimeController.h"
#include "game/menu/CollectFlyIn.h"
#include "game/menu/GoldBarUI.h"
#include "game/profile/UserController.h"
#include "game/rankings/TournamentController.h"
#include "game/teams/screens/TeamEventCountdown.h"

namespace orvane {
namespace {
// Each star starts up to this many local units from the container's centre on either axis, so that
// stars launched close together do not cover one another.
constexpr float kStarJitter = 20.0f;
constexpr float kStarPopScale = 1.75f;
constexpr float kStarRestScale = 1.2f;
constexpr float kShakeSeconds = 0.2f;
constexpr float kShakeStrength = 0.1f;
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90.0f;
// The routine waits this long after each launch and the tail once at the end: 5 stars take 5 x
// 0.05 + 1.0 = 1.25 seconds.
constexpr double kStarGapSeconds = 0.05;
constexpr double kStarTailSeconds = 1.0;
constexpr float kBadgeHideSeconds = 0.25f;

// Accepts a missing face, so ArrangeTournamentBar needs no check for each scene reference.
void SetShown(engine::RectTransform* face, bool shown) {
  if (face != nullptr) face->GetGameObject()->SetActive(shown);
}
}  // namespace

// Without a registry the references stay empty; ArrangeTournamentBar and Subscribe then return
// early and the bar keeps the look it has in the scene.
void TournamentBarUI::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _audioController = registry->AudioController;
    _tournamentController = registry->TournamentController;
    _timeController = registry->TimeController;
    _networkController = registry->NetworkController;
    _sessionDataController = registry->SessionDataController;
  }
}

void TournamentBarUI::OnEnable() {
  _isTournamentPopupShowing = false;
  // ArrangeTournamentBar starts a countdown only when none is running, so an old one is stopped
  // and its handle cleared to let a fresh one begin.
  if (_tournamentTimerCoroutine.IsRunning()) StopCoroutine(_tournamentTimerCoroutine);
  _tournamentTimerCoroutine = {};
  _claimedTournamentReward.reset();

  // The stars are used up whether or not they fly.
  const std::int32_t stars = _sessionDataController ? _sessionDataController->GetLastTournamentStarCollectAmount() : 0;
  const TournamentController* tournament = _tournamentController.Get();
  // Stars fly only for a tournament that the player has joined and that is still running.
  if (stars > 0 && tournament != nullptr && tournament->IsUserJoinedTournament() &&
      !tournament->IsTournamentFinished()) {
    CollectStar(stars);
  }
  ArrangeTournamentBar();
  Subscribe();
}

void TournamentBarUI::OnDisable() {
  // Events are dropped first, so nothing can hand this bar another prize once the held one has
  // been released.
  Unsubscribe();
  // A bar that goes while it holds a claimed prize flies it in now, so the gold bar does not stay
  // frozen.
  FlyClaimedRewardIn();
}

// ArrangeTournamentBar ends by passing true, so a bar hidden through here comes back at the next
// rearrangement.
void TournamentBarUI::SetTournamentBarStatus(bool status) { GetGameObject()->SetActive(status); }

void TournamentBarUI::OnTournamentButtonClicked() {
  if (AudioController* audio = _audioController.Get()) audio->PlaySoundOneShot(audio->ButtonAudioClip());
  TournamentController* tournament = _tournamentController.Get();
  PopupController* popups = _popupController.Get();
  SessionDataController* session = _sessionDataController.Get();
  const UserController* user = _userController.Get();
  if (tournament == nullptr) return;
  // The nickname popup comes first only while the session flag is set and the player has not
  // changed the nickname. With no session or popup controller the tap goes straight to the
  // tournament.
  if (session == nullptr || popups == nullptr || !session->ShouldTournamentNicknamePopupShow ||
      (user != nullptr && user->IsNicknameChanged())) {
    tournament->ShowTournamentPopup();
    return;
  }
  // Cleared before the popup shows, so the next tap opens the tournament even if the nickname was
  // left unchanged.
  session->ShouldTournamentNicknamePopupShow = false;
  // The tournament popup follows from the nickname popup's callback, by which time this bar may be
  // gone; the callback therefore holds the controller and not the bar.
  engine::Ref<TournamentController> tournamentRef(tournament);
  popups->ShowNicknamePopup(std::make_shared<PopupArgs>(nullptr, [tournamentRef] {
    if (TournamentController* t = tournamentRef.Get()) t->ShowTournamentPopup();
  }));
}

// Can be called at any time to bring the bar in line with the tournament. A joined, unfinished
// tournament gets the countdown face; every other case shares the inactive face and the warning
// badge.
void TournamentBarUI::ArrangeTournamentBar() {
  SetShown(_sceneReferences._lockedStateRectTransform.Get(), false);
  TournamentController* tournament = _tournamentController.Get();
  if (tournament == nullptr) return;
  engine::Text* caption = _sceneReferences._inactiveStateText.Get();
  const bool joined = tournament->IsUserJoinedTournament();
  if (joined && !tournament->IsTournamentFinished()) {
    SetShown(_sceneReferences._activeStateRectTransform.Get(), true);
    SetShown(_sceneReferences._inactiveStateRectTransform.Get(), false);
    if (engine::Text* timer = _sceneReferences._activeStateText.Get()) {
      // Written at once so that the face does not show an old time until the countdown's first
      // update.
      timer->SetText(
          TimeController::GetPrettyTimeTextAlternate(tournament->GetRemainingTimestampToTournamentFinish(), true));
    }
    // Repeated calls, such as one after each popup close, keep the running countdown instead of
    // adding another.
    if (!_tournamentTimerCoroutine.IsRunning()) {
      _tournamentTimerCoroutine = StartCoroutine(TeamEventCountdown([this] { UpdateTournamentTimer(); }));
    }
  } else {
    SetShown(_sceneReferences._activeStateRectTransform.Get(), false);
    SetShown(_sceneReferences._inactiveStateRectTransform.Get(), true);
    // Both cases share this face: a player who joined sees "Finished", one who did not sees
    // "Join".
    if (caption != nullptr) caption->SetText(joined ? "Finished" : "Join");
    ShowTournamentWarning();
  }
  SetTournamentBarStatus(true);
}

void TournamentBarUI::UpdateTournamentTimer() {
  TournamentController* tournament = _tournamentController.Get();
  if (tournament == nullptr) return;
  if (engine::Text* timer = _sceneReferences._activeStateText.Get()) {
    timer->SetText(
        TimeController::GetPrettyTimeTextAlternate(tournament->GetRemainingTimestampToTournamentFinish(), true));
  }
  if (!tournament->IsTournamentFinished()) return;
  // Stopped before the rearrangement, which now finds the tournament finished and switches to the
  // caption and the warning.
  if (_tournamentTimerCoroutine.IsRunning()) StopCoroutine(_tournamentTimerCoroutine);
  _tournamentTimerCoroutine = {};
  ArrangeTournamentBar();
  // CloseActivePopup names no popup, so the flag is what keeps this from closing an unrelated one
  // when the time runs out.
  if (_isTournamentPopupShowing) {
    if (PopupController* popups = _popupController.Get()) popups->CloseActivePopup(true, nullptr);
  }
}

void TournamentBarUI::ShowTournamentWarning() {
  // The warning takes the place of the rank-up badge, which goes at once so that the two do not
  // overlap.
  HideTournamentRankUp(false);
  if (engine::GameObject* warning = _sceneReferences._tournamentWarning.Get()) {
    // A hide may still be shrinking the badge, and a finished one leaves it at scale 0. Stopping
    // the tween and setting the scale to 1 makes the badge visible in both cases.
    engine::Tween::KillTweensOf(warning->GetTransform());
    warning->GetTransform()->SetLocalScale(engine::Vec3(1.0f));
    warning->SetActive(true);
  }
}

void TournamentBarUI::HideTournamentWarning(bool animate) {
  HideBadge(_sceneReferences._tournamentWarning.Get(), animate);
}

void TournamentBarUI::HideTournamentRankUp(bool animate) {
  HideBadge(_sceneReferences._tournamentRankUp.Get(), animate);
}

void TournamentBarUI::HideBadge(engine::GameObject* badge, bool animate) {
  // A badge that is already hidden starts no tween, so repeated hides cost nothing.
  if (badge == nullptr || !badge->ActiveSelf()) return;
  if (!animate) {
    badge->SetActive(false);
    return;
  }
  engine::Tween::KillTweensOf(badge->GetTransform());
  engine::Ref<engine::GameObject> badgeRef(badge);
  // Shrinks on unscaled time, so the badge still goes while game time is slowed or paused. It is
  // switched off only at the end, or the shrinking would not be seen.
  engine::Tween::Scale(badge->GetTransform(), 0.0f, kBadgeHideSeconds)
      .SetEase(engine::Ease::OutQuad)
      .SetUpdate(engine::UpdateType::Unscaled)
      .OnComplete([badgeRef] {
        if (engine::GameObject* b = badgeRef.Get()) b->SetActive(false);
      });
}

// ---- Star fly-in ---------------------------------------------------------------------------------

void TournamentBarUI::CollectStar(std::int32_t starAmount) {
  // With no stars there would be no landing, and it is the last landing that hides the layer
  // switched on next.
  if (starAmount < 1) return;
  if (engine::GameObject* layer = _sceneReferences._collectStarItemParent.Get()) layer->SetActive(true);
  _collectStarCoroutine = StartCoroutine(CollectStarRoutine(starAmount));
}

engine::Routine TournamentBarUI::CollectStarRoutine(std::int32_t starAmount) {
  co_await engine::WaitForFixedUpdate{};
  // Limits only how many stars are drawn; the amount collected is not changed here.
  const int count = std::min<int>(starAmount, kMaxFlyingStars);
  engine::Button* button = _sceneReferences._tournamentBarButton.Get();
  engine::RectTransform* target = button != nullptr ? button->GetGameObject()->GetRectTransform() : nullptr;
  // Taken before any star lands, so each landing can return the button to its resting size.
  const engine::Vec3 buttonScale = target != nullptr ? target->GetLocalScale() : engine::Vec3(1.0f);
  // Landings can come after the routine has ended, so the counter is shared and the objects are
  // held by Ref instead of as plain pointers.
  auto completed = std::make_shared<int>(0);
  engine::Ref<TournamentBarUI> self(this);
  engine::Ref<engine::RectTransform> targetRef(target);
  for (int i = 0; i < count; ++i) {
    engine::GameObject* star =
        engine::ObjectPool::Current().Spawn(_sceneReferences._collectStarItemPrefab, engine::Vec3(0.0f),
                                            engine::kQuatIdentity, _sceneReferences._collectStarItemContainer.Get());
    if (star == nullptr) continue;
    ++_launchedStars;
    star->GetTransform()->SetLocalPosition(engine::Vec3(engine::Random::Range(-kStarJitter, kStarJitter),
                                                        engine::Random::Range(-kStarJitter, kStarJitter), 0.0f));
    engine::Ref<engine::GameObject> starRef(star);
    CollectFlyIn::Fly(
        star->GetTransform(), target, kStarPopScale, kStarRestScale,
        [self, starRef, targetRef, buttonScale, completed, count] {
          if (engine::GameObject* s = starRef.Get()) engine::ObjectPool::Current().Despawn(s);
          if (engine::RectTransform* t = targetRef.Get()) {
            // Stars leave 0.05 seconds apart while a shake lasts 0.2, so a landing can interrupt
            // the previous shake. Restoring the scale first keeps the button from drifting in size
            // over several stars.
            engine::Tween::KillTweensOf(t);
            t->SetLocalScale(buttonScale);
            engine::Tween::ShakeScale(t, kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness, true)
                .SetUpdate(engine::UpdateType::Unscaled);
          }
          // Counts landings instead of testing for the last index, so the layer stays until all
          // the stars are down, in whatever order they arrive.
          if (++*completed >= count) {
            TournamentBarUI* bar = self.Get();
            engine::GameObject* layer = bar ? bar->_sceneReferences._collectStarItemParent.Get() : nullptr;
            if (layer != nullptr) layer->SetActive(false);
          }
        });
    co_await engine::WaitForSeconds{kStarGapSeconds};
  }
  co_await engine::WaitForSeconds{kStarTailSeconds};
}

// ---- Events --------------------------------------------------------------------------------------

void TournamentBarUI::Subscribe() {
  TournamentController* tournament = _tournamentController.Get();
  // The flag is set only once a controller was found, so a bar enabled without one can still
  // subscribe when it is next enabled.
  if (_subscribed || tournament == nullptr) return;
  _subscribed = true;
  tournament->OnTournamentRewardClaim.Subscribe(this, &TournamentBarUI::OnTournamentRewardClaim);
  tournament->OnTournamentPopupOpen.Subscribe(this, &TournamentBarUI::OnTournamentPopupOpen);
  tournament->OnTournamentPopupClose.Subscribe(this, &TournamentBarUI::OnTournamentPopupClose);
}

void TournamentBarUI::Unsubscribe() {
  if (!_subscribed) return;
  _subscribed = false;
  if (TournamentController* tournament = _tournamentController.Get()) {
    tournament->OnTournamentRewardClaim.Unsubscribe(this, &TournamentBarUI::OnTournamentRewardClaim);
    tournament->OnTournamentPopupOpen.Unsubscribe(this, &TournamentBarUI::OnTournamentPopupOpen);
    tournament->OnTournamentPopupClose.Unsubscribe(this, &TournamentBarUI::OnTournamentPopupClose);
  }
}

void TournamentBarUI::OnTournamentRewardClaim(const TournamentReward& reward) {
  HideTournamentWarning(true);
  _claimedTournamentReward = reward;
  // Freezes only for a prize with gold, because FlyClaimedRewardIn starts no coins for zero and
  // nothing would then follow the freeze.
  if (reward.GoldRewardAmount > 0) {
    if (GoldBarUI* gold = _sceneReferences._goldBarUI.Get()) gold->SetGoldBarFreezeStatus(true);
  }
  // A claim answered after its popup closed has no close left to wait for.
  if (!_isTournamentPopupShowing) FlyClaimedRewardIn();
}

void TournamentBarUI::OnTournamentPopupOpen() {
  _isTournamentPopupShowing = true;
  _claimedTournamentReward.reset();
}

void TournamentBarUI::OnTournamentPopupClose() {
  _isTournamentPopupShowing = false;
  ArrangeTournamentBar();
  // The usual path of a prize: a claim of 500 made in the open popup is stored and freezes the
  // gold bar, and this call then flies the 500 in once the popup no longer covers it.
  FlyClaimedRewardIn();
}

void TournamentBarUI::FlyClaimedRewardIn() {
  if (!_claimedTournamentReward) return;
  const std::int32_t gold = _claimedTournamentReward->GoldRewardAmount;
  // Cleared before the coins start, so a disable soon after the popup closes finds nothing left
  // and cannot fly the same prize twice.
  _claimedTournamentReward.reset();
  if (gold > 0) {
    if (GoldBarUI* bar = _sceneReferences._goldBarUI.Get()) bar->CollectCoin(gold, true, {0.0f, 0.0f}, nullptr);
  }
}

}  // namespace orvane
