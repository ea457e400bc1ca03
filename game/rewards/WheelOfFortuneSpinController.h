#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/AnimationCurve.h"

namespace orvane {

class AudioController;
class WheelOfFortuneController;

enum class RotateDirections : std::int32_t { Clockwise = -1, CounterClockwise = 1 };

// Turns the lucky wheel of its popup. It is told the winning slice before the spin, accelerates
// to a steady speed, turns until told to stop, then slows down along its stop curve over a random
// number of extra turns and comes to rest inside the winning slice (never within 6 degrees of a
// border). The angle is a plain angle in degrees (counterclockwise positive, not wrapped, so it
// runs negative), advanced once per fixed step: a requested angle takes effect at the next step,
// so every read within a step gives the angle at its start. The pointer above the wheel tilts as
// slice borders pass, one tick per slice, and follows its target every frame. A second spin
// continues from where the first rested.
class WheelOfFortuneSpinController : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::RectTransform> _wheelParentRectTransform;
    engine::Ref<engine::RectTransform> _wheelImageRectTransform;
    engine::Ref<engine::RectTransform> _indicatorRectTransform;
  };
  // The values laid out with the wheel in its popup's template.
  struct Settings {
    RotateDirections _rotateDirection = RotateDirections::Clockwise;
    float _speed = 0.0f;
    float _minSpeed = 0.0f;
    float _acceleratorMultiplier = 0.0f;
    std::int32_t _minStopTurnCountBeforeStop = 0;
    std::int32_t _maxStopTurnCountBeforeStop = 0;
    float _indicatorRotateMultiplier = 0.0f;
    float _indicatorRotateLerpMultiplier = 0.0f;
    engine::AnimationCurve _stopAnimationCurve;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }
  void SetSettings(Settings settings) { _settings = std::move(settings); }

  engine::Event<> OnSpinStart;
  engine::Event<std::int32_t> OnSpinEnd;

  bool IsSpinning = false;
  bool IsStopping = false;

  void Start() override;
  void FixedUpdate() override;
  void Update() override;

  // Ignored while spinning; otherwise starts a spin towards slice `rewardIndex` (1-based).
  void SpinWheelOfFortune(std::int32_t rewardIndex);
  // Ignored unless spinning and not yet stopping; picks the rest angle and starts slowing down.
  void StopWheelOfFortune();
  void InitializeVariables();
  void ResetUI();
  void ArrangeAppropriateUI() { ResetUI(); }

  // The wheel's angle in degrees (as of the last fixed step).
  float GetWheelAngle() const { return _wheelAngle; }
  float GetStopTargetAngle() const { return _stopSpinTargetAngle; }
  float GetCurrentSpinMultiplier() const { return _currentSpinMultiplier; }
  float GetCurrentStopMultiplier() const { return _currentStopMultiplier; }

 private:
  void MoveWheel(float angle);
  void UpdateIndicator();

  SceneReferences _sceneReferences;
  Settings _settings;
  engine::Ref<AudioController> _audioController;
  engine::Ref<WheelOfFortuneController> _wheelOfFortuneController;

  bool _shouldPlayIndicatorSound = true;
  std::int32_t _rewardIndex = 0;
  float _currentSpinMultiplier = 0.0f;
  float _currentStopMultiplier = 0.0f;
  float _initialWheelAngle = 0.0f;
  float _anglePerItem = 45.0f;
  float _stopSpinStartAngle = 0.0f;
  float _stopSpinTargetAngle = 0.0f;
  float _stopSpinMoveAngle = 0.0f;
  engine::Vec3 _indicatorTargetRotation{0.0f};
  float _wheelAngle = 0.0f;
  float _requestedWheelAngle = 0.0f;
  bool _hasRequestedAngle = false;
};

}  // namespace orvane
