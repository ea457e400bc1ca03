/*
 * Keeps the list of a group's toggles and switches the others off when one goes on. Toggles join
 * and leave as they are enabled and disabled, and Toggle::Set calls back here to settle conflicts.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  for (const auto& t : toggles_) {
    if (t.Get() == toggle) return;
  }
  toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  // Entries whose toggle is gone are dropped on the way.
  std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return t.Get() == toggle || !t; });
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (const auto& t : toggles_) {
    if (t && t->IsOn()) on.push_back(t.Get());
  }
  return on;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  // Callbacks may enable or disable toggles and so change toggles_; the loop walks a copy.
  auto snapshot = toggles_;
  for (const auto& t : snapshot) {
    Toggle* other = t.Get();
    if (other == nullptr || other == toggle || !other->IsOn()) continue;
    // Turned off directly: going through the group again would keep it on.
    other->isOn_ = false;
    other->ShowState();
    if (sendCallback) other->onValueChanged_.Invoke(false);
  }
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool allow = allowSwitchOff_;
  // Set would otherwise turn the last toggle back on; the setting is restored after the loop.
  allowSwitchOff_ = true;
  auto snapshot = toggles_;
  for (const auto& t : snapshot) {
    if (Toggle* toggle = t.Get()) toggle->Set(false, sendCallback);
  }
  allowSwitchOff_ = allow;
}

void ToggleGroup::Start() {
  std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
  if (!allowSwitchOff_ && !AnyTogglesOn() && !toggles_.empty()) toggles_.front()->SetIsOn(true);
}

}  // namespace engine
