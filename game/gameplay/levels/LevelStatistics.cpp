/*
 * Each report becomes one call on the channel statistics service, which is looked up through
 * Current() at every call, with the level number turned into decimal text, so level 12 goes out as
 * "12".
 */
#include "game/gameplay/levels/LevelStatistics.h"

#include "platform/channel/ChannelStatisticsService.h"

namespace orvane {

void LevelStatistics::SendLevelEvent(const std::string& attribute, std::int32_t level) {
  platform::ChannelStatisticsService::Current().CustomEvent(kLevelEvent, {{attribute, std::to_string(level)}});
}

void LevelStatistics::SendLevelFinished(std::int32_t level) {
  platform::ChannelStatisticsService::Current().LevelFinished(std::to_string(level), "");
}

void LevelStatistics::SendLevelFailed(std::int32_t level) {
  platform::ChannelStatisticsService::Current().LevelFailed(std::to_string(level), "");
}

}  // namespace orvane
