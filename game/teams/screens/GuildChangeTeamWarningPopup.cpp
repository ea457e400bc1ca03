/*
 * Asks the player to confirm a move to another team and sends the join request. Awake fetches the
 * controllers and ArrangePopup the two teams, both of which Start needs to draw names and badges.
 * The join answer arrives in a callback that may outlive the popup, so that callback separates
 * what belongs to the popup from what belongs to the join.
 */
#include "game/teams/screens/GuildChangeTeamWarningPopup.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/teams/GuildBadgeController.h"
#include "game/teams/GuildChangeTeamAlertPopupArgs.h"
#include "game/teams/GuildController.h"

namespace orvane {

void GuildChangeTeamWarningPopup::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _guildController = registry->GuildController;
    _guildBadgeController = registry->GuildBadgeController;
  }
}

void GuildChangeTeamWarningPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  auto* args = dynamic_cast<GuildChangeTeamAlertPopupArgs*>(popupArgs.get());
  if (args == nullptr) return;
  _currentGuildInfo = args->CurrentGuildInfo;
  _newGuildInfo = args->NewGuildInfo;
  _onJoinGuild = args->OnJoinGuild;
  _onClose = args->OnPopupClose;
}

void GuildChangeTeamWarningPopup::InitializeGuildInfo() {
  const GuildBadgeController* badges = _guildBadgeController.Get();
  // One helper draws either side. A missing team leaves its side untouched, and a missing badge
  // controller still lets the name show.
  auto show = [badges](const std::shared_ptr<GuildInfoDTO>& guild, const engine::Ref<engine::Text>& name,
                       const engine::Ref<engine::Image>& badge) {
    if (!guild) return;
    if (engine::Text* t = name.Get()) t->SetText(guild->guild.guildName);
    if (engine::Image* image = badge.Get(); image != nullptr && badges != nullptr)
      image->SetSprite(badges->GetAppropriateBadge(guild->guild.badgeId));
  };
  show(_currentGuildInfo, _sceneReferences._guildCurrentNameText, _sceneReferences._guildCurrentBadgeImage);
  show(_newGuildInfo, _sceneReferences._guildNewNameText, _sceneReferences._guildNewBadgeImage);
}

void GuildChangeTeamWarningPopup::OnJoinGuildButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  GuildController* guild = _guildController.Get();
  // Checked before the preloader appears: with no request sent, no answer would come to hide it
  // again.
  if (guild == nullptr || !_newGuildInfo) return;
  ShowPreloader();
  // The callback holds a reference that can turn out empty, not a bare this, because the popup may
  // be destroyed before the answer comes.
  engine::Ref<GuildChangeTeamWarningPopup> self(this);
  guild->JoinGuild(_newGuildInfo->guildId, [self, onJoin = _onJoinGuild](ReturnCodes code, const GuildInfoDTO* joined) {
    GuildChangeTeamWarningPopup* popup = self.Get();
    // False for a destroyed popup as well as for one that is closed but still exists; in both
    // cases its preloader and close are skipped.
    const bool open = popup != nullptr && !popup->IsPopupClosed();
    if (open) popup->HidePreloader();
    // An OK without a team record counts as a failure too. The preloader is already hidden here,
    // so the player can try again or close.
    if (code != ReturnCodes::OK || joined == nullptr) return;
    // Uses the captured copy of the callback, so it needs no living popup.
    if (onJoin) onJoin(*joined);
    if (open) popup->ClosePopup(true, popup->_onClose);
  });
}

void GuildChangeTeamWarningPopup::OnNotJoinGuildButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  if (_onNotJoinGuild) _onNotJoinGuild();
  ClosePopup(true, _onClose);
}

void GuildChangeTeamWarningPopup::OnCloseButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  ClosePopup(true, _onClose);
}

}  // namespace orvane
