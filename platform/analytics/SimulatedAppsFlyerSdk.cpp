/*
 * Records the game's attribution calls as data and as journal lines, and lets invite links be
 * answered on demand. Each link request queues its listener, and AnswerInviteLink serves the queue
 * from the front, one request per call. Listeners are held as raw pointers, so an owner must call
 * ClearListener before its listener is destroyed.
 */
#include "platform/analytics/SimulatedAppsFlyerSdk.h"

#include <algorithm>

namespace platform {

namespace {
// Gives " key=value" for each pair in key order, with a leading space so it can follow the event
// name directly; an empty map adds nothing.
std::string Describe(const StringMap& values) {
  std::string text;
  for (const auto& [key, value] : values) text += " " + key + "=" + value;
  return text;
}
}  // namespace

void SimulatedAppsFlyerSdk::InitSDK(const std::string& devKey, const std::string& /*appId*/,
                                    AppsFlyerListener* conversionListener) {
  conversionListener_ = conversionListener;
  journal_.push_back(std::string("init") + (devKey.empty() ? " without a dev key" : ""));
}

void SimulatedAppsFlyerSdk::SendEvent(const std::string& eventName, const StringMap& values) {
  events_.push_back({eventName, values});
  journal_.push_back("event " + eventName + Describe(values));
}

void SimulatedAppsFlyerSdk::ValidateAndSendInAppPurchase(const std::string& publicKey, const std::string& signature,
                                                         const std::string& purchaseData, const std::string& price,
                                                         const std::string& currency, const StringMap&) {
  // Keeps only whether a public key was given, not the key itself; the additional values are not
  // recorded.
  purchases_.push_back({signature, purchaseData, price, currency, !publicKey.empty()});
  journal_.push_back("validated purchase " + price + " " + currency);
}

void SimulatedAppsFlyerSdk::GenerateUserInviteLink(const StringMap& parameters, AppsFlyerListener* listener) {
  inviteRequests_.push_back(parameters);
  pendingInvites_.push_back(listener);
  journal_.push_back("invite link asked");
}

void SimulatedAppsFlyerSdk::AnswerInviteLink(const std::string& linkOrError, bool success) {
  if (pendingInvites_.empty()) return;
  AppsFlyerListener* listener = pendingInvites_.front();
  // Removed before the callback runs, so a listener that asks for another link from inside it
  // joins the queue without disturbing this answer.
  pendingInvites_.erase(pendingInvites_.begin());
  // A cleared or null listener still uses up its answer, so later answers stay matched to their
  // requests.
  if (listener == nullptr) return;
  if (success) {
    listener->onInviteLinkGenerated(linkOrError);
  } else {
    listener->onInviteLinkGeneratedFailure(linkOrError);
  }
}

void SimulatedAppsFlyerSdk::AFLog(const std::string& methodName, const std::string& text) {
  sdkLog_.push_back(methodName + ": " + text);
}

void SimulatedAppsFlyerSdk::ClearListener(AppsFlyerListener* listener) {
  if (conversionListener_ == listener) conversionListener_ = nullptr;
  // Nulls the entries instead of erasing them to keep the queue's order: after clearing A in A, B,
  // the first answer is dropped and the second reaches B.
  std::replace(pendingInvites_.begin(), pendingInvites_.end(), listener, static_cast<AppsFlyerListener*>(nullptr));
}

}  // namespace platform
