#pragma once
#include <functional>
#include <utility>

#include "game/core/PopupArgs.h"

namespace orvane {

struct TournamentReward;

// The solo tournament popup's record: the claim of the prize.
struct TournamentPopupArgs : PopupArgs {
  TournamentPopupArgs() = default;
  TournamentPopupArgs(std::function<void(const TournamentReward&)> onClaimReward, Action onPopupOpen,
                      Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), OnClaimReward(std::move(onClaimReward)) {}

  std::function<void(const TournamentReward&)> OnClaimReward;
};

}  // namespace orvane
