#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "game/core/PopupArgs.h"

namespace orvane {

struct GuildInfoDTO;

// The team settings popup's record: the team and the answer with the updated team.
struct GuildUpdatePopupArgs : PopupArgs {
  GuildUpdatePopupArgs() = default;
  GuildUpdatePopupArgs(std::shared_ptr<GuildInfoDTO> guildInfo, std::function<void(const GuildInfoDTO&)> onUpdateGuild,
                       Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        GuildInfo(std::move(guildInfo)),
        OnUpdateGuild(std::move(onUpdateGuild)) {}

  std::shared_ptr<GuildInfoDTO> GuildInfo;
  std::function<void(const GuildInfoDTO&)> OnUpdateGuild;
};

}  // namespace orvane
