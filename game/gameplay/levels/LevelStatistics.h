#pragma once
#include <cstdint>
#include <string>

namespace orvane {

// The level statistics the game sends to the distribution channel: the custom event "level" with
// one attribute whose value is a level number in decimal, and the level-finish and level-fail
// reports (with an empty score text).
struct LevelStatistics {
  static constexpr const char* kLevelEvent = "level";

  static void SendLevelEvent(const std::string& attribute, std::int32_t level);
  static void SendLevelFinished(std::int32_t level);
  static void SendLevelFailed(std::int32_t level);
};

}  // namespace orvane
