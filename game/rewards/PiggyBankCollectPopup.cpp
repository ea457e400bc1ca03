/*
 * Plays the piggy bank animation after a level and then closes the popup. Start compares the
 * stored gold with the bank's maximum and runs one of two routines: coins that fly in and raise
 * the number, or coins that bounce off. Both take coins from the object pool, send them off 0.2
 * seconds apart and count them down in _coinsInFlight, and the last coin to finish sets off the
 * closing. Animations run on unscaled time, and callbacks hold the popup through a Ref because it
 * may be gone when they fire.
 */
#include "game/rewards/PiggyBankCollectPopup.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Text.h"
#include "game/core/AudioController.h"
#include "game/core/ControllerManager.h"
#include "game/profile/UserController.h"
#include "game/rewards/PiggyBankController.h"

namespace orvane {
namespace {

constexpr float kPunch = 0.04f;
// Shorter than the 0.2 seconds between two coins, so one coin's punch can end before the next coin
// lands.
constexpr float kPunchSeconds = 0.18f;
constexpr int kPunchVibrato = 10;

// A scale punch: out by `punch` on each axis and back, swinging `vibrato` times while it fades,
// ending at the start scale.
engine::Tween PunchScale(engine::Transform* transform, float punch, float duration, int vibrato) {
  // The rest scale is read once, when the tween is built, and every frame is computed from it, so
  // rounding can't pile up. Building a punch during another one would take a swung scale as the
  // rest scale.
  const engine::Vec3 start = transform->GetLocalScale();
  engine::Ref<engine::Transform> target(transform);
  return engine::Tween::Value(transform, 0.0f, 1.0f, duration, [target, start, punch, vibrato](float t) {
    engine::Transform* moving = target.Get();
    if (moving == nullptr) return;
    // The sine gives the swing and (1 - t) the fade. With vibrato 10, t = 0.05 gives sin(pi / 2) ×
    // 0.95, a scale offset of 0.038 for a punch of 0.04; at t = 1 the factor is 0 and the start
    // scale is back.
    const float swing = std::sin(t * static_cast<float>(vibrato) * std::numbers::pi_v<float>) * (1.0f - t);
    moving->SetLocalScale(start + engine::Vec3(punch * swing));
  });
}

}  // namespace

void PiggyBankCollectPopup::Awake() {
  // Without a registry the references stay empty; the code below checks each one before using it.
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _piggyBankController = registry->PiggyBankController;
    _audioController = registry->AudioController;
    _userController = registry->UserController;
  }
}

void PiggyBankCollectPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  if (popupArgs) _onClose = popupArgs->OnPopupClose;
}

// The shown number is read before the bank is increased, so it starts at the old amount and the
// coins can count it up. A missing user reads as 0.
void PiggyBankCollectPopup::Start() {
  const UserController* user = _userController.Get();
  _currentPiggyBankCollectedGoldCount = user != nullptr ? user->GetPiggyBankCollectedGoldCount() : 0;
  UpdateTotalText();
  if (engine::RectTransform* mask = _sceneReferences._piggyBankMaskImageRectTransform.Get()) {
    mask->GetGameObject()->SetActive(false);
  }
  engine::RectTransform* progress = _sceneReferences._piggyBankProgressRectTransform.Get();
  // Decided on the amount before this level's gold: a bank just below the maximum still gets the
  // collect animation.
  if (_currentPiggyBankCollectedGoldCount >= PiggyBankController::kUnlockMaxGold) {
    if (progress != nullptr) progress->SetLocalScale(engine::Vec3(1.0f));
    _denyGoldCoroutine = StartCoroutine(DenyGoldRoutine());
  } else {
    if (engine::RectTransform* mask = _sceneReferences._piggyBankMaskImageRectTransform.Get()) {
      mask->GetGameObject()->SetActive(true);
    }
    // Starts at 0.9 to leave room for the coins, which together add 0.1 and bring the bar to full
    // scale.
    if (progress != nullptr) progress->SetLocalScale(engine::Vec3(0.9f));
    _collectGoldCoroutine = StartCoroutine(CollectGoldRoutine(_collectGoldCount));
  }
  // Runs in both cases and has to stay below the read at the top, or the coins would be added to
  // an amount that already contains them.
  if (PiggyBankController* piggyBank = _piggyBankController.Get()) piggyBank->IncreasePiggyBankCollectedGoldCount();
}

void PiggyBankCollectPopup::OnDestroy() {
  // Each handle holds only the sequence started last, as every coin assigns it again; the
  // sequences are also linked to the popup with SetLink.
  _collectGoldSequence.Kill();
  _denyGoldSequence.Kill();
  _shakeSequence.Kill();
}

