#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace orvane {

class UserController;
class TimeController;

// The player's lives, derived on every call from two profile timestamps (device UTC seconds):
// FullLifeTimestamp, when the lives are full again (one life refills every TimestampUnitFill
// seconds), and InfiniteLifeTimestamp, when infinite lives end. A long-lived controller of the
// registry.
//
// This build reads the count only: the operations that change lives are logged and change
// nothing, until the lives service is built in full.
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

  void EarnLife(std::int32_t earnAmount);
  void LooseLife(std::int32_t looseAmount);

 private:
  std::int32_t Now() const;

  engine::Ref<UserController> _userController;
  engine::Ref<TimeController> _timeController;
};

}  // namespace orvane
