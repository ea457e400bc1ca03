/*
 * Carries two team ids, four outcome callbacks and the open and close actions from the code that
 * raises the popup to the popup itself. The constructor takes everything by value and moves it
 * into place, the two actions going to the PopupArgs base.
 */
#pragma once
#include <functional>
#include <string>
#include <utility>

#include "game/core/PopupArgs.h"
#include "game/profile/ReturnCodes.h"

namespace orvane {

// A forward declaration is enough, since the callbacks take the record by const reference; code
// that builds or reads one needs the full definition.
struct GuildInfoDTO;

// Another team's details popup: which team, the player's own team (or none) and the outcomes of
// changing, joining and applying.
struct GuildInfoAdvancedPopupArgs : PopupArgs {
  GuildInfoAdvancedPopupArgs() = default;
  GuildInfoAdvancedPopupArgs(std::string guildId, std::string currentGuildId,
                             std::function<void(const GuildInfoDTO&)> onChangeGuild,
                             std::function<void(ReturnCodes, const GuildInfoDTO&)> onJoinGuild,
                             std::function<void(ReturnCodes)> onApplyGuild,
                             std::function<void(ReturnCodes)> onGetGuildError, Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        GuildId(std::move(guildId)),
        CurrentGuildId(std::move(currentGuildId)),
        OnChangeGuild(std::move(onChangeGuild)),
        OnJoinGuild(std::move(onJoinGuild)),
        OnApplyGuild(std::move(onApplyGuild)),
        OnGetGuildError(std::move(onGetGuildError)) {}

  std::string GuildId;
  std::string CurrentGuildId;
  // A default-constructed object leaves the four callbacks empty, and calling an empty
  // std::function throws, so test them first.
  std::function<void(const GuildInfoDTO&)> OnChangeGuild;
  std::function<void(ReturnCodes, const GuildInfoDTO&)> OnJoinGuild;
  std::function<void(ReturnCodes)> OnApplyGuild;
  std::function<void(ReturnCodes)> OnGetGuildError;
};

}  // namespace orvane
