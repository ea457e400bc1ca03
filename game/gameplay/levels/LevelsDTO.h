#pragma once
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/JsonMath.h"
#include "engine/core/MathUtil.h"

namespace orvane {

// One fixed item of a tutorial level.
struct TutorialItemDTO {
  int pairMatchItemId = 0;
  int pairMatchItemType = 0;
  engine::Vec3 itemPosition{0, 0, 0};
  engine::Vec3 itemRotation{0, 0, 0};
  engine::Vec3 itemScale{1, 1, 1};
};
ORVANE_JSON(TutorialItemDTO, pairMatchItemId, pairMatchItemType, itemPosition, itemRotation, itemScale)

// One step of the tutorial hand.
struct TutorialStepDTO {
  int tutorialStepNumber = 0;
  int pairMatchItemId = 0;
  bool showHand = false;
};
ORVANE_JSON(TutorialStepDTO, tutorialStepNumber, pairMatchItemId, showHand)

// One level of the level file.
struct LevelDTO {
  int levelId = 0;
  int pairMatchCategoryPrimary = 0;
  int pairMatchCategorySecondary = 0;
  int rowCount = 0;
  int columnCount = 0;
  int pairCount = 0;
  int levelTime = 0;
  engine::Vec3 itemScale{1, 1, 1};
  bool isTutorialLevel = false;
  std::vector<TutorialItemDTO> tutorialItems;
  std::vector<TutorialStepDTO> tutorialSteps;
};
ORVANE_JSON(LevelDTO, levelId, pairMatchCategoryPrimary, pairMatchCategorySecondary, rowCount, columnCount, pairCount,
            levelTime, itemScale, isTutorialLevel, tutorialItems, tutorialSteps)

// The root of the level file.
struct LevelsDTO {
  int version = 0;
  std::vector<LevelDTO> levels;
};
ORVANE_JSON(LevelsDTO, version, levels)

}  // namespace orvane
