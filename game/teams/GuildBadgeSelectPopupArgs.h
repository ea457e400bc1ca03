/*
 * Hands the badge picker the id now in use and a callback that takes the chosen id, beside the
 * base class's open and close actions.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <utility>

#include "game/core/PopupArgs.h"

namespace orvane {

// The badge picker: the badge in use and the choice.
struct GuildBadgeSelectPopupArgs : PopupArgs {
  GuildBadgeSelectPopupArgs() = default;
  GuildBadgeSelectPopupArgs(std::int32_t currentBadgeId, std::function<void(std::int32_t)> onSelectBadge,
                            Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        CurrentBadgeId(currentBadgeId),
        OnSelectBadge(std::move(onSelectBadge)) {}

  // 0 is below the first badge id, 1.
  std::int32_t CurrentBadgeId = 0;
  std::function<void(std::int32_t)> OnSelectBadge;
};

}  // namespace orvane
