/*
 * Appends calls to typed lists and a shared journal, and holds at most one deep-link handler
 * between GetDeeplink and AnswerDeeplink.
 */
#include "platform/analytics/SimulatedTenjinSdk.h"

#include <utility>

namespace platform {

// Succeeds for any key, which is neither checked nor stored.
bool SimulatedTenjinSdk::GetInstance(const std::string& /*apiKey*/) {
  instance_ = true;
  return instance_;
}

void SimulatedTenjinSdk::Connect(const std::string& deepLinkUri) {
  ++connects_;
  journal_.push_back(deepLinkUri.empty() ? "connect" : "connect with a deep link");
}

void SimulatedTenjinSdk::SendEvent(const std::string& eventName) {
  events_.push_back(eventName);
  journal_.push_back("event " + eventName);
}

void SimulatedTenjinSdk::Transaction(const std::string& productId, const std::string& currency, int quantity,
                                     double unitPrice, const std::string& purchaseData, const std::string& signature) {
  transactions_.push_back({productId, currency, quantity, unitPrice, purchaseData, signature});
  journal_.push_back("transaction " + productId + " " + currency);
}

void SimulatedTenjinSdk::GetDeeplink(DeeplinkHandler handler) {
  ++deeplinkRequests_;
  // A second request replaces the first, whose handler is then never called, though both are
  // counted.
  pending_ = std::move(handler);
}

bool SimulatedTenjinSdk::AnswerDeeplink(const std::map<std::string, std::string>& data) {
  if (!pending_) return false;
  // The slot is emptied before the call, so a handler that asks again leaves its new request
  // pending.
  DeeplinkHandler handler = std::exchange(pending_, nullptr);
  handler(data);
  return true;
}

}  // namespace platform
