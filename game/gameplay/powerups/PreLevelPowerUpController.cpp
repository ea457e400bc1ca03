/*
 * Plays the stored boosts one after another in a coroutine whose effects are chains of tweens. The
 * outer routine starts UseMagnet or UseExtraTime, which raises _isEffectInProgress, starts its
 * first tween and then waits on that flag. From there control passes through completion callbacks,
 * each building the next stage, until the last one lowers the flag and the outer routine moves on.
 * A chain that broke off would hold up the level start, so a missing magnet or token is replaced
 * by an interval of equal length. EndBoosts cuts the chain from outside, for a restart as well as
 * for destruction.
 */
#include "game/gameplay/powerups/PreLevelPowerUpController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/pool/ObjectPool.h"
#include "game/core/ControllerManager.h"
#include "game/core/VexoActionExtension.h"
#include "game/gameplay/board/PairMatchController.h"
#include "game/gameplay/board/PairMatchItem.h"
#include "game/gameplay/board/ParticleSpawner.h"
#include "game/gameplay/levels/LevelCourse.h"
#include "game/gameplay/powerups/PowerUpController.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace {

// Accepts an empty reference and then does nothing, so callers need not check the scene parents
// themselves.
void SetActive(const engine::Ref<engine::Transform>& transform, bool active) {
  if (engine::Transform* t = transform.Get()) t->GetGameObject()->SetActive(active);
}

}  // namespace

// Without a registry the three references stay empty; StartUsePreLevelPowerUps then finds no
// choice and calls back at once.
void PreLevelPowerUpController::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _powerUpController = registry->PowerUpController;
    _advertisementController = registry->AdvertisementController;
  }
}

void PreLevelPowerUpController::Start() { PreparePreLevelPowerUps(); }

void PreLevelPowerUpController::OnDestroy() { EndBoosts(); }

// Makes no Kill or StopCoroutine call. A running effect is ended by DestroyPreLevelPowerUps, which
// needs the handles dropped here and so has to come first.
void PreLevelPowerUpController::PreparePreLevelPowerUps() {
  SetActive(_sceneReferences._magnetParentTransform, false);
  SetActive(_sceneReferences._extraTimeParentTransform, false);
  _magnetShowSequence = {};
  _magnetHideSequence = {};
  _magnetCollectSequence = {};
  _extraTimeShowSequence = {};
  _extraTimeCollectSequence = {};
  _extraTimeCountUpSequence = {};
  _usePreLevelPowerUpsCoroutine.Reset();
  _isEffectInProgress = false;
}

void PreLevelPowerUpController::StartUsePreLevelPowerUps(Action onUsePreLevelPowerUps) {
  engine::Debug::Log("PreLevelPowerUpController: StartUsePreLevelPowerUps");
  std::vector<PowerUpTypes> types;
  if (const UserController* user = _userController.Get()) types = user->GetLastSelectedPreLevelPowerUps();
  // The buttons append to the stored choice in the order of the clicks, so this copy is sorted by
  // enum value to play the effects in the same order however the player chose.
  std::sort(types.begin(), types.end(),
            [](PowerUpTypes a, PowerUpTypes b) { return static_cast<int>(a) < static_cast<int>(b); });
  // Covers an empty choice and a missing user controller alike. The callback runs inside this
  // call, so the caller must be ready for it beforehand.
  if (types.empty()) {
    VexoActionExtension::SafeInvoke(onUsePreLevelPowerUps);
    return;
  }
  // An older routine is stopped first, so that two routines do not draw on the stock and share the
  // effect fields at once. Its callback is dropped with it.
  StopUsePreLevelPowerUps();
  _usePreLevelPowerUpsCoroutine =
      StartCoroutine(UsePreLevelPowerUps(std::move(types), std::move(onUsePreLevelPowerUps)));
}

void PreLevelPowerUpController::DestroyPreLevelPowerUps() {
  engine::Debug::Log("PreLevelPowerUpController: DestroyPreLevelPowerUps");
  EndBoosts();
}

