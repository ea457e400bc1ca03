/*
 * Resets the values of one run and fetches the device's advertising identifier from the platform.
 * Awake starts a first request without a callback, and others may ask again later with one. A
 * refusal, an identifier and an error each log a warning, add a support-log line, update
 * AdvertisingIdentifier and only then invoke the callback. The support log is looked up once, in
 * Awake, so the registry must already hold it or the messages reach the engine log alone.
 */
#include "game/core/SessionDataController.h"

#include "engine/core/Log.h"
#include "game/core/ControllerManager.h"
#include "game/core/SupportLogController.h"
#include "game/core/VexoActionExtension.h"
#include "platform/device/AdvertisingIdService.h"

namespace orvane {

void SessionDataController::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance())
    _supportLogController = registry->SupportLogController;
  _lastQuestStarCollectAmount = 0;
  _lastTournamentStarCollectAmount = 0;
  MapSelectedLevel = 1;
  MainMenuShowAmount = 0;
  GamePlayAmount = 0;
  ShouldLeaderboardNicknamePopupShow = true;
  ShouldTournamentNicknamePopupShow = true;
  ShouldGuildNicknamePopupShow = true;
  ShouldReturnMainMenuForChest = false;
  ShouldCrownRushWarningShow = false;
  CurrentCrownRushTier = CrownRushTiers::None;
  AdvertisingIdentifier.clear();
  // Comes last because a refusal is handled inside this call: it needs the support log looked up
  // above, and nothing after it may overwrite the outcome.
  GetAdvertisingIdentifier(nullptr);
}

// Hands the amount over once: after 12 is set, the first read returns 12 and the next returns 0,
// so the same stars are not counted twice.
int SessionDataController::GetLastQuestStarCollectAmount() {
  int amount = _lastQuestStarCollectAmount;
  _lastQuestStarCollectAmount = 0;
  return amount;
}

int SessionDataController::GetLastTournamentStarCollectAmount() {
  int amount = _lastTournamentStarCollectAmount;
  _lastTournamentStarCollectAmount = 0;
  return amount;
}

void SessionDataController::GetAdvertisingIdentifier(AdvertisingIdentifierCallback onGetAdvertisingIdentifier) {
  // Stored before the request, so the callback is in place however soon the outcome comes.
  _onGetAdvertisingIdentifier = std::move(onGetAdvertisingIdentifier);
  // The answer may come after this controller is gone; it must then do nothing.
  engine::Ref<SessionDataController> self(this);
  bool accepted = platform::AdvertisingIdService::Current().RequestAdvertisingIdentifierAsync(
      [self](const std::string& identifier, bool /*trackingEnabled*/, const std::string& error) {
        if (SessionDataController* controller = self.Get())
          controller->OnAdvertisingIdentifierAnswered(identifier, error);
      });
  if (accepted) return;
  const std::string message = "IDFA could not request!";
  engine::Debug::LogWarning(message);
  SupportLog(message);
  AdvertisingIdentifier.clear();
  // Invoked through a copy: a callback that asks again reassigns the member, which would otherwise
  // replace the function while it is running.
  AdvertisingIdentifierCallback callback = _onGetAdvertisingIdentifier;
  VexoActionExtension::SafeInvoke(callback, false, std::string());
}

void SessionDataController::OnAdvertisingIdentifierAnswered(const std::string& identifier, const std::string& error) {
  // The error text alone decides. An identifier that comes with tracking disabled still counts as
  // success.
  if (error.empty()) {
    const std::string message = "IDFA fetched -> " + identifier;
    engine::Debug::LogWarning(message);
    SupportLog(message);
    AdvertisingIdentifier = identifier;
    AdvertisingIdentifierCallback callback = _onGetAdvertisingIdentifier;  // the callback may ask again
    VexoActionExtension::SafeInvoke(callback, true, identifier);
    return;
  }
  const std::string message = "IDFA could not be fetched -> " + error;
  engine::Debug::LogWarning(message);
  SupportLog(message);
  AdvertisingIdentifier.clear();
  AdvertisingIdentifierCallback callback = _onGetAdvertisingIdentifier;
  VexoActionExtension::SafeInvoke(callback, false, std::string());
}

void SessionDataController::SupportLog(const std::string& message) {
  if (SupportLogController* supportLog = _supportLogController.Get()) {
    supportLog->Log(message, typeid(SessionDataController), SupportLogType::INFO);
  }
}

}  // namespace orvane
