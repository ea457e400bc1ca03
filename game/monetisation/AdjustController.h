#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/VexoLogController.h"
#include "game/profile/ProductTypes.h"

namespace orvane {

class UserController;
class TimeController;
class IosSupportController;

// The Adjust wrapper: the app-open event at initialisation and on every return of focus more than
// 4 s after the last, revenue and purchase events, each addressed by its event token. Started
// only by the mediation SDK's initialised event; until then every sender does nothing. Its app
// tokens, environment and log level are settings ("adjust.*"). A long-lived controller of the
// registry.
class AdjustController : public engine::Component {
 public:
  static constexpr const char* kAppOpenToken = "qz7k2m";
  static constexpr int kAppOpenIntervalSeconds = 4;
  static constexpr const char* kTotalRevenueToken = "hx4t9r";
  static constexpr const char* kAdRevenueToken = "mv2c8s";
  static constexpr const char* kInAppPurchaseToken = "ke5wn7";

  bool IsInitialized = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;

  void InitializeAdjust();
  // One event with the token, every pair a callback parameter; only when initialised.
  void SendCustomEvent(const std::string& customEventToken, const std::map<std::string, std::string>& values);
  void SendVexoTotalRevenueEvent(float revenue);
  void SendVexoAdvertisementRevenueEvent(float revenue);
  void SendInAppPurchaseEvent(ProductTypes productType, const std::string& productId, const std::string& transactionId,
                              const std::string& receipt, const std::string& currencyCode, double amount);

 private:
  void SendAppOpenEvent();
  void OnLoginCompleted(const std::string& /*userId*/) {}
  int Now() const;

  std::string _androidAppToken;
  std::string _iosAppToken;
  std::string _environment;
  std::string _logLevel;
  std::int32_t _lastAppOpenEventSentTime = 0;
  engine::Ref<UserController> _userController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<IosSupportController> _iosSupportController;
  bool _subscribed = false;
  VexoLogController _logController{VexoLogLevels::Log, "AdjustController"};
};

}  // namespace orvane
