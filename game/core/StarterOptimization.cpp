/*
 * Start launches a coroutine that waits one frame and then gathers a tween for each sample that is
 * set into one sequence, which logs a warning when it completes. Every tween is inserted at time
 * 0, so they run side by side and the whole lasts no longer than the longest, 0.25 seconds.
 * Samples that are not set are skipped.
 */
#include "game/core/StarterOptimization.h"

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace orvane {

void StarterOptimization::Start() { StartCoroutine(Optimize()); }

engine::Routine StarterOptimization::Optimize() {
  co_await engine::NextFrame{};
  engine::Sequence sequence = engine::Tween::Sequence();
  const SceneReferences& samples = _sceneReferences;
  if (engine::Transform* t = samples._tweenSample1.Get()) sequence.Insert(0, engine::Tween::MoveX(t, 1.0f, 0.25f));
  for (auto* rect : {samples._tweenSample2.Get(), samples._tweenSample3.Get(), samples._tweenSample4.Get(),
                     samples._tweenSample5.Get()}) {
    if (rect != nullptr) {
      sequence.Insert(0, engine::Tween::Scale(rect, engine::Vec3(1.0f), 0.25f).SetEase(engine::Ease::OutQuad));
    }
  }
  for (engine::Image* image : {samples._tweenSample6.Get(), samples._tweenSample7.Get()}) {
    if (image != nullptr) {
      // The lambdas capture the pointer by value because they are called while the tween runs,
      // when this loop variable no longer exists.
      sequence.Insert(0, engine::Tween::To(
                             image, [image] { return image->GetColor(); },
                             [image](engine::Color c) { image->SetColor(c); }, engine::Color(0, 0, 0, 1), 0.25f));
    }
  }
  if (engine::CanvasGroup* group = samples._tweenSample8.Get()) {
    sequence.Insert(
        0, engine::Tween::To(
               group, [group] { return group->GetAlpha(); }, [group](float a) { group->SetAlpha(a); }, 1.0f, 0.2f));
  }
  sequence.OnComplete([] { engine::Debug::LogWarning("Optimization Completed!"); });
}

}  // namespace orvane
