#include "game/monetisation/AppsFlyerController.h"

#include <exception>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/text/Format.h"
#include "game/core/ControllerManager.h"
#include "game/core/IosSupportController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"
#include "game/monetisation/AttributionChannels.h"
#include "game/monetisation/PurchaseReceipt.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace {

constexpr double kStoreCut = 0.7;

// The conversion data as an object; nullopt for anything else.
std::optional<engine::Json> ReadObject(const std::string& text) {
  std::optional<engine::Json> json = engine::ParseJson(text);
  if (!json || !json->is_object()) return std::nullopt;
  return json;
}

std::string AsText(const engine::Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

}  // namespace

void AppsFlyerController::Awake() {
  _appsFlyerDevKey = engine::Settings::GetString("appsflyer.devKey");
  _iosAppId = engine::Settings::GetString("appsflyer.iosAppId");
  _googlePublicKey = engine::Settings::GetString("appsflyer.googlePublicKey");
  _appInviteOneLinkId = engine::Settings::GetString("appsflyer.inviteOneLinkId");
  _getConversionData = engine::Settings::GetBool("appsflyer.getConversionData", true);
}

void AppsFlyerController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _timeController = registry->TimeController;
    _iosSupportController = registry->IosSupportController;
  }
  IsInitialized = false;
  _lastAppOpenEventSentTime = 0;
  if (UserController* user = _userController.Get()) {
    user->OnLoginCompleted.Subscribe(this, &AppsFlyerController::OnLoginCompleted);
    _subscribed = true;
  }
}

void AppsFlyerController::OnDestroy() {
  if (_subscribed) {
    if (UserController* user = _userController.Get()) {
      user->OnLoginCompleted.Unsubscribe(this, &AppsFlyerController::OnLoginCompleted);
    }
  }
  if (engine::Engine::Current() != nullptr) platform::AppsFlyerSdk::Current().ClearListener(this);
}

int AppsFlyerController::Now() const {
  if (const TimeController* time = _timeController.Get()) return time->GetClientUTCTimestamp();
  return static_cast<int>(engine::Engine::Instance().GetClock().UtcNowSeconds());
}

void AppsFlyerController::OnLoginCompleted(const std::string& userId) {
  if (!userId.empty()) SetAppsFlyerCustomerUserId(userId);
}

void AppsFlyerController::InitializeAppsFlyer() {
  platform::AppsFlyerSdk& sdk = platform::AppsFlyerSdk::Current();
  sdk.SetIsDebug(false);
  sdk.InitSDK(_appsFlyerDevKey, _iosAppId, _getConversionData ? this : nullptr);
  // Asked as the SDK's start expects; the answer changes nothing on this platform.
  if (const IosSupportController* tracking = _iosSupportController.Get()) {
    (void)tracking->ShouldRequestAuthorizationTracking();
  }
  sdk.StartSDK();
  IsInitialized = true;
  SendAppOpenEvent();
  _logController.Log("AppsFlyer Initialized!");
}

void AppsFlyerController::OnApplicationFocus(bool hasFocus) {
  if (hasFocus) SendAppOpenEvent();
}

void AppsFlyerController::SendAppOpenEvent() {
  const int now = Now();
  if (now - _lastAppOpenEventSentTime <= kAppOpenIntervalSeconds) return;
  _lastAppOpenEventSentTime = now;
  SendCustomEvent(kAppOpenedEvent, {});
}

void AppsFlyerController::SendCustomEvent(const std::string& customEventKey,
                                          const std::map<std::string, std::string>& values) {
  if (!IsInitialized) return;
  platform::AppsFlyerSdk::Current().SendEvent(customEventKey, values);
}

void AppsFlyerController::SendVexoTotalRevenueEvent(float revenue) {
  SendCustomEvent("vexo_total_revenue", {{"vexo_revenue", RevenueText(revenue)}});
}

void AppsFlyerController::SendVexoAdvertisementRevenueEvent(float revenue) {
  SendCustomEvent("vexo_ad_revenue", {{"vexo_revenue", RevenueText(revenue)}});
}

void AppsFlyerController::SendInAppPurchaseEvent(ProductTypes productType, const std::string& productId,
                                                 const std::string& /*transactionId*/, const std::string& /*receipt*/,
                                                 const std::string& currencyCode, double amount) {
  SendCustomEvent("af_purchase", {{"af_currency", currencyCode},
                                  {"af_revenue", RevenueText(amount * kStoreCut)},
                                  {"af_quantity", "1"},
                                  {"af_content_type", ToString(productType)},
                                  {"af_content_id", productId}});
}

void AppsFlyerController::ValidateAndSendInAppPurchaseEvent(ProductTypes /*productType*/,
                                                            const std::string& /*productId*/,
                                                            const std::string& /*transactionId*/,
                                                            const std::string& receipt, const std::string& currencyCode,
                                                            double amount) {
  if (!IsInitialized) return;
  _logController.Log(VexoLogLevels::Warning,
                     engine::Format("Validate AppsFlyer Purchase Event. Amount: {0} - Amount After Cut: {1}",
                                    RevenueText(amount), RevenueText(amount * kStoreCut)));
  try {
    std::string error;
    const std::optional<PurchaseReceipt> read = ReadPurchaseReceipt(receipt, &error);
    if (!read) {
      if (!error.empty()) engine::Debug::LogError("AppsFlyer purchase validation: " + error);
      return;
    }
    platform::AppsFlyerSdk::Current().ValidateAndSendInAppPurchase(
        _googlePublicKey, read->signature, read->purchaseData, RevenueText(amount * kStoreCut), currencyCode, {});
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("AppsFlyer purchase validation: ") + e.what());
  }
}

