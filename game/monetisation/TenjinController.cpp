/*
 * Wraps the Tenjin SDK: InitializeTenjin obtains the instance and connects, and only then do the
 * deep link request and the event senders have an effect. A deep link answer is read into a
 * record, and its ad network becomes the tracker type stored in the profile. The stored type in
 * turn keeps GetDeeplink from asking again. Purchases are sent only when their receipt can be
 * read.
 */
#include "game/monetisation/TenjinController.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/core/CommonUtil.h"
#include "game/core/ControllerManager.h"
#include "game/core/IosSupportController.h"
#include "game/monetisation/AttributionChannels.h"
#include "game/monetisation/PurchaseReceipt.h"
#include "game/profile/UserController.h"
#include "platform/analytics/TenjinSdk.h"

namespace orvane {
namespace {
// Case does not matter, so "True" and "TRUE" count as true, but "1" and "yes" do not. The unsigned
// parameter matters because std::tolower is undefined for negative char values.
bool IsTrueText(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text == "true";
}
const char* BoolName(bool value) { return value ? "True" : "False"; }
}  // namespace

// InitializeTenjin uses this copy at every connect, so a setting changed later does not reach the
// SDK through it.
void TenjinController::Awake() { _tenjinApiKey = engine::Settings::GetString("tenjin.apiKey"); }

void TenjinController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _timeController = registry->TimeController;
    _iosSupportController = registry->IosSupportController;
  }
  IsInitialized = false;
  _getDeepLinkInProgress = false;
  if (UserController* user = _userController.Get()) {
    user->OnTokenReceived.Subscribe(this, &TenjinController::OnTokenReceived);
    // Records that the subscription was really made, so OnDestroy does not remove one that never
    // existed when Start found no user controller.
    _subscribed = true;
  }
}

void TenjinController::OnDestroy() {
  if (!_subscribed) return;
  if (UserController* user = _userController.Get())
    user->OnTokenReceived.Unsubscribe(this, &TenjinController::OnTokenReceived);
}

void TenjinController::OnApplicationPause(bool paused) {
  // A resume before the first initialisation does nothing, so returning to the app cannot start
  // Tenjin early.
  if (!paused && IsInitialized) InitializeTenjin();
}

void TenjinController::InitializeTenjin() {
  platform::TenjinSdk& sdk = platform::TenjinSdk::Current();
  // The result is stored anew on every resume and is what the senders test. IsInitialized is set
  // below regardless of it, so a failed attempt is repeated at the next resume.
  _hasInstance = sdk.GetInstance(_tenjinApiKey);
  if (const IosSupportController* tracking = _iosSupportController.Get()) {
    (void)tracking->ShouldRequestAuthorizationTracking();
  }
  // Consent is given before Connect, so the connection is made with the opt-in already in place.
  sdk.OptIn();
  sdk.Connect(_deepLinkUriOtherService);
  IsInitialized = true;
  _logController.Log(VexoLogLevels::Warning, "Tenjin Initialized!");
}

void TenjinController::GetDeeplink() {
  // While an answer is outstanding, further calls end here; OnDeferredDeeplink clears the flag.
  if (!_hasInstance || _getDeepLinkInProgress) return;
  _getDeepLinkInProgress = true;
  const UserController* user = _userController.Get();
  // A tracker type already in the profile is kept, as no request is made that could overwrite it.
  if (user != nullptr && CommonUtil::GetTrackerTypeEnumValueFromString(user->GetTrackerType()) != TrackerTypes::None)
    return;
  // The SDK may answer after this component is destroyed, so the callback goes through a Ref and
  // checks it.
  engine::Ref<TenjinController> self(this);
  platform::TenjinSdk::Current().GetDeeplink([self](const std::map<std::string, std::string>& data) {
    if (TenjinController* controller = self.Get()) controller->OnDeferredDeeplink(data);
  });
}

TenjinAttributionDTO TenjinController::ReadDeferredDeeplink(const std::map<std::string, std::string>& data,
                                                            const VexoLogController& log) {
  TenjinAttributionDTO dto;
  // Returns null for a missing key, which keeps it apart from a key that is present with empty
  // text. The pointer refers into `data` and is valid only as long as that map is.
  auto text = [&data](const char* key) -> const std::string* {
    auto it = data.find(key);
    return it != data.end() ? &it->second : nullptr;
  };
  if (const std::string* v = text("clicked_tenjin_link")) {
    dto.clicked_tenjin_link = IsTrueText(*v);
    log.Log(std::string("DeferredDeeplinkCallback - clicked_tenjin_link: ") +
                       BoolName(dto.clicked_tenjin_link));
  }
  if (const std::string* v = text("is_first_session")) {
    dto.is_first_session = IsTrueText(*v);
    log.Log(std::string("DeferredDeeplinkCallback - is_first_session: ") + BoolName(dto.is_first_session));
  }
  // A missing key leaves the field empty and writes no log line.
  auto copy = [&](const char* key, std::string& field) {
    if (const std::string* v = text(key)) {
      field = *v;
      log.Log(std::string("DeferredDeeplinkCallback - ") + key + ": " + field);
    }
  };
  copy("ad_network", dto.ad_network);
  copy("campaign_id", dto.campaign_id);
  copy("advertising_id", dto.advertising_id);
  copy("deferred_deeplink_url", dto.deferred_deeplink_url);
  return dto;
}

void TenjinController::OnDeferredDeeplink(const std::map<std::string, std::string>& data) {
  // The whole record is replaced, so a key missing from this answer resets to its default instead
  // of keeping an earlier value.
  _lastAttribution = ReadDeferredDeeplink(data, _logController);
  const TrackerTypes tracker = TrackerTypeFromChannelId(_lastAttribution.ad_network);
  _logController.Log("TrackerType -> " + ToString(tracker));
  // The type is stored as text, and GetDeeplink converts that text back when it decides whether to
  // ask.
  if (UserController* user = _userController.Get()) user->SetTrackerType(ToString(tracker));
  _getDeepLinkInProgress = false;
}

void TenjinController::SendCustomEvent(const std::string& customEventKey) {
  if (!_hasInstance) return;
  platform::TenjinSdk::Current().SendEvent(customEventKey);
}

void TenjinController::TransactionInAppPurchaseEvent(ProductTypes /*productType*/, const std::string& productId,
                                                     const std::string& /*transactionId*/, const std::string& receipt,
                                                     const std::string& currencyCode, double amount) {
  if (!_hasInstance) return;
  // Exceptions end here as a log line, so a failed report does not disturb the purchase code that
  // called it.
  try {
    std::string error;
    const std::optional<PurchaseReceipt> read = ReadPurchaseReceipt(receipt, &error);
    if (!read) {
      // A receipt can yield nothing without an error text; that case is passed over silently.
      if (!error.empty()) engine::Debug::LogError("Tenjin purchase transaction: " + error);
      return;
    }
    platform::TenjinSdk::Current().Transaction(productId, currencyCode, 1, amount, read->purchaseData, read->signature);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Tenjin purchase transaction: ") + e.what());
  }
}

}  // namespace orvane
