/*
 * Raises the click event for pointer clicks while the button is usable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& /*eventData*/) {
  if (!IsUsable()) return;
  onClick_.Invoke();
}

}  // namespace engine
