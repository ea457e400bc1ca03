#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace orvane {

// A bar from the current level number to the next that fills as the progress value grows
// (SetTargetProgress) towards the target given to StartLevelProgress, and plays its finish
// animation ("LevelProgress") at 100 %. The fill and the texts follow every frame after all
// movement; the finish is tested every frame before that.
class LevelProgressBarUI : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Image> _startProgressImage;
    engine::Ref<engine::Image> _fillProgressImage;
    engine::Ref<engine::Image> _levelProgressImage;
    engine::Ref<engine::Image> _finishProgressImage;
    engine::Ref<engine::Text> _startLevelText;
    engine::Ref<engine::Text> _finishLevelText;
    engine::Ref<engine::Text> _levelProgressPercentText;
    engine::Ref<engine::Animator> _progressAnimator;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& References() const { return _sceneReferences; }

  static constexpr float kFadeSeconds = 0.2f;
  static constexpr int kScorePerBar = 50;
  std::string _progressFinishAnimationKey = "LevelProgress";

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

  void StartLevelProgress(int levelId, float targetProgressValue, engine::Color progressColor);
  void SetTargetProgress(float targetProgress) { _targetOffset = targetProgress; }
  void StopLevelProgress();
  void SetLevelProgressStatus(bool isActive);

  bool IsProgressing() const { return _shouldProgress; }
  float CurrentProgressValue() const { return _currentProgressValue; }
  std::int32_t CurrentScore() const { return _currentScore; }

 private:
  SceneReferences _sceneReferences;
  bool _shouldProgress = false;
  std::int32_t _startScore = 0;
  std::int32_t _currentScore = 0;
  float _targetOffset = 0.0f;
  float _progressOffset = 0.0f;
  float _currentProgressValue = 0.0f;
  float _targetProgressValue = 0.0f;
  engine::Color _progressCompletedColor{1, 1, 1, 1};
  engine::Color _progressUncompletedColor{1, 1, 1, 1};
};

}  // namespace orvane
