#include "game/monetisation/AdvertisementController.h"

namespace orvane {

void AdvertisementController::InitializeAdvertisement() { _isInitialized = true; }

}  // namespace orvane
