#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "game/core/PopupArgs.h"

namespace orvane {

struct GuildInfoDTO;

// The own team's details popup: the team, the update, staying and leaving (with the teams the
// player may join next).
struct GuildInfoBasicPopupArgs : PopupArgs {
  GuildInfoBasicPopupArgs() = default;
  GuildInfoBasicPopupArgs(std::shared_ptr<GuildInfoDTO> guildInfo,
                          std::function<void(const GuildInfoDTO&)> onUpdateGuild, std::function<void()> onNotLeaveGuild,
                          std::function<void(const std::vector<GuildInfoDTO>&)> onLeaveGuild, Action onPopupOpen,
                          Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        GuildInfo(std::move(guildInfo)),
        OnUpdateGuild(std::move(onUpdateGuild)),
        OnNotLeaveGuild(std::move(onNotLeaveGuild)),
        OnLeaveGuild(std::move(onLeaveGuild)) {}

  std::shared_ptr<GuildInfoDTO> GuildInfo;
  std::function<void(const GuildInfoDTO&)> OnUpdateGuild;
  std::function<void()> OnNotLeaveGuild;
  std::function<void(const std::vector<GuildInfoDTO>&)> OnLeaveGuild;
};

}  // namespace orvane
