#pragma once
#include <utility>

#include "game/core/PopupArgs.h"

namespace orvane {

// The piggy-bank collect popup's record; it adds nothing to the base record.
struct PiggyBankCollectPopupArgs : PopupArgs {
  PiggyBankCollectPopupArgs() = default;
  PiggyBankCollectPopupArgs(Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)) {}
};

}  // namespace orvane
