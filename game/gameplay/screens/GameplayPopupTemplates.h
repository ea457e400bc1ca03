#pragma once

namespace engine {
class Transform;
}

namespace orvane {

class PackRewardUI;

// The templates of the popups around a level (prefabs registered by name): the three level-end
// popups, the level-end reward popup, the continue popup (two templates of one kind) and the two
// pause popups, with the coin the continue popup flies; and the pack reward screen of the gameplay
// scene's end-game interface.
struct GameplayPopupTemplates {
  static constexpr const char* kLevelFailedPopup = "Popups/LevelFailedPopup";
  static constexpr const char* kLevelSuccessPopup = "Popups/LevelSuccessPopup";
  static constexpr const char* kNewLevelsComingSoonPopup = "Popups/NewLevelsComingSoonPopup";
  static constexpr const char* kLevelSuccessRewardPopup = "Popups/LevelSuccessRewardPopup";
  static constexpr const char* kRewardedPopup = "Popups/RewardedPopup";
  static constexpr const char* kRewardedPopupAB = "Popups/RewardedPopupAB";
  static constexpr const char* kPauseGamePopup = "Popups/PauseGamePopup";
  static constexpr const char* kPauseGamePopupOneMoreChanceAB = "Popups/PauseGamePopupOneMoreChanceAB";
  static constexpr const char* kCollectGoldItem = "Popups/CollectGoldItem";

  // Registers every template; calling it again registers them anew.
  static void Register();

  // Builds the pack reward screen under `parent` (a canvas), hidden until the level course shows
  // it.
  static PackRewardUI* BuildPackRewardUI(engine::Transform* parent);
};

}  // namespace orvane
