#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Object;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

// The opening of a tapped chest, one timeline for every popup that opens a chest on a reward card.
// From its start (seconds): 0 the other chests and the tutorial fade out (0.2) while the tapped
// chest moves to its target (0.4); 0.525 the chest shows its open picture and the card comes into
// view, rising by 400 (0.5) as it fades in (0.2); 1.225 the chest button goes dead and the
// congratulations text and the collect button appear, the card scales to 1 and moves to its rest
// height (0.5) while the chest fades out (0.1); 1.725 the congratulations fade in (0.2); 1.925 the
// collect button grows to 1.4 (0.4, out-back). Unnamed eases are the library default. The caller
// sets the card's picture and text; Play only animates. The sequence runs in unscaled time and
// dies with `link`; a part that is missing is skipped.
struct ChestReveal {
  struct Parts {
    engine::Ref<engine::Button> tappedChestButton;
    engine::Ref<engine::RectTransform> tappedChestRectTransform;
    engine::Ref<engine::Image> tappedChestImage;
    std::string tappedChestOpenSprite;
    std::vector<engine::Ref<engine::Image>> otherChestImages;
    engine::Ref<engine::Text> tutorialText;
    engine::Ref<engine::RectTransform> rewardCardRectTransform;
    engine::Ref<engine::CanvasGroup> rewardCardCanvasGroup;
    engine::Ref<engine::Text> congratulationsText;
    engine::Ref<engine::Button> collectButton;
  };

  static constexpr float kChestTargetX = 0.0f;
  static constexpr float kChestTargetY = -150.0f;
  static constexpr float kCardRise = 400.0f;
  static constexpr float kCardRestY = -140.0f;
  static constexpr float kCollectScale = 1.4f;
  static constexpr float kOpenAt = 0.525f;
  static constexpr float kCollectAppearsAt = 1.225f;
  static constexpr float kCongratulationsAt = 1.725f;
  static constexpr float kCollectGrowsAt = 1.925f;
  static constexpr float kEnd = 2.325f;

  // Puts the parts in their opening state at once (collect button at scale 0, the card and the
  // congratulations transparent, the chest buttons dead) and starts the timeline.
  static engine::Sequence Play(const Parts& parts, engine::Object* link);
};

}  // namespace orvane
