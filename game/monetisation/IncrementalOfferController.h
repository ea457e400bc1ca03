#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace orvane {

class UserController;

// The incremental offer, a long-lived controller of the registry. This build holds only what the
// menu and the popup controller call: the ladder repair at each menu start and the availability
// test of the menu's side bar (the offer is not built: the test answers false with a log line, the
// repair only logs), and the automatic show; which offer step is current is not kept yet, so from
// level 5 the show is logged and opens nothing.
class IncrementalOfferController : public engine::Component {
 public:
  void Start() override;

  void ArrangeIncrementalOfferType();
  bool IsIncrementalOfferAvailable() const;
  // Below player level 5 does nothing.
  void ShowIncrementalOfferPopupAutomatic();

 private:
  engine::Ref<UserController> _userController;
};

}  // namespace orvane
