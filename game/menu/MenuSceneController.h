#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace orvane {

class AdvertisementController;
class SupportLogController;

// The controller of "MenuScene". At every start of the scene, in this order: the support-log line
// of the menu, the ad day rules, and last the delivery of the channel's lost orders. The rest of
// the menu's start (offers, notifications, the visit, the bars and the automatic popup) comes with
// the menu screens.
class MenuSceneController : public engine::Component {
 public:
  void Start() override;

 private:
  engine::Ref<AdvertisementController> _advertisementController;
  engine::Ref<SupportLogController> _supportLogController;
};

}  // namespace orvane
