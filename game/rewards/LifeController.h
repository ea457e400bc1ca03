#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace orvane {

class UserController;
class TimeController;
class NotificationController;

// The player's lives. It keeps no counter: every reader derives the count from two profile
// timestamps (device UTC seconds, read through TimeController, so a scripted clock drives it):
// FullLifeTimestamp, the moment the lives are full again, and InfiniteLifeTimestamp, the moment
// infinite lives end. One life refills every TimestampUnitFill seconds (1800) up to MaxLife (5, or
// 10 in the energy A/B group), so lives refill while the game is closed. States: infinite (the end
// has not passed yet; the second of the end still counts), full (no gap left), refilling (the
// count is MaxLife minus the refill units still missing, rounded up; 0 once the gap reaches
// MaxLife units).
//
// ChangeLife is the one write path of the count: the change is clamped so the count lands between
// 0 and MaxLife, the gap grows or shrinks by whole refill units (the refilling life keeps its
// progress; never before now), and the lives-full notification is replaced with the new gap.
// While infinite lives run it changes nothing at all.
//
// Life cycle: a long-lived controller of the registry; it takes UserController, TimeController
// and NotificationController from the registry when it starts. Before that, or without a profile,
// it reads full lives and writes nothing. Every write saves the profile at once (UserController)
// and marks the lives for the next upload. Sums past the 32-bit second range are capped, never
// wrapped.
class LifeController : public engine::Component {
 public:
  static constexpr std::int32_t kUnitFillSeconds = 1800;
  static constexpr std::int32_t kMaxLife = 5;
  static constexpr std::int32_t kEnergyMaxLife = 10;

  void Start() override;

  // 10 when the player's EnergyABStatus is 1, otherwise 5; follows a change of the group at once.
  std::int32_t MaxLife() const;
  // Seconds that refill one life. A value below 1 is refused with a warning (the old one stays).
  std::int32_t TimestampUnitFill() const { return _timestampUnitFill; }
  void SetTimestampUnitFill(std::int32_t seconds);

  // InfiniteLifeTimestamp >= now.
  bool IsLifeInfinite() const;
  bool IsLifeFull() const { return GetCurrentLife() >= MaxLife(); }
  bool IsLifeEmpty() const { return GetCurrentLife() <= 0; }
  // MaxLife while infinite lives run or the gap is 0; 0 once the gap reaches MaxLife units;
  // otherwise MaxLife - ceil(gap / TimestampUnitFill).
  std::int32_t GetCurrentLife() const;

  // Seconds until the lives are full, never below 0.
  std::int32_t CalculateTimestampToFullLife() const;
  // Seconds until the next life: the gap to full modulo TimestampUnitFill (0 on a whole unit).
  std::int32_t CalculateTimestampToNextLife() const;
  // Seconds until infinite lives end, never below 0.
  std::int32_t CalculateTimestampToEndInfiniteLife() const;
  // The refill unit: 30 minutes in whole seconds.
  static std::int32_t CalculateUnitFillTimestamp();
  // Sets TimestampUnitFill from CalculateUnitFillTimestamp(); done when the controller starts.
  void InitializeVariables();

  // The change clamped so the count lands on MaxLife or 0 at most.
  std::int32_t CalculateAppropriateLifeChangeAmount(std::int32_t changeAmount) const;
  // The one write path of the count (see the class comment).
  void ChangeLife(std::int32_t changeAmount);
  void EarnLife(std::int32_t earnAmount);
  // Takes lives (the level start takes 1); never below 0.
  void LooseLife(std::int32_t looseAmount);
  // Refills to MaxLife.
  void FullLife();
  // Refills first (skipped while infinite lives run), then extends infinite lives by the minutes.
  void InfiniteLifeWithFullLife(std::int32_t infiniteMinutes);
  // Extends infinite lives by the minutes; the lives' own timestamp stays as it is.
  void InfiniteLifeWithoutFullLife(std::int32_t infiniteMinutes);

 private:
  std::int32_t Now() const;
  // max(now, InfiniteLifeTimestamp) + minutes × 60: running time is extended, ended time restarts.
  void ExtendInfiniteLife(std::int32_t infiniteMinutes);

  std::int32_t _timestampUnitFill = kUnitFillSeconds;
  engine::Ref<UserController> _userController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<NotificationController> _notificationController;
};

}  // namespace orvane
