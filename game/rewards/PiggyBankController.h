#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace orvane {

class UserController;

// The piggy bank that fills with gold as levels are won. A long-lived controller of the registry;
// only the availability test the level course asks after a win is here.
class PiggyBankController : public engine::Component {
 public:
  static constexpr int kMinimumLevelExclusive = 4;

  void Start() override;

  // True when the player's level is above 4; false without a profile.
  bool IsPiggyBankAvailable() const;

 private:
  engine::Ref<UserController> _userController;
};

}  // namespace orvane