// Works at any stage of either effect, as each object is looked up before use and its reference
// emptied afterwards. A unit already taken by UsePowerUp is not given back here.
void PreLevelPowerUpController::EndBoosts() {
  if (MagnetItem* magnet = _magnetItem.Get()) engine::Destroy(magnet->GetGameObject());
  if (engine::GameObject* token = _extraTimeObject.Get()) engine::Destroy(token);
  _magnetItem = {};
  _extraTimeObject = {};
  _magnetItems.clear();
  if (ParticleSpawner* burst = _extraTimeParticleSpawner.Get()) burst->StopParticle();
  _extraTimeParticleSpawner = {};
  // Passing false keeps the completion callbacks from running; a completed show tween would start
  // the next stage on objects that have just been destroyed.
  KillSequences(false);
  StopUsePreLevelPowerUps();
  // The routine is stopped by now. A live one would take the lowered flag as the end of its effect
  // and go on to the next boost.
  _isEffectInProgress = false;
}

// Touches only the coroutine; tweens that are already playing are left to KillSequences, which is
// why EndBoosts calls both.
void PreLevelPowerUpController::StopUsePreLevelPowerUps() {
  if (_usePreLevelPowerUpsCoroutine.IsRunning()) StopCoroutine(_usePreLevelPowerUpsCoroutine);
  _usePreLevelPowerUpsCoroutine.Reset();
}

void PreLevelPowerUpController::StopMagnetShowSequence(bool complete) { _magnetShowSequence.Kill(complete); }
void PreLevelPowerUpController::StopMagnetHideSequence(bool complete) { _magnetHideSequence.Kill(complete); }
void PreLevelPowerUpController::StopMagnetCollectSequence(bool complete) { _magnetCollectSequence.Kill(complete); }
void PreLevelPowerUpController::StopExtraTimeShowSequence(bool complete) { _extraTimeShowSequence.Kill(complete); }
void PreLevelPowerUpController::StopExtraTimeCollectSequence(bool complete) {
  _extraTimeCollectSequence.Kill(complete);
}
void PreLevelPowerUpController::StopExtraTimeCountUpSequence(bool complete) {
  _extraTimeCountUpSequence.Kill(complete);
}

void PreLevelPowerUpController::KillSequences(bool complete) {
  StopMagnetShowSequence(complete);
  StopMagnetHideSequence(complete);
  StopMagnetCollectSequence(complete);
  StopExtraTimeShowSequence(complete);
  StopExtraTimeCollectSequence(complete);
  StopExtraTimeCountUpSequence(complete);
}

// Edits a copy and stores it back whole: [Magnet, ExtraTime] without Magnet becomes [ExtraTime],
// and a type that is not in the list changes nothing.
void PreLevelPowerUpController::DropFromChoice(PowerUpTypes type) {
  UserController* user = _userController.Get();
  if (user == nullptr) return;
  std::vector<PowerUpTypes> choice = user->GetLastSelectedPreLevelPowerUps();
  choice.erase(std::remove(choice.begin(), choice.end(), type), choice.end());
  user->SetLastSelectedPreLevelPowerUps(std::move(choice));
}

