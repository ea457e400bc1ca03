/*
 * Switches a toggle and keeps its graphic and group in step. Clicks and both setters meet in Set,
 * which settles the state with the group before it updates the graphic and raises the event.
 * Enabling joins the group and disabling leaves it.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

ToggleGroup* Toggle::GetGroup() const { return group_.Get(); }

Graphic* Toggle::GetGraphic() const { return graphic_.Get(); }

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
  group_ = Ref<ToggleGroup>(group);
  if (group != nullptr && IsActiveAndEnabled()) {
    group->RegisterToggle(this);
    if (isOn_) group->NotifyToggleOn(this, true);
  }
}

void Toggle::SetGraphic(Graphic* graphic) {
  graphic_ = Ref<Graphic>(graphic);
  ShowState();
}

void Toggle::Set(bool on, bool sendCallback) {
  bool was = isOn_;
  isOn_ = on;
  ToggleGroup* group = group_.Get();
  if (group != nullptr && group->IsActiveAndEnabled() && IsActiveAndEnabled()) {
    // isOn_ is already false when switching off, so AnyTogglesOn looks at the others. If none is
    // on and the group forbids that, the toggle goes back on, and no event follows because isOn_
    // equals was.
    if (isOn_ || (!group->AnyTogglesOn() && !group->GetAllowSwitchOff())) {
      isOn_ = true;
      group->NotifyToggleOn(this, sendCallback);
    }
  }
  ShowState();
  if (sendCallback && isOn_ != was) onValueChanged_.Invoke(isOn_);
}

void Toggle::ShowState() {
  if (Graphic* g = graphic_.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& /*eventData*/) {
  if (!IsUsable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  if (ToggleGroup* group = group_.Get()) {
    group->RegisterToggle(this);
    if (isOn_ && group->IsActiveAndEnabled()) group->NotifyToggleOn(this, true);
  }
  ShowState();
}

void Toggle::OnDisable() {
  if (ToggleGroup* group = group_.Get()) group->UnregisterToggle(this);
}

}  // namespace engine
