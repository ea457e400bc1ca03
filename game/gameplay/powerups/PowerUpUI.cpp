/*
 * Prepares the listed buttons one by one in list order, passing over empty references.
 */
#include "game/gameplay/powerups/PowerUpUI.h"

namespace orvane {

void PowerUpUI::PreparePowerUpUI() {
  for (const engine::Ref<PowerUpItemUI>& item : _sceneReferences._powerUpItemUIList) {
    if (PowerUpItemUI* button = item.Get()) button->PreparePowerUpItemUI();
  }
}

}  // namespace orvane
