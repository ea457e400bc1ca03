/*
 * Decides whether to ask for tracking permission, starts the request and turns the plugin's text
 * answer into an event. The configuration is picked up in Start; without it the switch counts as
 * on. A real request raises the started event and later the response, while a status that is
 * already settled raises the response alone.
 */
#include "game/core/IosSupportController.h"

#include <charconv>

#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/VexoATTExtension.h"
#include "game/core/VexoActionExtension.h"

namespace orvane {

void IosSupportController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) _configController = registry->ConfigController;
}

bool IosSupportController::IsATTFlowAvailable() const { return VexoATTExtension::IsATTFlowAvailable(); }

ATTStatus IosSupportController::GetCurrentAttStatus() const {
  const int status = VexoATTExtension::GetATTStatus();
  // Checked before the cast so that callers get a defined value: 7, for example, becomes
  // NotAvailable.
  if (status >= -1 && status <= 3) return static_cast<ATTStatus>(status);
  return ATTStatus::NotAvailable;
}

bool IosSupportController::ShouldRequestAuthorizationTracking() const {
  const ConfigController* config = _configController.Get();
  const bool active = config == nullptr || config->IsIosATTFlowActive;
  return active && VexoATTExtension::IsATTFlowAvailable();
}

void IosSupportController::RequestAuthorizationTrackingIfNecessary() {
  if (!ShouldRequestAuthorizationTracking()) return;
  const int status = VexoATTExtension::GetATTStatus();
  if (status != static_cast<int>(ATTStatus::NotDetermined)) {
    VexoActionExtension::SafeInvoke(OnATTResponseReceived, static_cast<ATTStatus>(status));
    return;
  }
  // Raised before the plugin is called, so listeners hear the start ahead of the answer.
  VexoActionExtension::SafeInvoke(OnATTRequestStarted);
  // The answer may arrive after this component is gone; the reference then yields null and the
  // answer is dropped.
  engine::Ref<IosSupportController> self(this);
  VexoATTExtension::RequestATTPermission([self](const std::string& answer) {
    if (IosSupportController* controller = self.Get()) controller->OnATTRequestResponse(answer);
  });
}

void IosSupportController::OnATTRequestResponse(const std::string& attStatus) {
  int value = -1;
  const char* begin = attStatus.data();
  const char* end = begin + attStatus.size();
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // The whole text must be a number: "3" gives 3, but "3x" parses 3 and stops early, so it is
  // reset to -1.
  if (ec != std::errc() || ptr != end) value = -1;
  VexoActionExtension::SafeInvoke(OnATTResponseReceived, static_cast<ATTStatus>(value));
}

}  // namespace orvane
