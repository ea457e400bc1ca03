/*
 * Asks the canvas groups only when the control's own flag is on.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::CombinedInteractable(GetTransform()); }

}  // namespace engine