void PiggyBankCollectPopup::UpdateTotalText() {
  engine::Text* text = _sceneReferences._totalCollectedGoldCountText.Get();
  if (text == nullptr) return;
  text->SetText(_currentPiggyBankCollectedGoldCount >= PiggyBankController::kUnlockMaxGold
                    ? std::string(kFullText)
                    : std::to_string(_currentPiggyBankCollectedGoldCount));
}

void PiggyBankCollectPopup::PunchPiggy(bool withText) {
  // A punch that is still running is left to finish, because a new one would take the swung scale
  // as its start and the piggy would not return to its size.
  if (_shakeSequence.IsActive()) return;
  _shakeSequence = engine::Tween::Sequence();
  if (engine::RectTransform* piggy = _sceneReferences._piggyBankImageRectTransform.Get()) {
    _shakeSequence.Insert(0.0f, PunchScale(piggy, kPunch, kPunchSeconds, kPunchVibrato).SetEase(engine::Ease::OutQuad));
  }
  if (engine::RectTransform* total = _sceneReferences._totalCollectedGoldCountRectTransform.Get(); withText && total) {
    _shakeSequence.Insert(0.0f, PunchScale(total, kPunch, kPunchSeconds, kPunchVibrato).SetEase(engine::Ease::OutQuad));
  }
  _shakeSequence.SetUpdate(engine::UpdateType::Unscaled).SetLink(this);
}

engine::Routine PiggyBankCollectPopup::CollectGoldRoutine(std::int32_t goldCount) {
  // 200 gold make 5 coins, each worth a progress step of 0.1 / 5 = 0.02. An amount below one coin
  // gives 0 coins, hence the guard against dividing by zero.
  const int coins = goldCount / kCoinValue;
  const float progressStep = coins > 0 ? 0.1f / static_cast<float>(coins) : 0.0f;
  // Every coin counts down once when it arrives (or is not there to fly).
  _coinsInFlight = coins;
  engine::Ref<PiggyBankCollectPopup> self(this);
  for (int i = 0; i < coins; ++i) {
    // The first coin leaves at once; with 5 coins the last leaves after about 0.8 seconds and
    // lands 0.4 later.
    if (i > 0) co_await engine::WaitForSecondsRealtime{0.2};
    // Looked up again for each coin, since the objects may have gone during the wait.
    engine::RectTransform* container = _sceneReferences._goldCollectItemContainer.Get();
    engine::RectTransform* collect = _sceneReferences._collectRectTransform.Get();
    engine::GameObject* coin =
        container != nullptr && collect != nullptr && !_sceneReferences._goldCollectItemPrefab.empty()
            ? engine::ObjectPool::Current().Spawn(_sceneReferences._goldCollectItemPrefab, container->GetPosition(),
                                                  engine::kQuatIdentity, container)
            : nullptr;
    // A coin that can't be shown still counts as arrived; otherwise the counter would never reach
    // 0 and the popup would stay open.
    if (coin == nullptr) {
      OnCollectGoldArrived(progressStep);
      continue;
    }
    engine::Transform* coinTransform = coin->GetTransform();
    coinTransform->SetPosition(container->GetPosition());
    const engine::Vec3 target = collect->GetPosition();
    engine::Ref<engine::GameObject> coinRef(coin);
    _collectGoldSequence = engine::Tween::Sequence();
    // Different easings on the two axes bend the flight into a curve.
    _collectGoldSequence
        .Insert(0.0f, engine::Tween::MoveX(coinTransform, target.x, 0.4f).SetEase(engine::Ease::OutQuad))
        .Insert(0.0f, engine::Tween::MoveY(coinTransform, target.y, 0.4f).SetEase(engine::Ease::InSine))
        .SetUpdate(engine::UpdateType::Unscaled)
        .SetLink(this)
        .OnComplete([self, coinRef, progressStep] {
          // The coin goes back to the pool even if the popup is already gone; only the second step
          // needs the popup.
          if (engine::GameObject* arrived = coinRef.Get()) engine::ObjectPool::Current().Despawn(arrived);
          if (PiggyBankCollectPopup* popup = self.Get()) popup->OnCollectGoldArrived(progressStep);
        });
  }
  // With no coins nothing arrives, so the closing has to be started here.
  if (coins <= 0) OnCollectCompleted();
  co_await engine::WaitUntil{[this] { return _coinsInFlight <= 0; }};
  co_await engine::WaitForSecondsRealtime{1.0};
}

