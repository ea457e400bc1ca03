/*
 * Carries the data for one account-switch question from the caller to the popup, moving the
 * strings and callbacks in to avoid copies.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "game/core/PopupArgs.h"

namespace orvane {

// The account-switch question: the other profile's nickname and level, and the two answers.
struct SwitchAccountPopupArgs : PopupArgs {
  // Leaves the nickname empty, the level 0 and both answers unset.
  SwitchAccountPopupArgs() = default;
  SwitchAccountPopupArgs(std::string switchNickname,
                         std::int32_t switchLevel,
                         std::function<void()> onSwitchAccount,
                         std::function<void()> onNotSwitchAccount,
                         Action onPopupOpen,
                         Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        SwitchNickname(std::move(switchNickname)),
        SwitchLevel(switchLevel),
        OnSwitchAccount(std::move(onSwitchAccount)),
        OnNotSwitchAccount(std::move(onNotSwitchAccount)) {}

  std::string SwitchNickname;
  std::int32_t SwitchLevel = 0;
  // Either answer may stay empty; calling an empty std::function directly throws, so test it
  // first.
  std::function<void()> OnSwitchAccount;
  std::function<void()> OnNotSwitchAccount;
};

}  // namespace orvane
