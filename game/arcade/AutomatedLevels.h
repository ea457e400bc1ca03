/*
 * Plain data for a JSON list that pairs level ids with automated level ids; by default both ids
 * are 0 and the list is empty.
 */
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Json.h"

namespace orvane {

// A level id paired with the id of its automated level.
struct AutomatedLevel {
  AutomatedLevel() = default;
  AutomatedLevel(std::int32_t levelId, std::int32_t automatedLevelId)
      : LevelId(levelId), AutomatedLevelId(automatedLevelId) {}
  std::int32_t LevelId = 0;
  std::int32_t AutomatedLevelId = 0;
};
ORVANE_JSON(AutomatedLevel, LevelId, AutomatedLevelId)

struct AutomatedLevels {
  AutomatedLevels() = default;
  // Takes the list by value and moves it in, so a caller passing a temporary does not copy the
  // pairs.
  explicit AutomatedLevels(std::vector<AutomatedLevel> list) : AutomatedLevelsList(std::move(list)) {}
  std::vector<AutomatedLevel> AutomatedLevelsList;
};
ORVANE_JSON(AutomatedLevels, AutomatedLevelsList)

}  // namespace orvane
