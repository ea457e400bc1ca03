#include "game/teams/screens/GuildJoinStarTournamentPopup.h"

#include "game/core/VexoActionExtension.h"
#include "game/teams/GuildJoinStarTournamentPopupArgs.h"

namespace orvane {

void GuildJoinStarTournamentPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  auto* args = dynamic_cast<GuildJoinStarTournamentPopupArgs*>(popupArgs.get());
  if (args == nullptr) return;
  _onJoinGuild = args->OnJoinGuild;
  _onClose = args->OnPopupClose;
  // The popup framework leaves the open callback to the popup: it runs as the popup shows.
  VexoActionExtension::SafeInvoke(args->OnPopupOpen);
}

void GuildJoinStarTournamentPopup::OnJoinGuildButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  VexoActionExtension::SafeInvoke(_onJoinGuild);
  ClosePopup(true, _onClose);
}

void GuildJoinStarTournamentPopup::OnCloseJoinButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  ClosePopup(true, _onClose);
}

}  // namespace orvane
