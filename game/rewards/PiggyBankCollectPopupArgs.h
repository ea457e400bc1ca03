#pragma once
#include <utility>

#include "game/core/PopupArgs.h"

namespace orvane {

// The piggy bank's collect popup after a won level; nothing beyond the two callbacks.
struct PiggyBankCollectPopupArgs : PopupArgs {
  PiggyBankCollectPopupArgs() = default;
  PiggyBankCollectPopupArgs(Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)) {}

};

}  // namespace orvane
