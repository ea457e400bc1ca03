/*
 * Lists the badges and returns the chosen one. ArrangePopup copies the callbacks from the record,
 * Start sizes the list by the badge count, and a tapped cell calls OnBadgeSelected, which reports
 * the id and closes.
 */
#include "game/teams/screens/GuildBadgeSelectPopup.h"

#include "game/core/ControllerManager.h"
#include "game/core/VexoVerticalScrollRectPoolController.h"
#include "game/teams/GuildBadgeController.h"
#include "game/teams/GuildBadgeSelectPopupArgs.h"

namespace orvane {

void GuildBadgeSelectPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  auto* args = dynamic_cast<GuildBadgeSelectPopupArgs*>(popupArgs.get());
  // Null or a record of another type leaves both callbacks empty; the popup can still be used and
  // closed.
  if (args == nullptr) return;
  _onSelectBadge = args->OnSelectBadge;
  _onClose = args->OnPopupClose;
  _currentBadgeId = args->CurrentBadgeId;
}

void GuildBadgeSelectPopup::Start() {
  if (ControllerManager* registry = ControllerManager::Instance())
    _guildBadgeController = registry->GuildBadgeController;
  const GuildBadgeController* badges = _guildBadgeController.Get();
  if (VexoVerticalScrollRectPoolController* list = _sceneReferences._selectBadgeScrollRect.Get(); list && badges)
    list->Setup(0, badges->GetTotalBadgeCount());
}

void GuildBadgeSelectPopup::OnBadgeSelected(std::int32_t badgeId) {
  // Stops a tap on an already closed popup from reporting a second badge.
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  // The choice is handed over before the close begins, so the receiver has the new badge by the
  // time _onClose runs.
  if (_onSelectBadge) _onSelectBadge(badgeId);
  ClosePopup(true, _onClose);
}

void GuildBadgeSelectPopup::OnCloseButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  ClosePopup(true, _onClose);
}

}  // namespace orvane
