#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/VexoLogController.h"
#include "game/monetisation/CrossPromotionTypes.h"

namespace orvane {

// The full-screen promotion video of another game that can stand in for an interstitial or a
// rewarded video. This edition's configuration holds no promotion (its setting is empty), so no
// video is ever loaded or showing, and a request to show one is logged and shows nothing. A
// long-lived controller of the registry.
class CrossPromotionController : public engine::Component {
 public:
  // A promotion video is on screen; the banner waits for it to close.
  bool IsCrossPromotionShowing = false;

  // Raised when a promotion video opens and when it closes (the menu pager stops paging between).
  engine::Event<CrossPromotionTypes> OnCrossPromotionVideoOpened;
  engine::Event<CrossPromotionTypes> OnCrossPromotionVideoClosed;

  bool IsCrossPromotionRewardedVideoLoaded() const { return false; }
  bool IsCrossPromotionDailyRewardedVideoLoaded() const { return false; }
  void ShowCrossPromotionRewardedVideo();
  void ShowCrossPromotionDailyRewardedVideo();
  void ShowCrossPromotionInterstitial();
  void ShowCrossPromotionDailyInterstitial();

 private:
  VexoLogController _logController{VexoLogLevels::Log, "CrossPromotionController"};
};

}  // namespace orvane
