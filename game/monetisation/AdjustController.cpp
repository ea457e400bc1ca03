/*
 * Feeds app-open, revenue and purchase events to the Adjust SDK once InitializeAdjust has started
 * it. Awake reads the settings that InitializeAdjust passes on, so it has to run first.
 * IsInitialized guards both places that reach TrackEvent, and an event sent before it is set is
 * dropped, not queued. Gaining focus and finishing initialisation share one throttle, which
 * compares Now with _lastAppOpenEventSentTime.
 */
#include "game/monetisation/AdjustController.h"

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "game/core/ControllerManager.h"
#include "game/core/TimeController.h"
#include "game/monetisation/AttributionChannels.h"
#include "game/profile/UserController.h"
#include "platform/analytics/AdjustSdk.h"

namespace orvane {

void AdjustController::Awake() {
  _androidAppToken = engine::Settings::GetString("adjust.androidAppToken");
  _iosAppToken = engine::Settings::GetString("adjust.iosAppToken");
  _environment = engine::Settings::GetString("adjust.environment", "production");
  _logLevel = engine::Settings::GetString("adjust.logLevel", "suppress");
}

void AdjustController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _timeController = registry->TimeController;
    _iosSupportController = registry->IosSupportController;
  }
  // Start clears the flag, so InitializeAdjust has to come after it; in the other order events
  // would be dropped although the SDK runs.
  IsInitialized = false;
  _lastAppOpenEventSentTime = 0;
  if (UserController* user = _userController.Get()) {
    user->OnLoginCompleted.Subscribe(this, &AdjustController::OnLoginCompleted);
    _subscribed = true;
  }
}

void AdjustController::OnDestroy() {
  // Set only when Start really subscribed; the user controller is then looked up again because it
  // may already be gone at teardown.
  if (!_subscribed) return;
  if (UserController* user = _userController.Get())
    user->OnLoginCompleted.Unsubscribe(this, &AdjustController::OnLoginCompleted);
}

int AdjustController::Now() const {
  if (const TimeController* time = _timeController.Get()) return time->GetClientUTCTimestamp();
  return static_cast<int>(engine::Engine::Instance().GetClock().UtcNowSeconds());
}

void AdjustController::InitializeAdjust() {
  platform::AdjustSdk& sdk = platform::AdjustSdk::Current();
  sdk.SetLogLevel(_logLevel);
  sdk.Start({_androidAppToken, _environment, true});
  // Must be set before SendAppOpenEvent, because SendCustomEvent returns early while it is false.
  IsInitialized = true;
  SendAppOpenEvent();
  _logController.Log("Adjust Initialized!");
}

void AdjustController::OnApplicationFocus(bool hasFocus) {
  if (hasFocus) SendAppOpenEvent();
}

void AdjustController::SendAppOpenEvent() {
  const int now = Now();
  // With the last event at 100, a call at 104 is still refused and one at 105 goes through.
  if (now - _lastAppOpenEventSentTime <= kAppOpenIntervalSeconds) return;
  _lastAppOpenEventSentTime = now;
  SendCustomEvent(kAppOpenToken, {});
}

void AdjustController::SendCustomEvent(const std::string& customEventToken,
                                       const std::map<std::string, std::string>& values) {
  if (!IsInitialized) return;
  platform::AdjustEvent event;
  event.eventToken = customEventToken;
  for (const auto& [key, value] : values) event.callbackParameters.emplace_back(key, value);
  platform::AdjustSdk::Current().TrackEvent(event);
}

void AdjustController::SendVexoTotalRevenueEvent(float revenue) {
  SendCustomEvent(kTotalRevenueToken, {{"vexo_revenue", RevenueText(revenue)}});
}

void AdjustController::SendVexoAdvertisementRevenueEvent(float revenue) {
  SendCustomEvent(kAdRevenueToken, {{"vexo_revenue", RevenueText(revenue)}});
}

void AdjustController::SendInAppPurchaseEvent(ProductTypes /*productType*/, const std::string& /*productId*/,
                                              const std::string& transactionId, const std::string& /*receipt*/,
                                              const std::string& currencyCode, double amount) {
  // Amount, currency and transaction id have fields of their own on the event, so this bypasses
  // SendCustomEvent and must repeat its guard.
  if (!IsInitialized) return;
  platform::AdjustEvent event;
  event.eventToken = kInAppPurchaseToken;
  event.revenue = amount;
  event.currency = currencyCode;
  event.transactionId = transactionId;
  platform::AdjustSdk::Current().TrackEvent(event);
}

}  // namespace orvane
