#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace orvane {

class UserController;

// The incremental offer, a long-lived controller of the registry. This build holds only the
// automatic show the popup controller calls; which offer step is current is not kept yet, so from
// level 5 the call is logged and opens nothing.
class IncrementalOfferController : public engine::Component {
 public:
  void Start() override;

  // Below player level 5 does nothing.
  void ShowIncrementalOfferPopupAutomatic();

 private:
  engine::Ref<UserController> _userController;
};

}  // namespace orvane
