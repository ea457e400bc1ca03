/*
 * Each operation only writes a log line and returns, so no state passes between the calls and
 * callers may make them in any order.
 */
#include "game/gameplay/TutorialController.h"

#include <string>

#include "engine/core/Log.h"

namespace orvane {

void TutorialController::PrepareTutorial(const std::vector<TutorialItemDTO>& tutorialPairMatchItems,
                                         const std::vector<TutorialStepDTO>& tutorialSteps) {
  // Of the two lists only the sizes are read; nothing in them is kept.
  engine::Debug::Log("TutorialController: PrepareTutorial(" + std::to_string(tutorialPairMatchItems.size()) +
                     " items, " + std::to_string(tutorialSteps.size()) + " steps) is not available");
}

void TutorialController::ShowTutorial() { engine::Debug::Log("TutorialController: ShowTutorial is not available"); }

void TutorialController::HideTutorial() { engine::Debug::Log("TutorialController: HideTutorial is not available"); }

}  // namespace orvane
