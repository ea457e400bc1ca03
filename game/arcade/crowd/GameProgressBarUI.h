#pragma once
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine

namespace orvane {

// The four-step course bar: three check boxes, then a hammer step and a diamond step, for a
// course's place in a cycle of four. ShowGameProgressUI arranges step (levelId - 1) mod 4: the fill,
// the marker of the current step pulsing, the check boxes of the steps behind, the last of them
// popping in.
class GameProgressBarUI : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::CanvasGroup> _gameProgressCanvasGroup;
    engine::Ref<engine::Image> _progressFillImage;
    engine::Ref<engine::Image> _hammerImage;
    engine::Ref<engine::Image> _diamondImage;
    engine::Ref<engine::Image> _indicatorImage;
    std::vector<engine::Ref<engine::Image>> _checkboxImages;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& References() const { return _sceneReferences; }

  static constexpr std::array<float, 4> _progressFillPositions{0.182f, 0.454f, 0.724f, 1.0f};
  static constexpr std::array<engine::Vec2, 4> _progressItemPositions{engine::Vec2{-76.5f, 1}, engine::Vec2{-26, 1},
                                                                      engine::Vec2{25, 1}, engine::Vec2{76.5f, 1}};
  static constexpr float kFadeSeconds = 0.15f;
  static constexpr float kPulseSeconds = 0.7f;
  static constexpr float kIndicatorFirstPulse = 1.15f;
  static constexpr float kPulse = 1.1f;
  static constexpr float kPopInStartScale = 0.01f;
  static constexpr float kPopInSeconds = 0.6f;
  static constexpr float kPopInDelay = 0.2f;

  // levelId counts from 1; a smaller one is taken as 1 (logged).
  void ShowGameProgressUI(int levelId);
  void HideGameProgressUI();
  void ResetUI();
  void SetGameProgressBarUIStatus(bool status);

 private:
  void Arrange(int step);

  SceneReferences _sceneReferences;
};

}  // namespace orvane
