#pragma once

namespace orvane {

class CrowdRunLevelController;
class SkinUI;

// Builds the crowd runner's skin shop into the open scene: a canvas with the shop's button
// (SkinBarUI) and the hidden full-screen shop (SkinUI) with its gold bar, the worn skin's preview,
// the three pages of cells (every configured skin in its rarity's page, in order) and the unlock
// and video buttons. `run` is the scene's driver, whose camera the shop turns off while shown.
SkinUI* BuildSkinShop(CrowdRunLevelController* run);

}  // namespace orvane
