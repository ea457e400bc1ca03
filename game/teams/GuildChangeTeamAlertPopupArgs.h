/*
 * Carries the two teams' data to the change-team warning by shared pointer, so the data stays
 * alive while these arguments are held.
 */
#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "game/core/PopupArgs.h"

namespace orvane {

// A declaration is enough for the shared pointers and the callback's reference; code that reads
// the teams' fields has to include the full type.
struct GuildInfoDTO;

// The change-team warning: the current and the new team, and the join.
struct GuildChangeTeamAlertPopupArgs : PopupArgs {
  GuildChangeTeamAlertPopupArgs() = default;
  GuildChangeTeamAlertPopupArgs(std::shared_ptr<GuildInfoDTO> currentGuildInfo,
                                std::shared_ptr<GuildInfoDTO> newGuildInfo,
                                std::function<void(const GuildInfoDTO&)> onJoinGuild, Action onPopupOpen,
                                Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        CurrentGuildInfo(std::move(currentGuildInfo)),
        NewGuildInfo(std::move(newGuildInfo)),
        OnJoinGuild(std::move(onJoinGuild)) {}

  std::shared_ptr<GuildInfoDTO> CurrentGuildInfo;
  std::shared_ptr<GuildInfoDTO> NewGuildInfo;
  std::function<void(const GuildInfoDTO&)> OnJoinGuild;
};

}  // namespace orvane