void PiggyBankCollectPopup::OnCollectGoldArrived(float progressStep) {
  if (AudioController* audio = _audioController.Get()) audio->PlayPiggyBankCollectSound();
  if (engine::RectTransform* progress = _sceneReferences._piggyBankProgressRectTransform.Get()) {
    // The running growth is ended before the next one starts, so two tweens don't drive the same
    // scale.
    _progressGrowth.Kill(true);
    _progressGrowth = engine::Tween::Scale(progress, progress->GetLocalScale() + engine::Vec3(progressStep), 0.18f)
                          .SetUpdate(engine::UpdateType::Unscaled)
                          .SetLink(this);
  }
  PunchPiggy(true);
  // Counts in step with the animation; the bank itself was already increased in Start.
  _currentPiggyBankCollectedGoldCount += kCoinValue;
  UpdateTotalText();
  if (--_coinsInFlight > 0) return;
  // Every coin has arrived: the number is the stored amount.
  const UserController* user = _userController.Get();
  // Replaces the counted number, which can differ from the stored one, for example when the bank
  // took less than the full amount.
  if (user != nullptr) _currentPiggyBankCollectedGoldCount = user->GetPiggyBankCollectedGoldCount();
  UpdateTotalText();
  OnCollectCompleted();
}

void PiggyBankCollectPopup::OnCollectCompleted() {
  if (engine::RectTransform* mask = _sceneReferences._piggyBankMaskImageRectTransform.Get()) {
    mask->GetGameObject()->SetActive(false);
  }
  engine::Ref<PiggyBankCollectPopup> self(this);
  // Leaves the final number on screen for a second. The close callback is read from the popup when
  // the time is up, not copied now.
  StartCoroutine(InvokeActionAfterGivenTime(1.0f, [self] {
    if (PiggyBankCollectPopup* popup = self.Get()) popup->ClosePopup(true, popup->_onClose);
  }));
}

engine::Routine PiggyBankCollectPopup::DenyGoldRoutine() {
  // Set to the full number before the first coin, so a coin that is skipped at once can't bring
  // the counter to 0 while others are still to come.
  _coinsInFlight = kDenyCoinCount;
  engine::Ref<PiggyBankCollectPopup> self(this);
  for (int i = 0; i < kDenyCoinCount; ++i) {
    if (i > 0) co_await engine::WaitForSecondsRealtime{0.2};
    engine::RectTransform* container = _sceneReferences._goldCollectItemContainer.Get();
    engine::RectTransform* deny = _sceneReferences._denyRectTransform.Get();
    engine::RectTransform* denyLeft = _sceneReferences._denyLeftRectTransform.Get();
    // One missing anchor is enough to skip the coin, since its path needs both the point of impact
    // and the point it falls to.
    if (container == nullptr || deny == nullptr || denyLeft == nullptr ||
        _sceneReferences._goldCollectItemPrefab.empty()) {
      OnDenyCoinDone();
      continue;
    }
    engine::GameObject* coin = engine::ObjectPool::Current().Spawn(
        _sceneReferences._goldCollectItemPrefab, container->GetPosition(), engine::kQuatIdentity, container);
    if (coin == nullptr) {
      OnDenyCoinDone();
      continue;
    }
    engine::Transform* coinTransform = coin->GetTransform();
    coinTransform->SetPosition(container->GetPosition());
    const engine::Vec3 first = deny->GetPosition();
    const engine::Vec3 second = denyLeft->GetPosition();
    engine::Ref<engine::GameObject> coinRef(coin);
    _denyGoldSequence = engine::Tween::Sequence();
    // Two legs on one timeline: to the piggy until 0.4 seconds, then away to the left anchor until
    // 1.0. The callback at 0.4 sits at the turn, so sound and punch meet the impact.
    _denyGoldSequence.Insert(0.0f, engine::Tween::MoveX(coinTransform, first.x, 0.4f).SetEase(engine::Ease::OutQuad))
        .Insert(0.0f, engine::Tween::MoveY(coinTransform, first.y, 0.4f).SetEase(engine::Ease::InSine))
        .InsertCallback(0.4f,
                        [self] {
                          PiggyBankCollectPopup* popup = self.Get();
                          if (popup == nullptr) return;
                          if (AudioController* audio = popup->_audioController.Get()) audio->PlayPiggyBankDenySound();
                          // The number is not punched, because no gold was added.
                          popup->PunchPiggy(false);
                        })
        .Insert(0.4f, engine::Tween::MoveX(coinTransform, second.x, 0.6f).SetEase(engine::Ease::OutQuad))
        .Insert(0.4f, engine::Tween::MoveY(coinTransform, second.y, 0.6f).SetEase(engine::Ease::OutBack))
        .SetUpdate(engine::UpdateType::Unscaled)
        .SetLink(this)
        .OnComplete([self, coinRef] {
          if (engine::GameObject* done = coinRef.Get()) engine::ObjectPool::Current().Despawn(done);
          if (PiggyBankCollectPopup* popup = self.Get()) popup->OnDenyCoinDone();
        });
  }
}

void PiggyBankCollectPopup::OnDenyCoinDone() {
  // Testing for exactly 0 closes the popup once, with the last of the seven coins: it leaves after
  // about 1.2 seconds and is done one second later. No pause follows, unlike after collecting.
  if (--_coinsInFlight == 0) ClosePopup(true, _onClose);
}

}  // namespace orvane
