/*
 * Runs the choice a player makes before leaving a team. ArrangePopup copies the team and the
 * callbacks out of the arguments, and the button handlers later work from those copies. Declining
 * and closing finish at once, while leaving finishes in the reply to the request, which may arrive
 * after the popup is gone.
 */
#include "game/teams/screens/GuildLeaveTeamWarningPopup.h"

#include "game/core/ControllerManager.h"
#include "game/teams/GuildController.h"
#include "game/teams/GuildLeaveTeamAlertPopupArgs.h"

namespace orvane {

void GuildLeaveTeamWarningPopup::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _guildController = registry->GuildController;
  }
}

void GuildLeaveTeamWarningPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  auto* args = dynamic_cast<GuildLeaveTeamAlertPopupArgs*>(popupArgs.get());
  if (args == nullptr) return;
  _guildInfo = args->GuildInfo;
  _onNotLeaveGuild = args->OnNotLeaveGuild;
  _onLeaveGuild = args->OnLeaveGuild;
  _onClose = args->OnPopupClose;
}

void GuildLeaveTeamWarningPopup::OnLeaveGuildButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  GuildController* guild = _guildController.Get();
  // Tested before the preloader goes up: with no request sent, no reply would come to take it
  // down.
  if (guild == nullptr || !_guildInfo) return;
  ShowPreloader();
  // The reply reaches the popup through self, which may resolve to null by then. The leave
  // callback is captured as its own copy, so it does not depend on the popup.
  engine::Ref<GuildLeaveTeamWarningPopup> self(this);
  guild->LeaveGuild(_guildInfo->guildId,
                    [self, onLeave = _onLeaveGuild](ReturnCodes code, const std::vector<GuildInfoDTO>* joinable) {
                      GuildLeaveTeamWarningPopup* popup = self.Get();
                      const bool open = popup != nullptr && !popup->IsPopupClosed();
                      if (open) popup->HidePreloader();
                      if (code != ReturnCodes::OK) return;
                      // A null list is passed on as an empty one.
                      if (onLeave) onLeave(joinable != nullptr ? *joinable : std::vector<GuildInfoDTO>{});
                      if (open) popup->ClosePopup(true, popup->_onClose);
                    });
}

void GuildLeaveTeamWarningPopup::OnNotLeaveGuildButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  if (_onNotLeaveGuild) _onNotLeaveGuild();
  ClosePopup(true, _onClose);
}

void GuildLeaveTeamWarningPopup::OnCloseButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  ClosePopup(true, _onClose);
}

}  // namespace orvane
