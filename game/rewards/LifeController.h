#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace orvane {

class UserController;
class TimeController;

// The player's lives, derived on every call from two profile timestamps (device UTC seconds):
// FullLifeTimestamp, when the lives are full again (one life refills every TimestampUnitFill
// seconds), and InfiniteLifeTimestamp, when infinite lives end. It keeps no counter, so lives
// refill while the game is closed. A long-lived controller of the registry; only the operations
// that grants use are here.
//
// Extending infinite lives by m minutes adds m × 60 seconds to the later of now and the running
// end; a sum past the largest 32-bit second count is capped there, never wrapped.
class LifeController : public engine::Component {
 public:
  static constexpr std::int32_t kUnitFillSeconds = 1800;

  void Start() override;

  // 10 in the energy A/B group, otherwise 5.
  std::int32_t MaxLife() const;
  std::int32_t TimestampUnitFill = kUnitFillSeconds;
  bool IsLifeInfinite() const;
  bool IsLifeEmpty() const { return GetCurrentLife() <= 0; }
  std::int32_t GetCurrentLife() const;
  std::int32_t CalculateTimestampToFullLife() const;
  // The change clamped so the count lands between 0 and MaxLife.
  std::int32_t CalculateAppropriateLifeChangeAmount(std::int32_t changeAmount) const;
  // The one write path of the count; nothing while infinite lives run.
  void ChangeLife(std::int32_t changeAmount);
  void EarnLife(std::int32_t earnAmount) { ChangeLife(earnAmount); }
  // Takes lives (every level preparation takes one); nothing while infinite lives run.
  void LooseLife(std::int32_t looseAmount) { ChangeLife(-looseAmount); }
  // Refills first (skipped while infinite lives run), then extends infinite lives.
  void InfiniteLifeWithFullLife(std::int32_t infiniteMinutes);
  // Extends infinite lives only.
  void InfiniteLifeWithoutFullLife(std::int32_t infiniteMinutes);

 private:
  std::int32_t Now() const;
  void ExtendInfiniteLife(std::int32_t infiniteMinutes);

  engine::Ref<UserController> _userController;
  engine::Ref<TimeController> _timeController;
};

}  // namespace orvane
