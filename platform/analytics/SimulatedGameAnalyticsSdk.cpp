/*
 * Records each call twice, as state or a full event for exact checks and as a short journal line
 * for reading the order of calls.
 */
#include "platform/analytics/SimulatedGameAnalyticsSdk.h"

namespace platform {

void SimulatedGameAnalyticsSdk::Initialize(const std::string& gameKey, const std::string& secretKey) {
  initialized_ = true;
  // One empty key is enough for the "without keys" line; initialized_ is set either way.
  journal_.push_back(gameKey.empty() || secretKey.empty() ? "initialize without keys" : "initialize");
}

void SimulatedGameAnalyticsSdk::NewBusinessEventGooglePlay(const std::string& currency, int amount,
                                                           const std::string& itemType, const std::string& itemId,
                                                           const std::string& cartType, const std::string& receipt,
                                                           const std::string& signature) {
  // The values follow the field order of BusinessEvent; the receipt and signature stay out of the
  // journal line.
  events_.push_back({currency, amount, itemType, itemId, cartType, receipt, signature});
  journal_.push_back("business " + currency + " " + std::to_string(amount) + " " + itemType + " " + itemId);
}

}  // namespace platform
