#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "game/gameplay/levels/FailTypes.h"
#include "game/profile/PowerUpDTO.h"

namespace orvane {

// The values of a continue popup that a new continue popup is built from: what it was opened
// with, readable and writable by others. The popup holds them shared, so a screen it opened (the
// store) still reads them after the popup has closed and gone.
struct RewardedPopupProperties {
  using GetMoreMovesAction = std::function<void(std::int32_t, std::optional<PowerUpDTO>)>;

  // The second chance was bought: extra seconds and a power-up (or none).
  GetMoreMovesAction OnGetMoreMoves;
  // The player gave up.
  std::function<void()> OnNotGetMoreMoves;
  std::int32_t CollectedStarCount = 0;
  std::int32_t ConsecutiveFailAmountInLevel = 0;
  std::int32_t ProgressiveLostCountInLevel = 0;
  FailTypes FailType = FailTypes::MaxTile;
};

}  // namespace orvane
