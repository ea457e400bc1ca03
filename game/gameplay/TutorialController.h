#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/gameplay/LevelsDTO.h"

namespace orvane {

// The pointing hand of the tutorial levels. A component of the gameplay scene. Only the three
// operations the level course calls are here; until the tutorial is built they log, and a
// tutorial level is played without the hand.
class TutorialController : public engine::Component {
 public:
  void PrepareTutorial(const std::vector<TutorialItemDTO>& tutorialPairMatchItems,
                       const std::vector<TutorialStepDTO>& tutorialSteps);
  void ShowTutorial();
  void HideTutorial();
};

}  // namespace orvane
