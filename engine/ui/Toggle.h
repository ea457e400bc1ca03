#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off control: a click while usable flips it and raises onValueChanged with the new value.
// Its graphic (the check mark) is enabled while it is on. In a toggle group, turning it on turns
// the group's others off.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  Event<bool>& OnValueChanged() { return onValueChanged_; }

  ToggleGroup* GetGroup() const;
  void SetGroup(ToggleGroup* group);
  Graphic* GetGraphic() const;
  void SetGraphic(Graphic* graphic);

  void OnPointerClick(PointerEventData& eventData) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool sendCallback);
  void ShowState();

  bool isOn_ = false;
  Event<bool> onValueChanged_;
  Ref<ToggleGroup> group_;
  Ref<Graphic> graphic_;
};

}  // namespace engine
