/*
 * Moves the wheel angle through two phases, a run-up to a steady turn and a slow-down to a rest
 * angle picked when the stop is asked for, and tilts the pointer to match. FixedUpdate applies the
 * angle: MoveWheel stores a request that the next step takes over, and the per-frame Update reads
 * the result for the pointer and the tick sound. SpinWheelOfFortune has to come before
 * StopWheelOfFortune, which uses the slice index stored by the spin.
 */
#include "game/rewards/WheelOfFortuneSpinController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/core/AudioController.h"
#include "game/core/ControllerManager.h"
#include "game/core/VexoActionExtension.h"
#include "game/rewards/WheelOfFortuneController.h"

namespace orvane {

void WheelOfFortuneSpinController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _audioController = registry->AudioController;
    _wheelOfFortuneController = registry->WheelOfFortuneController;
  }
  // The registry lookup has to come first, because InitializeVariables asks the wheel controller
  // for the slice angle and falls back to 45 degrees, eight slices, without it.
  InitializeVariables();
  ResetUI();
}

void WheelOfFortuneSpinController::InitializeVariables() {
  IsSpinning = false;
  IsStopping = false;
  _shouldPlayIndicatorSound = true;
  _currentSpinMultiplier = 0.0f;
  _currentStopMultiplier = 0.0f;
  _rewardIndex = 0;
  const engine::RectTransform* holder = _sceneReferences._wheelParentRectTransform.Get();
  _initialWheelAngle = holder != nullptr ? holder->GetLocalEulerAngles().z : 0.0f;
  const WheelOfFortuneController* wheel = _wheelOfFortuneController.Get();
  _anglePerItem = wheel != nullptr ? wheel->GetWheelOfFortuneRewardAnglePerItem() : 45.0f;
  _stopSpinStartAngle = 0.0f;
  _stopSpinTargetAngle = 0.0f;
  _stopSpinMoveAngle = 0.0f;
  _indicatorTargetRotation = engine::Vec3(0.0f);
}

void WheelOfFortuneSpinController::ResetUI() {
  // A request still waiting would undo the zeroing at the next fixed step, so it is dropped as
  // well.
  _hasRequestedAngle = false;
  _wheelAngle = 0.0f;
  if (engine::RectTransform* image = _sceneReferences._wheelImageRectTransform.Get()) {
    image->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
  }
}

void WheelOfFortuneSpinController::SpinWheelOfFortune(std::int32_t rewardIndex) {
  if (IsSpinning) return;
  InitializeVariables();
  _rewardIndex = rewardIndex;
  _currentSpinMultiplier = 0.6f;
  IsSpinning = true;
  VexoActionExtension::SafeInvoke(OnSpinStart);
}

void WheelOfFortuneSpinController::StopWheelOfFortune() {
  if (!IsSpinning || IsStopping) return;
  const int turns =
      engine::Random::Range(_settings._minStopTurnCountBeforeStop, _settings._maxStopTurnCountBeforeStop + 1);
  const float a = _wheelAngle;
  const float f = std::fmod(a, 360.0f);
  // With 45-degree slices the spread is 33, so the offset stays within 16.5 degrees either way.
  const float spread = _anglePerItem - 12.0f;
  const float offset = engine::Random::Range(-spread / 2.0f, spread / 2.0f);
  // Taking f from a leaves whole turns, so the rest angle depends on the slice and the offset
  // alone. With a = -800, f = -80, two turns, 45-degree slices and index 3, the target before the
  // offset is -800 - (-80 + 720 + 90) = -1530, which is -90 within a turn.
  const float target =
      a - (f + static_cast<float>(turns) * 360.0f + _anglePerItem * static_cast<float>(_rewardIndex - 1)) + offset;
  _stopSpinStartAngle = a;
  _stopSpinTargetAngle = target;
  _stopSpinMoveAngle = target - a;
  _initialWheelAngle = 0.0f;
  IsSpinning = false;
  IsStopping = true;
}

void WheelOfFortuneSpinController::MoveWheel(float angle) {
  _requestedWheelAngle = angle;
  _hasRequestedAngle = true;
}

