/*
 * Serves store requests from scripted values and records what was asked. The two restores are
 * counted separately, then share AnswerRestore, which answers at once or keeps the callback until
 * ReleaseRestores. Purchases go the other way: ReportPurchase hands a product to the listener and
 * returns its verdict.
 */
#include "platform/store/SimulatedStorePurchasingService.h"

#include <stdexcept>

namespace platform {

std::optional<StoreProductInfo> SimulatedStorePurchasingService::ProductWithId(const std::string& productId) {
  const auto found = products_.find(productId);
  if (found == products_.end()) return std::nullopt;
  return found->second;
}

void SimulatedStorePurchasingService::ConfirmPendingPurchase(const StoreProductInfo& product) {
  confirmed_.push_back(product.productId);
}

void SimulatedStorePurchasingService::RestoreTransactionsApple(RestoreCallback onRestored) {
  ++appleRestores_;
  AnswerRestore(std::move(onRestored));
}

void SimulatedStorePurchasingService::RestoreGooglePlay(RestoreCallback onRestored) {
  ++googlePlayRestores_;
  AnswerRestore(std::move(onRestored));
}

std::optional<StoreSubscriptionInfo> SimulatedStorePurchasingService::GetSubscriptionInfo(const StoreProductInfo&,
                                                                                          const std::string&) {
  ++subscriptionQueries_;
  // The query is counted even when it throws, and a scripted failure wins over scripted
  // information.
  if (subscriptionThrows_) throw std::runtime_error(*subscriptionThrows_);
  return subscriptionInfo_;
}

void SimulatedStorePurchasingService::AnswerRestore(RestoreCallback onRestored) {
  if (restoresHeld_) {
    heldRestores_.push_back(std::move(onRestored));
  } else if (onRestored) {
    onRestored(restoreAnswer_);
  }
}

void SimulatedStorePurchasingService::ReleaseRestores() {
  // The member list is emptied before the callbacks run, so a restore asked for inside one, while
  // still held, waits for the next release instead of growing the list being walked.
  std::vector<RestoreCallback> held = std::move(heldRestores_);
  heldRestores_.clear();
  for (auto& callback : held) {
    // Uses the answer in force now, not the one set when the restore was asked for.
    if (callback) callback(restoreAnswer_);
  }
}

int SimulatedStorePurchasingService::ReportPurchase(const StoreProductInfo& product) {
  return listener_ ? listener_(product) : -1;
}

}  // namespace platform
