/*
 * Shows one badge of the picker and reports a tap on it. Awake looks up the controllers and the
 * popup above the cell; Setup then binds an entry, and may do so again for another one, so
 * InitializeUI writes the shown and the hidden state alike.
 */
#include "game/teams/screens/GuildBadgeItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/ControllerManager.h"
#include "game/teams/GuildBadgeController.h"
#include "game/teams/screens/GuildBadgeSelectPopup.h"

namespace orvane {

void GuildBadgeItem::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _guildBadgeController = registry->GuildBadgeController;
  }
  // The climb starts at the parent and stops at the nearest popup. The cell must already hang
  // below it when Awake runs, or the reference stays empty and taps do nothing.
  for (engine::Transform* t = GetTransform()->GetParent(); t != nullptr; t = t->GetParent()) {
    if (auto* picker = t->GetGameObject()->GetComponent<GuildBadgeSelectPopup>()) {
      _guildBadgeSelectPopup = picker;
      break;
    }
  }
}

void GuildBadgeItem::Setup(int index) {
  _badgeId = index + 1;
  InitializeUI();
}

void GuildBadgeItem::InitializeUI() {
  const GuildBadgeController* badges = _guildBadgeController.Get();
  // With 10 badges, index 9 gives badge 10 and shows, index 10 gives 11 and is hidden. A missing
  // controller also counts as no badge, which keeps the sprite lookup below from using a null
  // pointer.
  const bool exists = badges != nullptr && _badgeId >= 1 && _badgeId <= badges->GetTotalBadgeCount();
  if (engine::Image* image = _sceneReferences._badgeImage.Get()) {
    image->GetGameObject()->SetActive(exists);
    if (exists) image->SetSprite(badges->GetAppropriateBadge(_badgeId));
  }
  if (engine::Button* button = _sceneReferences._badgeItemButton.Get()) button->SetInteractable(exists);
}

void GuildBadgeItem::OnBadgeItemButtonClicked() {
  if (GuildBadgeSelectPopup* picker = _guildBadgeSelectPopup.Get()) picker->OnBadgeSelected(_badgeId);
}

}  // namespace orvane
