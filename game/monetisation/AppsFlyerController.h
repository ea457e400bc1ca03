#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Ref.h"
#include "game/core/TrackerTypes.h"
#include "game/core/VexoLogController.h"
#include "game/profile/ProductTypes.h"
#include "platform/analytics/AppsFlyerSdk.h"

namespace orvane {

class UserController;
class TimeController;
class IosSupportController;

// The AppsFlyer wrapper: install attribution (the tracker type and the referrer id from the
// conversion data), the app-open event at initialisation and on every return of focus more than
// 4 s after the last, revenue and purchase events, and the invite link the referral screens share.
// Started only by the mediation SDK's initialised event; until then (the whole of this edition)
// every sender does nothing. Its keys are settings ("appsflyer.*"), never in code or a log line.
// A long-lived controller of the registry; it is the SDK's listener.
class AppsFlyerController : public engine::Component, public platform::AppsFlyerListener {
 public:
  static constexpr const char* kAppOpenedEvent = "vexo_app_opened";
  static constexpr int kAppOpenIntervalSeconds = 4;

  bool IsInitialized = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;

  void InitializeAppsFlyer();
  void SendCustomEvent(const std::string& customEventKey, const std::map<std::string, std::string>& values);
  void SendVexoTotalRevenueEvent(float revenue);
  void SendVexoAdvertisementRevenueEvent(float revenue);
  void SendInAppPurchaseEvent(ProductTypes productType, const std::string& productId, const std::string& transactionId,
                              const std::string& receipt, const std::string& currencyCode, double amount);
  void ValidateAndSendInAppPurchaseEvent(ProductTypes productType, const std::string& productId,
                                         const std::string& transactionId, const std::string& receipt,
                                         const std::string& currencyCode, double amount);
  // Without a player id `onFail` hears "User Id Empty!" at once; otherwise the SDK is asked and
  // its answer goes to the callbacks of the latest request.
  void GenerateUserInviteLink(std::function<void(const std::string&)> onGenerateInviteLinkSuccess,
                              std::function<void(const std::string&)> onGenerateInviteLinkFail);
  std::string GetAppsFlyerId() const;
  void SetAppsFlyerCustomerUserId(const std::string& customerUserId);
  void AnonymizeUser(bool status);
  bool CheckUserConsentGDPR() const { return true; }
  // Where the player id comes from: the profile's (empty in this edition) unless a host or test
  // puts another source in place.
  std::function<std::string()> PlayerIdSource;

  // The tracker type of conversion data (Organic for anything unreadable) and its referrer id
  // ("" unless "is_first_launch" is a JSON true and "ref_user_id" is present).
  static TrackerTypes TrackerTypeFromConversionData(const std::string& conversionData);
  static std::string ReferrerIdFromConversionData(const std::string& conversionData);

  void onConversionDataSuccess(const std::string& conversionData) override;
  void onConversionDataFail(const std::string& error) override;
  void onAppOpenAttribution(const std::string& attributionData) override;
  void onAppOpenAttributionFailure(const std::string& error) override;
  void onInviteLinkGenerated(const std::string& link) override;
  void onInviteLinkGeneratedFailure(const std::string& error) override;

 private:
  void SendAppOpenEvent();
  void OnLoginCompleted(const std::string& userId);
  int Now() const;

  std::string _appsFlyerDevKey;
  std::string _iosAppId;
  std::string _googlePublicKey;
  std::string _appInviteOneLinkId;
  bool _getConversionData = true;
  std::int32_t _lastAppOpenEventSentTime = 0;
  std::function<void(const std::string&)> _onGenerateInviteLinkSuccess;
  std::function<void(const std::string&)> _onGenerateInviteLinkFail;
  engine::Ref<UserController> _userController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<IosSupportController> _iosSupportController;
  bool _subscribed = false;
  VexoLogController _logController{VexoLogLevels::Log, "AppsFlyerController"};
};

}  // namespace orvane
