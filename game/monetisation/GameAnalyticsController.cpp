/*
 * Passes purchases to the GameAnalytics SDK as business events. Start initialises the SDK, and a
 * later purchase call reads the store receipt and forwards its data and signature with the price.
 * Failures end in the log, not at the caller.
 */
#include "game/monetisation/GameAnalyticsController.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/core/ControllerManager.h"
#include "game/monetisation/AttributionChannels.h"
#include "game/monetisation/PurchaseReceipt.h"
#include "platform/analytics/GameAnalyticsSdk.h"

namespace orvane {

void GameAnalyticsController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) _userController = registry->UserController;
  platform::GameAnalyticsSdk::Current().Initialize(engine::Settings::GetString("gameanalytics.gameKey"),
                                                   engine::Settings::GetString("gameanalytics.secretKey"));
}

// Sends nothing unless the receipt can be read, because the event needs the purchase data and
// signature taken from it. Exceptions derived from std::exception are caught and logged, so a
// reporting failure does not interrupt the purchase flow that called this.
void GameAnalyticsController::ValidateAndSendInAppPurchaseEvent(ProductTypes productType,
                                                                const std::string& /*productId*/,
                                                                const std::string& /*transactionId*/,
                                                                const std::string& receipt,
                                                                const std::string& currencyCode, double amount) {
  _logController.Log("Validate GameAnalytics Purchase Event. Amount: " + RevenueText(amount));
  try {
    std::string error;
    const std::optional<PurchaseReceipt> read = ReadPurchaseReceipt(receipt, &error);
    // An empty result has two forms: with an error text it is logged, without one the purchase is
    // skipped silently.
    if (!read) {
      if (!error.empty()) engine::Debug::LogError("GameAnalytics purchase event: " + error);
      return;
    }
    platform::GameAnalyticsSdk::Current().NewBusinessEventGooglePlay(currencyCode, static_cast<int>(amount), "Pack",
                                                                     ToString(productType), "Default",
                                                                     read->purchaseData, read->signature);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("GameAnalytics purchase event: ") + e.what());
  }
}

}  // namespace orvane
