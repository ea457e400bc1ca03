/*
 * Shows the player's own team and leads on to its settings or to leaving it. ArrangePopup stores
 * the team and the callbacks, and Start draws from them, so the record has to arrive before Start.
 * The update and leave buttons open nothing themselves: each hands ClosePopup a callback that
 * opens the next popup and passes the team and the stored callbacks along.
 */
#include "game/teams/screens/GuildBasicInfoPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/profile/UserController.h"
#include "game/teams/GuildInfoBasicPopupArgs.h"
#include "game/teams/GuildLeaveTeamAlertPopupArgs.h"
#include "game/teams/GuildRoles.h"
#include "game/teams/GuildUpdatePopupArgs.h"
#include "game/teams/screens/GuildInfoItem.h"

namespace orvane {

void GuildBasicInfoPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  auto* args = dynamic_cast<GuildInfoBasicPopupArgs*>(popupArgs.get());
  // Without a fitting record _guildInfo stays null, and Start then draws no team.
  if (args == nullptr) return;
  _guildInfo = args->GuildInfo;
  _onUpdateGuild = args->OnUpdateGuild;
  _onNotLeaveGuild = args->OnNotLeaveGuild;
  _onLeaveGuild = args->OnLeaveGuild;
  _onClose = args->OnPopupClose;
}

void GuildBasicInfoPopup::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _guildController = registry->GuildController;
  }
  const SceneReferences& r = _sceneReferences;
  // Both buttons are hidden before the team is checked, so the early return below leaves neither
  // on screen.
  if (engine::Button* b = r._leaveGuildButton.Get()) b->GetGameObject()->SetActive(false);
  if (engine::Button* b = r._updateGuildButton.Get()) b->GetGameObject()->SetActive(false);
  if (!_guildInfo) return;
  const GuildDTO& g = _guildInfo->guild;
  // The member count is the size of the member list, so three entries show as 3.
  if (GuildInfoItem* header = r._guildInfoItem.Get())
    header->Init(_guildInfo->guildId, g.guildName, g.guildDescription, g.countryCode, g.badgeId,
                 static_cast<std::int32_t>(g.members.size()));
  r._figures.Apply(g);
  if (engine::Button* b = r._leaveGuildButton.Get()) b->GetGameObject()->SetActive(true);
  // The update button needs a known user to check the role; without one it stays hidden, while the
  // leave button is already on.
  const UserController* user = _userController.Get();
  if (engine::Button* b = r._updateGuildButton.Get(); b != nullptr && user != nullptr)
    b->GetGameObject()->SetActive(GuildRoles::CanChangeSettings(g, user->GetUserId()));
}

void GuildBasicInfoPopup::OnCloseButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  ClosePopup(true, _onClose);
}

void GuildBasicInfoPopup::OnUpdateGuildButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  engine::Ref<PopupController> popups = _popupController;
  // The callback captures copies of what it needs and not this popup, so it can still run when the
  // popup is gone. The popup controller is looked up again at that moment; if it no longer exists,
  // nothing opens.
  ClosePopup(false, [popups, guild = _guildInfo, onUpdate = _onUpdateGuild] {
    if (PopupController* p = popups.Get())
      p->ShowGuildUpdatePopup(std::make_shared<GuildUpdatePopupArgs>(guild, onUpdate, nullptr, nullptr));
  });
}

void GuildBasicInfoPopup::OnLeaveGuildButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  engine::Ref<PopupController> popups = _popupController;
  // Both outcomes travel to the warning popup, since the player decides there. Their order
  // matters: the stay callback comes before the leave callback.
  ClosePopup(false, [popups, guild = _guildInfo, onStay = _onNotLeaveGuild, onLeave = _onLeaveGuild] {
    if (PopupController* p = popups.Get())
      p->ShowGuildLeaveTeamWarningPopup(
          std::make_shared<GuildLeaveTeamAlertPopupArgs>(guild, onStay, onLeave, nullptr, nullptr));
  });
}

}  // namespace orvane
