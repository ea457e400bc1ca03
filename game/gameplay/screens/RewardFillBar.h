#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace orvane {

// The fill bar of the pack progress, shown by the level-end reward popup and the pack reward
// screen: a filled picture set in the template.
class RewardFillBar : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::Image> _fillBarImage;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }

  // Fill amount 0, bar active.
  void ActivateFillBar();
  void DeactivateFillBar();
  void SetFillBarProgress(float fillBarProgress);
  void AddFillBarProgress(float fillBarProgress);
  float GetFillBarProgress() const;
  // Tweens the fill amount to its current value plus `fillBarProgress` in `duration`, then runs
  // the callback.
  void FillWithEase(float fillBarProgress, float duration, engine::Ease ease, std::function<void()> callback);

  // One win towards the next pack: its level offset (at least 1), the progress before and after
  // (one more, at most the offset), the levels it adds and both as shares of the offset.
  struct PackProgress {
    std::int32_t offset = 1;
    std::int32_t before = 0;
    std::int32_t after = 0;
    std::int32_t delta = 0;
    float currentPercent = 0.0f;
    float newPercent = 0.0f;

    static PackProgress OfOneWin(std::int32_t before, std::int32_t offset);
  };

  // What one fill of the pack progress needs: the bar and its percentage text, the shape of the
  // fill over time, the progress, how much of the curve one physics step covers, and the scaled
  // wait before it starts.
  struct ProgressFill {
    engine::Ref<RewardFillBar> bar;
    engine::Ref<engine::Text> percentageText;
    engine::AnimationCurve curve;
    PackProgress progress;
    float stepScale = 1.0f;
    float startDelay = 0.0f;
  };
  // The fill as a routine, for the screen that owns it to start (it ends with that screen): the
  // bar follows the curve from the current to the new share, a step per physics step, the text
  // shows the share as a percentage, and `onCompleted` runs at the end.
  static engine::Routine FillProgress(ProgressFill fill, std::function<void()> onCompleted);
  // The share as the percentage text "n%", rounded to the nearest integer, a half to the even one.
  static std::string PercentText(float share);

 private:
  SceneReferences _sceneReferences;
};

}  // namespace orvane
