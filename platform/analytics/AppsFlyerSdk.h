#pragma once
#include <map>
#include <string>

#include "platform/ServiceSlot.h"

namespace platform {

class SimulatedAppsFlyerSdk;

using StringMap = std::map<std::string, std::string>;

// What the AppsFlyer SDK calls back: the conversion data, the app-open attribution and the
// invite link, each as text. Every answer arrives on the main thread.
class AppsFlyerListener {
 public:
  virtual ~AppsFlyerListener() = default;
  virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
  virtual void onConversionDataFail(const std::string& error) = 0;
  virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
  virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
  virtual void onInviteLinkGenerated(const std::string& link) = 0;
  virtual void onInviteLinkGeneratedFailure(const std::string& error) = 0;
};

// The AppsFlyer attribution SDK as the game uses it. A listener passed in stays the SDK's until
// ClearListener (the game's wrapper clears it when it goes).
class AppsFlyerSdk : public ServiceSlot<AppsFlyerSdk, SimulatedAppsFlyerSdk> {
 public:
  virtual ~AppsFlyerSdk() = default;
  virtual void SetIsDebug(bool debug) = 0;
  // `conversionListener` null: no conversion data is asked for.
  virtual void InitSDK(const std::string& devKey, const std::string& appId, AppsFlyerListener* conversionListener) = 0;
  virtual void StartSDK() = 0;
  virtual void SendEvent(const std::string& eventName, const StringMap& values) = 0;
  virtual void ValidateAndSendInAppPurchase(const std::string& publicKey, const std::string& signature,
                                            const std::string& purchaseData, const std::string& price,
                                            const std::string& currency, const StringMap& additionalValues) = 0;
  virtual std::string GetAppsFlyerId() const = 0;
  virtual void SetCustomerUserId(const std::string& id) = 0;
  virtual void AnonymizeUser(bool status) = 0;
  virtual void SetAppInviteOneLinkId(const std::string& oneLinkId) = 0;
  virtual void GenerateUserInviteLink(const StringMap& parameters, AppsFlyerListener* listener) = 0;
  // The SDK's own log, under a callback's name.
  virtual void AFLog(const std::string& methodName, const std::string& text) = 0;
  virtual void ClearListener(AppsFlyerListener* listener) = 0;
};

extern template class ServiceSlot<AppsFlyerSdk, SimulatedAppsFlyerSdk>;

}  // namespace platform