// The list is taken by value, so the coroutine owns it across its waits and DropFromChoice can
// rewrite the stored choice while the loop runs. Leaving the loop early for want of a power-up
// controller still leads to the callback, since the level start depends on it.
engine::Routine PreLevelPowerUpController::UsePreLevelPowerUps(std::vector<PowerUpTypes> types,
                                                               Action onUsePreLevelPowerUps) {
  // The condition is asked again while waiting. Without an advertisement controller it is false
  // and the boosts begin at once.
  co_await engine::WaitWhile([this] {
    const AdvertisementController* ads = _advertisementController.Get();
    return ads != nullptr && ads->IsInterstitialShown;
  });
  for (PowerUpTypes type : types) {
    // This test comes before the stock is touched, and it allows the else branch below to treat
    // whatever is not Magnet as ExtraTime.
    if (type != PowerUpTypes::Magnet && type != PowerUpTypes::ExtraTime) {
      engine::Debug::LogWarning("PreLevelPowerUpController: " + ToString(type) + " is no pre-level boost; skipped");
      continue;
    }
    PowerUpController* powerUps = _powerUpController.Get();
    if (powerUps == nullptr) break;
    // Keeps UsePowerUp from being called with nothing to take: a stock of 1 passes, a stock of 0
    // drops the type and the loop goes on with the next one.
    if (powerUps->GetAppropriatePowerUpDataFromType(type).powerUpAmount <= 0) {
      engine::Debug::LogWarning("PreLevelPowerUpController: no " + ToString(type) +
                                " left; it is not used and leaves the choice");
      DropFromChoice(type);
      continue;
    }
    // The unit is taken before the effect plays, so a restart in the middle of the effect still
    // costs it.
    powerUps->UsePowerUp(type);
    // Each effect is awaited to its end, because both use the same _isEffectInProgress flag and
    // must not overlap.
    if (type == PowerUpTypes::Magnet) {
      co_await UseMagnet();
    } else {
      co_await UseExtraTime();
    }
  }
  // The handle is emptied before the callback, so that IsUsingPreLevelPowerUps is already false
  // there and a new start from inside it does not try to stop this routine.
  _usePreLevelPowerUpsCoroutine.Reset();
  VexoActionExtension::SafeInvoke(onUsePreLevelPowerUps);
}

// ---------------------------------------------------------------------------------------------
// Magnet

engine::Routine PreLevelPowerUpController::UseMagnet() {
  // With five sets the whole effect takes about 2.76 s: 1 s here, 0.6 s to show, 0.664 s to pull
  // and 0.5 s to hide.
  co_await engine::WaitForSeconds(kEffectStartDelay);
  LevelCourse* course = _sceneReferences._gamePlaySceneController.Get();
  PairMatchController* board = course != nullptr ? course->GetPairMatchController() : nullptr;
  _magnetItems.clear();
  // These positions serve when there is no board: with the default offsets the magnet then travels
  // from x = -6 through 0 to 6.
  engine::Vec3 start{-_magnetShowOffsetX, _magnetPosY, -_magnetOffsetZ};
  engine::Vec3 show{0.0f, _magnetPosY, -_magnetOffsetZ};
  _magnetHidePosition = {_magnetHideOffsetX, _magnetPosY, -_magnetOffsetZ};
  if (board != nullptr) {
    // Kept as references, not plain pointers, because the later stages run after tweens, when an
    // item may be gone; they check each one before use.
    for (PairMatchItem* item : board->GetRandomPairMatchItemsWithTripletsAndRemoveFromList(kMagnetPairCount)) {
      _magnetItems.emplace_back(item);
    }
    // With the default offsets, a left border at x = -3 and a right one at x = 3, the magnet comes
    // from -9, stops at 0 and leaves to 9. The three points share one height and one z, so it
    // moves along x only.
    const float z = board->GetCenterBorderPosition().z - _magnetOffsetZ;
    start = {board->GetLeftBorderPosition().x - _magnetShowOffsetX, _magnetPosY, z};
    show = {0.0f, _magnetPosY, z};
    _magnetHidePosition = {board->GetRightBorderPosition().x + _magnetHideOffsetX, _magnetPosY, z};
  }
  engine::Transform* parent = _sceneReferences._magnetParentTransform.Get();
  if (parent != nullptr) {
    // The parent takes the start position and the magnet is put at its local origin, so the show
    // tween begins there.
    parent->SetPosition(start);
    parent->GetGameObject()->SetActive(true);
  }
  engine::GameObject* magnetObject = engine::Resources::Instantiate(_sceneReferences._magnetPrefab, parent);
  _magnetItem = magnetObject != nullptr ? magnetObject->GetComponent<MagnetItem>() : nullptr;
  if (magnetObject != nullptr) {
    magnetObject->GetTransform()->SetLocalPositionAndRotation(engine::Vec3(0), engine::kQuatIdentity);
  } else {
    engine::Debug::LogError("PreLevelPowerUpController: no magnet template \"" + _sceneReferences._magnetPrefab + "\"");
  }
  // Must be raised before the wait at the end; with the flag still false the routine would go on
  // at once, while the magnet is only starting to move.
  _isEffectInProgress = true;

  // The completion callbacks hold this reference and look the controller up when they run, since
  // it may be destroyed while a tween plays.
  const engine::Ref<PreLevelPowerUpController> self(this);
  _magnetShowSequence = engine::Tween::Sequence();
  if (MagnetItem* magnet = _magnetItem.Get()) {
    _magnetShowSequence.Append(
        engine::Tween::Move(magnet->GetTransform(), show, kMagnetShowDuration).SetEase(engine::Ease::OutBack));
  } else {
    _magnetShowSequence.AppendInterval(kMagnetShowDuration);
  }
  _magnetShowSequence
      .OnComplete([self] {
        if (PreLevelPowerUpController* controller = self.Get()) controller->StartMagnetPull();
      })
      .SetLink(GetGameObject());
  // Ends when OnMagnetHidden lowers the flag, two sequences after the one started here.
  co_await engine::WaitWhile([this] { return _isEffectInProgress; });
}

