#pragma once
#include <cstdint>
#include <functional>
#include <utility>

#include "game/core/PopupArgs.h"

namespace orvane {

// The star popup: the stars won in the level and the two claims, each called with its multiplier
// (1, or the multiplier the player won).
struct StarPopupArgs : PopupArgs {
  StarPopupArgs() = default;
  StarPopupArgs(std::int32_t starCount,
                std::function<void(std::int32_t)> onClaimX1,
                std::function<void(std::int32_t)> onClaimX3,
                Action onPopupOpen,
                Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        StarCount(starCount),
        OnClaimX1(std::move(onClaimX1)),
        OnClaimX3(std::move(onClaimX3)) {}

  std::int32_t StarCount = 0;
  std::function<void(std::int32_t)> OnClaimX1;
  std::function<void(std::int32_t)> OnClaimX3;
};

}  // namespace orvane
