/*
 * Enters a UI component in the UI system while it is enabled.
 */
#include "engine/ui/UiBehaviour.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace engine {

RectTransform* UiBehaviour::GetRectTransform() const {
  GameObject* go = GetGameObject();
  return go != nullptr ? go->GetRectTransform() : nullptr;
}

void UiBehaviour::OnEnable() { UiSystem::Current().Register(this); }

void UiBehaviour::OnDisable() {
  // Find gives null when there is no engine, and then there is nothing to leave.
  if (UiSystem* ui = UiSystem::Find()) ui->Unregister(this);
}

}  // namespace engine
