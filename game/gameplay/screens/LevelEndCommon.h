#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/AnimationCurve.h"

namespace engine {
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

class AdvertisementController;
class ConfigController;
class Popup;
class SessionDataController;

// The UFO Rush bar of the result popups: the panel, its particle effect, the "n/3" text, the fill
// and one picture per tier value (index 0 for None). Any part may be missing from a template.
struct CrownRushPanelReferences {
  engine::Ref<engine::RectTransform> _crownRushPanel;
  engine::Ref<engine::ParticleSystem> _crownRushParticleSystem;
  engine::Ref<engine::Text> _crownRushTierText;
  engine::AnimationCurve _crownRushImageAnimationCurve;
  engine::Ref<engine::Image> _crownRushFillImage;
  std::vector<engine::Ref<engine::Image>> _crownRushTierImages;
};

// The cross-promotion panel of the result popups and its animated picture.
struct CrossPromotionPanelReferences {
  engine::Ref<engine::RectTransform> _crossPromotionPanel;
  engine::Ref<engine::GameObject> _crossPromotionGifPlayer;
};

// What the level-end popup and the level-end reward popup share: the return-to-menu rule, the two
// panels, the link of the cross promotion and the way on to the next level. Every step skips a part
// that is missing.
struct LevelEndCommon {
  // After a win of `level`: the menu follows when a chest waits there (the session flag) or when
  // level + 1 is a multiple of 5.
  static bool ShouldReturnToMainMenu(const SessionDataController* sessionData, std::int32_t level);

  // Shows the UFO Rush bar, when the panel exists, is not shown yet and UFO Rush is available: the
  // bar starts at the tier the level was played with (the session's) and, after the panel has
  // moved to `targetY` in `moveSeconds`, climbs or drains to the stored tier, with the particle
  // effect and the new tier's picture popping in. Its delayed steps run on `owner` in scaled time
  // and end with it.
  static void ShowCrownRushPanel(Popup& owner, const CrownRushPanelReferences& panel, float targetY, float moveSeconds);
  static void HideCrownRushPanel(const CrownRushPanelReferences& panel);
  // Shows the cross promotion for `level`, when the panel exists, is not shown yet and the
  // configuration asks for it from that level on.
  static void ShowCrossPromotionPanel(const CrossPromotionPanelReferences& panel, const ConfigController* config,
                                      std::int32_t level);
  static void HideCrossPromotionPanel(const CrossPromotionPanelReferences& panel);
  // The panel's play button: the store page of the promoted game.
  static void OpenCrossPromotionLink(const ConfigController* config);

  // The next button after a win: the menu under the return-to-menu rule, otherwise `popup` closes
  // without the dim overlay and the pre-level popup follows; the native ad closes either way.
  static void GoToNextLevel(Popup& popup, bool returnToMainMenu, AdvertisementController* ads);
  // Queues the pre-level popup for the player's level, without a close button, from the level,
  // with a play button that opens the gameplay scene with the fade.
  static void QueuePreLevelPopup();
  // Opens a scene with the fade.
  static void OpenScene(std::string_view sceneName);
};

}  // namespace orvane
