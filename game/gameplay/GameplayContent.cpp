/*
 * Fills the engine's prefab registry through the four content groups, then hands the popup
 * controller the template name for each popup kind. The controller receives names rather than
 * built popups, so a name set here has to match one that its group registered.
 */
#include "game/gameplay/GameplayContent.h"

#include <string>

#include "game/core/PopupController.h"
#include "game/gameplay/course/GameplaySceneBuilder.h"
#include "game/gameplay/powerups/PowerUpPopupPrefabs.h"
#include "game/gameplay/powerups/PreLevelPowerUpPopupPrefabs.h"
#include "game/gameplay/screens/GameplayPopupTemplates.h"

namespace orvane {

void RegisterGameplayContent(PopupController& popups) {
  RegisterGameplaySceneContent();
  PreLevelPowerUpPopupPrefabs::Register();
  GameplayPopupTemplates::Register();
  PowerUpPopupPrefabs::Register();
  popups._levelFailedPopup = GameplayPopupTemplates::kLevelFailedPopup;
  popups._levelSuccessPopup = GameplayPopupTemplates::kLevelSuccessPopup;
  popups._newLevelsComingSoonPopup = GameplayPopupTemplates::kNewLevelsComingSoonPopup;
  popups._levelSuccessRewardPopup = GameplayPopupTemplates::kLevelSuccessRewardPopup;
  popups._rewardedPopup = GameplayPopupTemplates::kRewardedPopup;
  popups._rewardedPopupAB = GameplayPopupTemplates::kRewardedPopupAB;
  popups._pauseGamePopup = GameplayPopupTemplates::kPauseGamePopup;
  popups._pauseGamePopupOneMoreChanceAB = GameplayPopupTemplates::kPauseGamePopupOneMoreChanceAB;
  // The plain template serves while the event is unavailable, and the second one carries the
  // event's panel. The explicit conversion gives the controller an owning string.
  popups._preLevelPowerUpPopup = std::string(PreLevelPowerUpPopupPrefabs::kPlain);
  popups._preLevelPowerUpPopupAB = std::string(PreLevelPowerUpPopupPrefabs::kCrownRush);
  popups._buyPowerUpPopup = PowerUpPopupPrefabs::kBuyPowerUpPopup;
  popups._crownRushInfoPopup = PowerUpPopupPrefabs::kCrownRushInfoPopup;
}

}  // namespace orvane
