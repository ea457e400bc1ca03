/*
 * Keeps what the game sends in lists and fields that a test reads back through the const
 * accessors, while answers travel the other way through the Deliver calls and AnswerInviteLink.
 * Conversion data, its failure and app-open attribution share one conversion listener, but
 * invite-link requests have a pending list of their own. A test delivers conversion answers only
 * after a listener is in place, since earlier ones are lost.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/analytics/AppsFlyerSdk.h"

namespace platform {

// AppsFlyer on this machine: records what it was sent (the keys only as "set", never their
// values) and calls the listeners back only when a test delivers an answer.
class SimulatedAppsFlyerSdk final : public AppsFlyerSdk {
 public:
  struct SentEvent {
    std::string name;
    StringMap values;
  };
  struct ValidatedPurchase {
    std::string signature, purchaseData, price, currency;
    bool publicKeySet = false;
  };

  void SetIsDebug(bool debug) override { debug_ = debug; }
  void InitSDK(const std::string& devKey, const std::string& appId, AppsFlyerListener* conversionListener) override;
  void StartSDK() override { started_ = true; }
  void SendEvent(const std::string& eventName, const StringMap& values) override;
  void ValidateAndSendInAppPurchase(const std::string& publicKey, const std::string& signature,
                                    const std::string& purchaseData, const std::string& price,
                                    const std::string& currency, const StringMap& additionalValues) override;
  // The id depends on the start: empty until StartSDK has run, then the same fixed text on every
  // call.
  std::string GetAppsFlyerId() const override { return started_ ? "simulated-appsflyer-id" : ""; }
  void SetCustomerUserId(const std::string& id) override { customerUserId_ = id; }
  void AnonymizeUser(bool status) override { anonymized_ = status; }
  void SetAppInviteOneLinkId(const std::string& oneLinkId) override { oneLinkId_ = oneLinkId; }
  void GenerateUserInviteLink(const StringMap& parameters, AppsFlyerListener* listener) override;
  void AFLog(const std::string& methodName, const std::string& text) override;
  void ClearListener(AppsFlyerListener* listener) override;

  // Test side: the answers the SDK would give.
  void DeliverConversionData(const std::string& data) {
    // The listener runs inside this call, so its effects are there on return. With no listener the
    // data is dropped, not kept for a later one.
    if (conversionListener_ != nullptr) conversionListener_->onConversionDataSuccess(data);
  }
  void DeliverConversionDataFail(const std::string& error) {
    if (conversionListener_ != nullptr) conversionListener_->onConversionDataFail(error);
  }
  void DeliverAppOpenAttribution(const std::string& data) {
    if (conversionListener_ != nullptr) conversionListener_->onAppOpenAttribution(data);
  }
  // Answers the oldest pending invite-link request.
  void AnswerInviteLink(const std::string& linkOrError, bool success);

  bool Started() const { return started_; }
  bool Debug() const { return debug_; }
  bool ListensForConversionData() const { return conversionListener_ != nullptr; }
  // A reference to the live list: a later recorded event may reallocate it, so copy an element
  // that must outlast further calls.
  const std::vector<SentEvent>& Events() const { return events_; }
  const std::vector<ValidatedPurchase>& ValidatedPurchases() const { return purchases_; }
  const std::vector<StringMap>& InviteRequests() const { return inviteRequests_; }
  const std::vector<std::string>& SdkLog() const { return sdkLog_; }
  const std::string& CustomerUserId() const { return customerUserId_; }
  const std::string& OneLinkId() const { return oneLinkId_; }
  const std::vector<std::string>& JournalLines() const { return journal_; }

  static SimulatedAppsFlyerSdk* Current() { return CurrentSimulated(); }

 private:
  // Starts on, so a true Debug() does not show that SetIsDebug was called.
  bool debug_ = true;
  bool started_ = false;
  bool anonymized_ = false;
  // Used with no check but the one for null, so the listener must stay alive as long as it is held
  // here.
  AppsFlyerListener* conversionListener_ = nullptr;
  std::vector<AppsFlyerListener*> pendingInvites_;
  std::vector<SentEvent> events_;
  std::vector<ValidatedPurchase> purchases_;
  std::vector<StringMap> inviteRequests_;
  std::vector<std::string> sdkLog_;
  std::vector<std::string> journal_;
  std::string customerUserId_;
  std::string oneLinkId_;
};

}  // namespace platform
