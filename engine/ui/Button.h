#pragma once
#include "engine/core/Event.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A control that raises onClick when the pointer goes down and up on it without dragging away,
// while it is usable. It needs a graphic on its object (or below) to be hit.
class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<>& OnClick() { return onClick_; }

  void OnPointerClick(PointerEventData& eventData) override;

 private:
  Event<> onClick_;
};

}  // namespace engine