void WheelOfFortuneSpinController::FixedUpdate() {
  // The move asked for in the previous step lands now; every read below sees it.
  if (_hasRequestedAngle) {
    _wheelAngle = _requestedWheelAngle;
    _hasRequestedAngle = false;
    if (engine::RectTransform* image = _sceneReferences._wheelImageRectTransform.Get()) {
      image->SetLocalEulerAngles({0.0f, 0.0f, _wheelAngle});
    }
  }
  const float a = _wheelAngle;
  if (IsSpinning) {
    if (_currentSpinMultiplier > 0.0f) MoveWheel(a - _currentSpinMultiplier * _settings._speed);
    // The test comes before the addition, so the last step may pass 1: an accelerator of 0.25
    // gives 0.6, 0.85, 1.1 and then stays there.
    if (_currentSpinMultiplier < 1.0f) _currentSpinMultiplier += _settings._acceleratorMultiplier;
  } else if (IsStopping) {
    if (a > _stopSpinTargetAngle) {
      MoveWheel(a - _currentStopMultiplier * _settings._speed);
    } else {
      // The last step may have run past the target, so the wheel is set on it exactly; this move
      // lands at the next step, after OnSpinEnd has been raised.
      MoveWheel(_stopSpinTargetAngle);
      IsStopping = false;
      VexoActionExtension::SafeInvoke(OnSpinEnd, _rewardIndex);
    }
    // Both differences are negative while slowing down, so progress climbs from 0 towards 1. The
    // multiplier found here drives the next step's move.
    const float progress = _stopSpinMoveAngle != 0.0f ? (a - _stopSpinStartAngle) / _stopSpinMoveAngle : 1.0f;
    _currentStopMultiplier = std::lerp(_currentSpinMultiplier, _settings._minSpeed,
                                       std::clamp(_settings._stopAnimationCurve.Evaluate(progress), 0.0f, 1.0f));
  }
}

void WheelOfFortuneSpinController::Update() { UpdateIndicator(); }

void WheelOfFortuneSpinController::UpdateIndicator() {
  const float perItem = std::abs(_anglePerItem);
  if (perItem <= 0.0f) return;
  float z = std::fmod(_wheelAngle, 360.0f);
  if (z < 0.0f) z += 360.0f;
  float d = std::abs(std::fmod(360.0f - z, _anglePerItem));
  const float half = perItem / 2.0f;
  // The tilt is a triangle over the first half of the slice angle. With 45 degrees, d = 0 gives no
  // tilt, 11.25 the full tilt and 22.5 none again; beyond that d is held at 22.5 and the tick is
  // armed for the next slice.
  if (d > half) {
    _shouldPlayIndicatorSound = true;
    d = half;
  }
  if (IsSpinning || IsStopping) {
    const float quarter = perItem / 4.0f;
    float tilt;
    if (d <= quarter) {
      if (_shouldPlayIndicatorSound) {
        _shouldPlayIndicatorSound = false;
        if (AudioController* audio = _audioController.Get()) audio->PlayWheelOfFortuneIndicatorSound();
      }
      tilt = d / quarter * _settings._indicatorRotateMultiplier;
    } else {
      tilt = _settings._indicatorRotateMultiplier - (d - quarter) / quarter * _settings._indicatorRotateMultiplier;
    }
    _indicatorTargetRotation = {0.0f, 0.0f, tilt};
  } else {
    _indicatorTargetRotation = engine::Vec3(0.0f);
  }
  engine::RectTransform* indicator = _sceneReferences._indicatorRectTransform.Get();
  if (indicator == nullptr) return;
  // The clamp keeps a long frame from blending past the target.
  const float t = std::clamp(engine::Time::DeltaTime() * _settings._indicatorRotateLerpMultiplier, 0.0f, 1.0f);
  const engine::Quat from = indicator->GetLocalRotation();
  engine::Quat to = engine::EulerToQuat(_indicatorTargetRotation);
  // The shorter way round, then a normalised blend.
  if (glm::dot(from, to) < 0.0f) to = -to;
  indicator->SetLocalRotation(glm::normalize(from * (1.0f - t) + to * t));
}

}  // namespace orvane
