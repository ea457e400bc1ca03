#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace orvane {

class UserController;

// The piggy bank that fills with gold as levels are won. A long-lived controller of the registry.
// Here are the availability test (the level course asks it after a win; the menu's side button
// and the remove-ads holder's size follow it) and the menu's automatic-popup test and show. The
// piggy bank popup is not built yet: the automatic test answers false and the show only logs.
class PiggyBankController : public engine::Component {
 public:
  static constexpr int kMinimumLevelExclusive = 4;

  void Start() override;

  // True when the player's level is above 4; false without a profile.
  bool IsPiggyBankAvailable() const;
  bool ShouldShowPiggyBankPopupAutomatic() const;
  void ShowPiggyBankPopupAutomatic();

 private:
  engine::Ref<UserController> _userController;
};

}  // namespace orvane
