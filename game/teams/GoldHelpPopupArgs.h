#pragma once
#include <cstdint>
#include <functional>
#include <utility>

#include "game/core/PopupArgs.h"

namespace orvane {

// The gold that team mates sent, and its claim.
struct GoldHelpPopupArgs : PopupArgs {
  GoldHelpPopupArgs() = default;
  GoldHelpPopupArgs(std::int32_t goldHelp, std::function<void()> onClaim, Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), GoldHelp(goldHelp), OnClaim(std::move(onClaim)) {}

  std::int32_t GoldHelp = 0;
  std::function<void()> OnClaim;
};

}  // namespace orvane
