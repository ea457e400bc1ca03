#include "game/teams/screens/GuildJoinStarChestPopup.h"

#include "game/core/VexoActionExtension.h"
#include "game/teams/GuildJoinStarChestPopupArgs.h"

namespace orvane {

void GuildJoinStarChestPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  auto* args = dynamic_cast<GuildJoinStarChestPopupArgs*>(popupArgs.get());
  if (args == nullptr) return;
  _onJoinGuild = args->OnJoinGuild;
  _onClose = args->OnPopupClose;
  // The popup framework leaves the open callback to the popup: it runs as the popup shows.
  VexoActionExtension::SafeInvoke(args->OnPopupOpen);
}

void GuildJoinStarChestPopup::OnJoinGuildButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  VexoActionExtension::SafeInvoke(_onJoinGuild);
  ClosePopup(true, _onClose);
}

void GuildJoinStarChestPopup::OnCloseJoinButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  ClosePopup(true, _onClose);
}

}  // namespace orvane
