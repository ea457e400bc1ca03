#pragma once
#include "engine/core/Component.h"

namespace engine {

// The base of the controls a player works (buttons, toggles, input fields): they react only while
// active, enabled and interactable, which takes their own flag and every canvas group above them.
class Selectable : public Component {
 public:
  bool GetInteractable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  // Own flag and every enabled canvas group above.
  bool IsInteractable() const;
  // Active in the hierarchy, enabled and interactable: whether a press would do anything.
  bool IsUsable() const { return IsActiveAndEnabled() && IsInteractable(); }

 private:
  bool interactable_ = true;
};

}  // namespace engine