void AppsFlyerController::GenerateUserInviteLink(std::function<void(const std::string&)> onGenerateInviteLinkSuccess,
                                                 std::function<void(const std::string&)> onGenerateInviteLinkFail) {
  const UserController* user = _userController.Get();
  const std::string userId = PlayerIdSource ? PlayerIdSource() : user != nullptr ? user->GetUserId() : std::string();
  if (userId.empty()) {
    VexoActionExtension::SafeInvoke(onGenerateInviteLinkFail, std::string("User Id Empty!"));
    return;
  }
  _onGenerateInviteLinkSuccess = std::move(onGenerateInviteLinkSuccess);
  _onGenerateInviteLinkFail = std::move(onGenerateInviteLinkFail);
  platform::AppsFlyerSdk& sdk = platform::AppsFlyerSdk::Current();
  sdk.SetAppInviteOneLinkId(_appInviteOneLinkId);
  sdk.GenerateUserInviteLink({{"ref_user_id", userId}}, this);
}

std::string AppsFlyerController::GetAppsFlyerId() const {
  return IsInitialized ? platform::AppsFlyerSdk::Current().GetAppsFlyerId() : std::string();
}

void AppsFlyerController::SetAppsFlyerCustomerUserId(const std::string& customerUserId) {
  platform::AppsFlyerSdk::Current().SetCustomerUserId(customerUserId);
}

void AppsFlyerController::AnonymizeUser(bool status) { platform::AppsFlyerSdk::Current().AnonymizeUser(status); }

TrackerTypes AppsFlyerController::TrackerTypeFromConversionData(const std::string& conversionData) {
  try {
    const std::optional<engine::Json> data = ReadObject(conversionData);
    if (!data || data->empty()) return TrackerTypes::Organic;
    auto status = data->find("af_status");
    if (status == data->end() || AsText(*status) == "Organic") return TrackerTypes::Organic;
    auto campaign = data->find("campaign");
    if (campaign == data->end()) return TrackerTypes::Organic;
    return TrackerTypeFromChannelId(AsText(*campaign));
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("AppsFlyer conversion data: ") + e.what());
    return TrackerTypes::Organic;
  }
}

std::string AppsFlyerController::ReferrerIdFromConversionData(const std::string& conversionData) {
  try {
    const std::optional<engine::Json> data = ReadObject(conversionData);
    if (!data) return {};
    auto firstLaunch = data->find("is_first_launch");
    auto referrer = data->find("ref_user_id");
    if (firstLaunch == data->end() || !firstLaunch->is_boolean() || !firstLaunch->get<bool>()) return {};
    if (referrer == data->end()) return {};
    return AsText(*referrer);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("AppsFlyer conversion data: ") + e.what());
    return {};
  }
}

void AppsFlyerController::onConversionDataSuccess(const std::string& conversionData) {
  _logController.Log("Receive Conversion Data Success: Conversion Data -> " + conversionData);
  platform::AppsFlyerSdk::Current().AFLog("didReceiveConversionData", conversionData);
  UserController* user = _userController.Get();
  if (user == nullptr) return;
  user->SetTrackerType(ToString(TrackerTypeFromConversionData(conversionData)));
  const std::string referrer = ReferrerIdFromConversionData(conversionData);
  if (!referrer.empty()) user->SetReferrerUserId(referrer);
}

void AppsFlyerController::onConversionDataFail(const std::string& error) {
  _logController.Log("Receive Conversion Data Fail: Error -> " + error);
  platform::AppsFlyerSdk::Current().AFLog("didReceiveConversionDataWithError", error);
}

void AppsFlyerController::onAppOpenAttribution(const std::string& attributionData) {
  _logController.Log("Open Attribution Success: Attribution Data -> " + attributionData);
  platform::AppsFlyerSdk::Current().AFLog("onAppOpenAttribution", attributionData);
  try {
    const std::optional<engine::Json> data = ReadObject(attributionData);
    if (!data || data->empty()) return;
    auto referrer = data->find("ref_user_id");
    if (referrer == data->end()) return;
    const std::string id = AsText(*referrer);
    if (UserController* user = _userController.Get(); user != nullptr && !id.empty()) user->SetReferrerUserId(id);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("AppsFlyer app-open attribution: ") + e.what());
  }
}

void AppsFlyerController::onAppOpenAttributionFailure(const std::string& error) {
  _logController.Log("Open Attribution Fail: Error -> " + error);
  platform::AppsFlyerSdk::Current().AFLog("onAppOpenAttributionFailure", error);
}

void AppsFlyerController::onInviteLinkGenerated(const std::string& link) {
  _logController.Log("Generate Invite Link Success: Invite Link -> " + link);
  platform::AppsFlyerSdk::Current().AFLog("onInviteLinkGenerated", link);
  VexoActionExtension::SafeInvoke(_onGenerateInviteLinkSuccess, link);
}

void AppsFlyerController::onInviteLinkGeneratedFailure(const std::string& error) {
  _logController.Log("Generate Invite Link: Error -> " + error);
  platform::AppsFlyerSdk::Current().AFLog("onInviteLinkGeneratedFailure", error);
  VexoActionExtension::SafeInvoke(_onGenerateInviteLinkFail, error);
}

}  // namespace orvane
