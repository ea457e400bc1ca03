#include "game/monetisation/CrossPromotionController.h"

#include <string>

namespace orvane {
namespace {
std::string NothingLoaded(const char* operation) { return std::string(operation) + ": no promotion is loaded"; }
}  // namespace

void CrossPromotionController::ShowCrossPromotionRewardedVideo() {
  _logController.Log(VexoLogLevels::Warning, NothingLoaded("ShowCrossPromotionRewardedVideo"));
}

void CrossPromotionController::ShowCrossPromotionDailyRewardedVideo() {
  _logController.Log(VexoLogLevels::Warning, NothingLoaded("ShowCrossPromotionDailyRewardedVideo"));
}

void CrossPromotionController::ShowCrossPromotionInterstitial() {
  _logController.Log(VexoLogLevels::Warning, NothingLoaded("ShowCrossPromotionInterstitial"));
}

void CrossPromotionController::ShowCrossPromotionDailyInterstitial() {
  _logController.Log(VexoLogLevels::Warning, NothingLoaded("ShowCrossPromotionDailyInterstitial"));
}

}  // namespace orvane
