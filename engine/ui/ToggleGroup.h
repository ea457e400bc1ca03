#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Toggle;

// Keeps at most one of its toggles on: turning one on turns the others off. Unless switching off
// is allowed, the toggle that is on stays on when clicked, and a group that starts with none on
// turns its first toggle on.
class ToggleGroup : public Component {
 public:
  bool GetAllowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool allow) { allowSwitchOff_ = allow; }

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  // Turns every toggle off, even when switching off is not allowed.
  void SetAllTogglesOff(bool sendCallback = true);

  // Called by Toggle.
  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  void NotifyToggleOn(Toggle* toggle, bool sendCallback);

  void Start() override;

 private:
  std::vector<Ref<Toggle>> toggles_;
  bool allowSwitchOff_ = false;
};

}  // namespace engine
