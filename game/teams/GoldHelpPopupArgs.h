#pragma once
#include <utility>

#include "game/core/PopupArgs.h"

namespace orvane {

// The gold-help popup's arguments: the gold teammates sent, and what its claim button does (the
// popup closes itself after it).
struct GoldHelpPopupArgs : PopupArgs {
  GoldHelpPopupArgs(int goldHelp, Action onClaim, Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), GoldHelp(goldHelp), OnClaim(std::move(onClaim)) {}

  int GoldHelp;
  Action OnClaim;
};

}  // namespace orvane
