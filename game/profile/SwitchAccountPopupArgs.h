#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "game/core/PopupArgs.h"

namespace orvane {

// The record of the popup that offers to switch to another account's profile: that profile's
// nickname and level, and what its two buttons do. Each button runs its action (when set) and
// closes the popup with the dim overlay; OnPopupClose follows the hide.
struct SwitchAccountPopupArgs : PopupArgs {
  SwitchAccountPopupArgs() = default;
  SwitchAccountPopupArgs(std::string switchNickname, std::int32_t switchLevel, Action onSwitchAccount,
                         Action onNotSwitchAccount, Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        SwitchNickname(std::move(switchNickname)),
        SwitchLevel(switchLevel),
        OnSwitchAccount(std::move(onSwitchAccount)),
        OnNotSwitchAccount(std::move(onNotSwitchAccount)) {}

  std::string SwitchNickname;
  // Shown as "Level {0}".
  std::int32_t SwitchLevel = 0;
  Action OnSwitchAccount;
  Action OnNotSwitchAccount;
};

}  // namespace orvane
