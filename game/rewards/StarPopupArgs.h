#pragma once
#include <functional>
#include <utility>

#include "game/core/PopupArgs.h"

namespace orvane {

// The star popup's record: the level's stars, and the two claims, each called with the
// multiplier of the claim.
struct StarPopupArgs : PopupArgs {
  using ClaimAction = std::function<void(int claimMultiplier)>;

  StarPopupArgs() = default;
  StarPopupArgs(int starCount, ClaimAction onClaimX1, ClaimAction onClaimX3, Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        StarCount(starCount),
        OnClaimX1(std::move(onClaimX1)),
        OnClaimX3(std::move(onClaimX3)) {}

  int StarCount = 0;
  ClaimAction OnClaimX1;
  ClaimAction OnClaimX3;
};

}  // namespace orvane
