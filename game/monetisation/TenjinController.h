#pragma once
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/VexoLogController.h"
#include "game/monetisation/TenjinAttributionDTO.h"
#include "game/profile/ProductTypes.h"

namespace orvane {

class UserController;
class TimeController;
class IosSupportController;

// The Tenjin wrapper: connects on initialisation and again on every resume while initialised,
// reads the deferred deep link into a TenjinAttributionDTO and the tracker type, and sends custom
// and purchase events. Started only by the mediation SDK's initialised event; the senders do
// nothing while no Tenjin instance exists. Its API key is a setting ("tenjin.apiKey"). A
// long-lived controller of the registry.
class TenjinController : public engine::Component {
 public:
  bool IsInitialized = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  void InitializeTenjin();
  // Whether a Tenjin instance exists (one is made by InitializeTenjin).
  bool GetTenjinInstance() const { return _hasInstance; }
  // Asks the deferred deep link once, unless the profile already knows its tracker type.
  void GetDeeplink();
  void SendCustomEvent(const std::string& customEventKey);
  void TransactionInAppPurchaseEvent(ProductTypes productType, const std::string& productId,
                                     const std::string& transactionId, const std::string& receipt,
                                     const std::string& currencyCode, double amount);
  bool CheckUserConsentGDPR() const { return true; }

  // The record a deep-link answer gives, writing a line per key present to `log`.
  static TenjinAttributionDTO ReadDeferredDeeplink(const std::map<std::string, std::string>& data,
                                                   const VexoLogController& log);
  const TenjinAttributionDTO& LastAttribution() const { return _lastAttribution; }

 private:
  void OnDeferredDeeplink(const std::map<std::string, std::string>& data);
  void OnTokenReceived() {}

  std::string _tenjinApiKey;
  std::string _deepLinkUriOtherService;
  bool _hasInstance = false;
  bool _getDeepLinkInProgress = false;
  TenjinAttributionDTO _lastAttribution;
  engine::Ref<UserController> _userController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<IosSupportController> _iosSupportController;
  bool _subscribed = false;
  VexoLogController _logController{VexoLogLevels::Log, "TenjinController"};
};

}  // namespace orvane
