#pragma once
#include "engine/ui/UiBehaviour.h"

namespace engine {

// Settings for a whole branch of the UI. Nested groups combine: alphas multiply, and a branch is
// interactable (or blocks raycasts) only when every group above it is. A group with alpha 0 still
// blocks touches unless blocksRaycasts is off; interactable off keeps touches from reaching the
// buttons, toggles and fields below it, which still block them.
class CanvasGroup : public UiBehaviour {
 public:
  CanvasGroup() : UiBehaviour(Kind::CanvasGroup) {}

  float GetAlpha() const { return alpha_; }
  // Clamped to 0..1.
  void SetAlpha(float alpha);
  bool IsInteractable() const { return interactable_; }
  // The setters mark the layout only when the value changes: tweens set them every frame.
  void SetInteractable(bool interactable) {
    if (interactable_ == interactable) return;
    interactable_ = interactable;
    MarkLayoutChanged();
  }
  bool GetBlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool blocks) {
    if (blocksRaycasts_ == blocks) return;
    blocksRaycasts_ = blocks;
    MarkLayoutChanged();
  }

  // The combined values for `t`: every enabled group at or above it.
  static float CombinedAlpha(const Transform* t);
  static bool CombinedInteractable(const Transform* t);
  static bool CombinedBlocksRaycasts(const Transform* t);

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
};

}  // namespace engine
