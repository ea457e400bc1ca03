#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Json.h"

namespace orvane {

// The cross-promotion configuration: the promoted game, its video (a packaged clip named by
// videoId, and the address the cache downloads it from, in the version updateTimestamp) and its
// store pages.
struct CrossPromotionDTO {
  std::string gameId;
  std::string videoId;
  std::string videoURL;
  std::string gameTitle;
  std::string googlePlayURL;
  std::string appStoreURL;
  std::string googlePlayURLRewardedVideo;
  std::string appStoreURLRewardedVideo;
  std::int32_t updateTimestamp = 0;
  bool shouldShowCrossPromotionVideo = false;
};
ORVANE_JSON(CrossPromotionDTO, gameId, videoId, videoURL, gameTitle, googlePlayURL, appStoreURL,
            googlePlayURLRewardedVideo, appStoreURLRewardedVideo, updateTimestamp, shouldShowCrossPromotionVideo)

}  // namespace orvane
