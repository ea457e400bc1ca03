#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/ATTStatus.h"

namespace orvane {

class ConfigController;

// The tracking-authorisation flow: whether the prompt should be asked, the current status, and the
// prompt itself with its answer as events. On this game's platform the flow is unavailable, so the
// prompt is never shown and the status is NotAvailable. A long-lived controller of the registry;
// it takes the configuration from the registry when it starts.
class IosSupportController : public engine::Component {
 public:
  engine::Event<> OnATTRequestStarted;
  engine::Event<ATTStatus> OnATTResponseReceived;

  void Start() override;
  void InitializeVariables() {}
  void ResetUI() {}

  bool IsATTFlowAvailable() const;
  // The plugin's status when it is one of the five defined values, else NotAvailable.
  ATTStatus GetCurrentAttStatus() const;
  // The configuration's switch and the plugin's flow both on.
  bool ShouldRequestAuthorizationTracking() const;
  // Asks the system prompt when it should be asked and the player has not answered yet; an
  // answer given before (or no way to ask) is raised as OnATTResponseReceived at once.
  void RequestAuthorizationTrackingIfNecessary();
  // The plugin's answer: the text as an integer (-1 when it is not one), raised as
  // OnATTResponseReceived.
  void OnATTRequestResponse(const std::string& attStatus);

 private:
  engine::Ref<ConfigController> _configController;
};

}  // namespace orvane