// Hands the picked items to the magnet's carrier and moves each to the left or right collect
// point. A missing point falls back to the magnet's own position, and a missing magnet to the
// world origin.
void PreLevelPowerUpController::StartMagnetPull() {
  MagnetItem* magnet = _magnetItem.Get();
  const MagnetItem::SceneReferences* parts = magnet != nullptr ? &magnet->GetSceneReferences() : nullptr;
  engine::Transform* carrier = parts != nullptr ? parts->_collectItemsParentTransform.Get() : nullptr;
  const engine::Transform* left = parts != nullptr ? parts->_leftCollectTransform.Get() : nullptr;
  const engine::Transform* right = parts != nullptr ? parts->_rightCollectTransform.Get() : nullptr;
  const engine::Vec3 fallback = magnet != nullptr ? magnet->GetTransform()->GetPosition() : engine::Vec3(0);
  const engine::Vec3 leftPosition = left != nullptr ? left->GetPosition() : fallback;
  const engine::Vec3 rightPosition = right != nullptr ? right->GetPosition() : fallback;
  _magnetCollectSequence = engine::Tween::Sequence();
  for (std::size_t i = 0; i < _magnetItems.size(); ++i) {
    PairMatchItem* item = _magnetItems[i].Get();
    if (item == nullptr) continue;
    // Counts on the three items of a set lying next to each other: item 7 is member 1 of set 2. An
    // empty slot is skipped but keeps its index, so the grouping of the others does not shift.
    const std::size_t set = i / 3;
    const std::size_t member = i % 3;
    item->EnterCarriedState();
    // StartMagnetHide moves only the magnet, so an item leaves with it only by being parented to
    // its carrier.
    if (carrier != nullptr) item->GetTransform()->SetParent(carrier, true);
    // Member 0 goes left, member 1 goes right and member 2 alternates by set to keep the sides
    // even: fifteen items split into 8 left and 7 right.
    const bool toLeft = member == 0 || (member == 2 && set % 2 == 0);
    // Insert places each move at a fixed time, so the sets overlap: set 4 starts at 0.264 s and
    // arrives at 0.664 s.
    _magnetCollectSequence.Insert(
        kMagnetPullStagger * static_cast<float>(set),
        engine::Tween::Move(item->GetTransform(), toLeft ? leftPosition : rightPosition, kMagnetPullDuration)
            .SetEase(engine::Ease::InQuad));
  }
  const engine::Ref<PreLevelPowerUpController> self(this);
  _magnetCollectSequence
      .OnComplete([self] {
        if (PreLevelPowerUpController* controller = self.Get()) controller->StartMagnetHide();
      })
      .SetLink(GetGameObject());
}

