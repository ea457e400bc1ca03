#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/VexoLogController.h"
#include "game/profile/ProductTypes.h"

namespace orvane {

class UserController;

// The GameAnalytics wrapper: starts that SDK when it starts (its keys are settings,
// "gameanalytics.*") and can send a purchase as a store business event. A long-lived controller
// of the registry.
class GameAnalyticsController : public engine::Component {
 public:
  void Start() override;
  void ValidateAndSendInAppPurchaseEvent(ProductTypes productType, const std::string& productId,
                                         const std::string& transactionId, const std::string& receipt,
                                         const std::string& currencyCode, double amount);

 private:
  engine::Ref<UserController> _userController;
  VexoLogController _logController{VexoLogLevels::Log, "GameAnalyticsController"};
};

}  // namespace orvane
