/*
 * Switches the preloader and the popup's CanvasGroup in opposite directions, skipping either step
 * when its object is missing.
 */
#include "game/teams/screens/GuildWarningPopupBase.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace orvane {

void GuildWarningPopupBase::ShowPreloader() {
  if (engine::GameObject* go = _preloader.Get()) go->SetActive(true);
  if (auto* group = GetComponent<engine::CanvasGroup>()) group->SetInteractable(false);
}

void GuildWarningPopupBase::HidePreloader() {
  if (engine::GameObject* go = _preloader.Get()) go->SetActive(false);
  // A popup that has begun closing stays not interactable, so hiding the preloader during the
  // close does not bring its buttons back.
  if (auto* group = GetComponent<engine::CanvasGroup>(); group != nullptr && !IsPopupAlreadyClosed())
    group->SetInteractable(true);
}

bool GuildWarningPopupBase::IsPopupClosed() const {
  const engine::GameObject* go = GetGameObject();
  return go == nullptr || !go->ActiveInHierarchy() || IsPopupAlreadyClosed();
}

}  // namespace orvane