// Runs when the pull completes. The target was worked out in UseMagnet, where the board's borders
// are read.
void PreLevelPowerUpController::StartMagnetHide() {
  const engine::Ref<PreLevelPowerUpController> self(this);
  _magnetHideSequence = engine::Tween::Sequence();
  if (MagnetItem* magnet = _magnetItem.Get()) {
    _magnetHideSequence.Append(engine::Tween::Move(magnet->GetTransform(), _magnetHidePosition, kMagnetHideDuration)
                                   .SetEase(engine::Ease::InBack));
  } else {
    _magnetHideSequence.AppendInterval(kMagnetHideDuration);
  }
  _magnetHideSequence
      .OnComplete([self] {
        if (PreLevelPowerUpController* controller = self.Get()) controller->OnMagnetHidden();
      })
      .SetLink(GetGameObject());
}

void PreLevelPowerUpController::OnMagnetHidden() {
  // The items first (last first), then the magnet that carries them.
  for (auto it = _magnetItems.rbegin(); it != _magnetItems.rend(); ++it) {
    if (PairMatchItem* item = it->Get()) item->DestroyPairMatchItem();
  }
  _magnetItems.clear();
  if (MagnetItem* magnet = _magnetItem.Get()) engine::Destroy(magnet->GetGameObject());
  _magnetItem = {};
  SetActive(_sceneReferences._magnetParentTransform, false);
  // Releases the wait in UseMagnet, and comes last so that the next boost begins with the items
  // and the magnet already dealt with.
  _isEffectInProgress = false;
}

// ---------------------------------------------------------------------------------------------
// Extra time

engine::Routine PreLevelPowerUpController::UseExtraTime() {
  // The whole effect takes 2.8 s: 1 s here, 0.4 s to show, 0.4 s to fly and 1 s to count up.
  co_await engine::WaitForSeconds(kEffectStartDelay);
  engine::Transform* parent = _sceneReferences._extraTimeParentTransform.Get();
  engine::GameObject* token = engine::Resources::Instantiate(_sceneReferences._extraTimePrefab, parent);
  _extraTimeObject = token;
  if (token != nullptr) {
    token->GetTransform()->SetLocalPositionAndRotation(engine::Vec3(0), engine::kQuatIdentity);
    // The small scale is set before the parent is activated below, so the token does not flash up
    // at its template size.
    token->GetTransform()->SetLocalScale(_extraTimeShowInitialScale);
  } else {
    engine::Debug::LogError("PreLevelPowerUpController: no extra-time template \"" + _sceneReferences._extraTimePrefab +
                            "\"");
  }
  if (parent != nullptr) parent->GetGameObject()->SetActive(true);
  _isEffectInProgress = true;

  const engine::Ref<PreLevelPowerUpController> self(this);
  const engine::RectTransform* clock = _sceneReferences._countdownTimeIconRectTransform.Get();
  // Read once before the token is shown, so the flight ends where the clock stood at this moment.
  // Without a clock the target is the world origin.
  const engine::Vec3 clockPosition = clock != nullptr ? clock->GetPosition() : engine::Vec3(0);
  _extraTimeShowSequence = engine::Tween::Sequence();
  if (token != nullptr) {
    _extraTimeShowSequence.Append(
        engine::Tween::Scale(token->GetTransform(), _extraTimeShowTargetScale, kExtraTimeShowDuration)
            .SetEase(engine::Ease::OutBack));
  } else {
    _extraTimeShowSequence.AppendInterval(kExtraTimeShowDuration);
  }
  _extraTimeShowSequence
      .OnComplete([self, clockPosition] {
        PreLevelPowerUpController* controller = self.Get();
        if (controller == nullptr) return;
        // Stored in the member and not in a local, so that KillSequences reaches this second stage
        // too.
        controller->_extraTimeCollectSequence = engine::Tween::Sequence();
        if (engine::GameObject* flying = controller->_extraTimeObject.Get()) {
          engine::Transform* t = flying->GetTransform();
          // Both tweens are inserted at 0, so the token shrinks from 1.4 to 0.2 while it flies.
          controller->_extraTimeCollectSequence
              .Insert(0.0f,
                      engine::Tween::Scale(t, controller->_extraTimeCollectTargetScale, kExtraTimeCollectDuration))
              .Insert(0.0f,
                      engine::Tween::Move(t, clockPosition, kExtraTimeCollectDuration).SetEase(engine::Ease::InBack));
        } else {
          controller->_extraTimeCollectSequence.AppendInterval(kExtraTimeCollectDuration);
        }
        controller->_extraTimeCollectSequence
            .OnComplete([self] {
              if (PreLevelPowerUpController* c = self.Get()) c->OnExtraTimeCollected();
            })
            .SetLink(controller->GetGameObject());
      })
      .SetLink(GetGameObject());
  co_await engine::WaitWhile([this] { return _isEffectInProgress; });
}

