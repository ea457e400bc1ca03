/*
 * Carries the invite popup's callbacks: the open and close actions go to the base record, and the
 * default constructor leaves the invite callback empty.
 */
#pragma once
#include <functional>
#include <utility>

#include "game/core/PopupArgs.h"

namespace orvane {

// The invite popup's record: the invite button.
struct InviteFriendsPopupArgs : PopupArgs {
  InviteFriendsPopupArgs() = default;
  InviteFriendsPopupArgs(std::function<void()> onInviteFriends, Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), OnInviteFriends(std::move(onInviteFriends)) {}

  std::function<void()> OnInviteFriends;
};

}  // namespace orvane
