#include "game/menu/MenuSceneController.h"

#include <typeinfo>

#include "game/core/ControllerManager.h"
#include "game/core/SupportLogController.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/monetisation/SDKManager.h"

namespace orvane {

void MenuSceneController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _advertisementController = registry->AdvertisementController;
    _supportLogController = registry->SupportLogController;
  }
  if (SupportLogController* log = _supportLogController.Get()) {
    log->Log("Current Game Screen -> Main Menu", typeid(MenuSceneController), SupportLogType::INFO);
  }
  if (AdvertisementController* ads = _advertisementController.Get()) {
    ads->ResetRewardedVideoLimitIfNecessary();
    ads->ResetRewardedVideoShowCountPerDayIfNecessary();
    ads->ResetInterstitialShowCountPerDayIfNecessary();
  }
  SDKManager::GetLostOrders();
}

}  // namespace orvane