// Raises the countdown first and animates it afterwards. A missing clock skips only the shake and
// the burst; the count-up still runs, because its completion is what releases UseExtraTime.
void PreLevelPowerUpController::OnExtraTimeCollected() {
  if (engine::GameObject* token = _extraTimeObject.Get()) engine::Destroy(token);
  _extraTimeObject = {};
  engine::RectTransform* clock = _sceneReferences._countdownTimeIconRectTransform.Get();
  if (clock != nullptr) {
    engine::Tween::ShakeScale(clock, kClockShakeDuration, kClockShakeStrength, 10, 90.0f, true);
  }
  LevelCourse* course = _sceneReferences._gamePlaySceneController.Get();
  if (course != nullptr) course->IncreaseCountdownSeconds(kExtraTimeSeconds, false);
  if (clock != nullptr && !_sceneReferences._extraTimePowerUpParticleSpawnerPrefab.empty()) {
    engine::GameObject* burst =
        engine::ObjectPool::Current().Spawn(_sceneReferences._extraTimePowerUpParticleSpawnerPrefab,
                                            clock->GetPosition(), engine::EulerToQuat(kExtraTimeParticleEulerAngles));
    ParticleSpawner* spawner = burst != nullptr ? burst->GetComponentInChildren<ParticleSpawner>() : nullptr;
    if (spawner != nullptr) spawner->PlayParticle(kExtraTimeParticleLifeTime);
    // Kept so that EndBoosts can stop the burst when a restart comes before it has finished.
    _extraTimeParticleSpawner = spawner;
  }

  // Read after the increase, so the added seconds are already in it: with 45 s left it is 105, and
  // the text counts from 45 to 105. Without a level course the tween runs from 0 to 60 with
  // nothing to show, but still completes.
  const int countdown = course != nullptr ? course->CountdownSeconds : kExtraTimeSeconds;
  const engine::Ref<LevelCourse> shown(course);
  const engine::Ref<PreLevelPowerUpController> self(this);
  _extraTimeCountUpSequence = engine::Tween::Value(GetGameObject(), static_cast<float>(countdown - kExtraTimeSeconds),
                                                   static_cast<float>(countdown), kCountUpDuration,
                                                   [shown](float seconds) {
                                                     // The tween yields fractions, so the text shows the
                                                     // nearest whole second, 59.5 as 60. Only the display
                                                     // changes here.
                                                     if (LevelCourse* b = shown.Get())
                                                       b->ShowCountdownSeconds(static_cast<int>(std::lround(seconds)));
                                                   })
                                  .SetEase(engine::Ease::OutQuad)
                                  .OnComplete([self, shown, countdown] {
                                    if (LevelCourse* b = shown.Get()) b->ShowCountdownSeconds(countdown);
                                    PreLevelPowerUpController* controller = self.Get();
                                    if (controller == nullptr) return;
                                    SetActive(controller->_sceneReferences._extraTimeParentTransform, false);
                                    // Lowered only after the count-up, so the level start is not
                                    // called back while the text is still changing.
                                    controller->_isEffectInProgress = false;
                                  });
}

}  // namespace orvane
