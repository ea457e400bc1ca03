/*
 * Finds a graphic's canvas by climbing from its own transform to the nearest one and answering
 * that canvas's root, or null without a UI system or any canvas above.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Canvas* Graphic::GetCanvas() const {
  UiSystem* ui = UiSystem::Find();
  if (ui == nullptr) return nullptr;
  Canvas* nearest = nullptr;
  for (Transform* t = GetTransform(); t != nullptr; t = t->GetParent()) {
    if (const UiSystem::Parts* parts = ui->PartsOf(t); parts != nullptr && parts->canvas != nullptr) {
      nearest = parts->canvas;
      break;
    }
  }
  return nearest != nullptr ? nearest->GetRootCanvas() : nullptr;
}

}  // namespace engine
