/*
 * Guides the player through a level's first moves with a pulsing hand over the item to tap.
 * PrepareTutorial loads items and steps and must come before ShowTutorial, which subscribes to the
 * board and starts a short delay. The end of that delay and each highlight the board reports move
 * on by one step. When the steps run out, HideTutorial drops the subscription, the tweens and the
 * visible objects.
 */
#include "game/gameplay/course/TutorialController.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/gameplay/board/PairMatchController.h"

namespace orvane {

void TutorialController::OnDestroy() {
  // The pulse, the delay and the board's subscription are all ended here, so none of them outlives
  // this component.
  StopTutorialSequence();
  _firstStepDelay.Kill(false);
  if (PairMatchController* board = _sceneReferences._pairMatchController.Get()) {
    board->OnPairMatchItemHighlighted.UnsubscribeAll(this);
  }
}

void TutorialController::PrepareTutorial(const std::vector<TutorialItemDTO>& tutorialPairMatchItems,
                                         const std::vector<TutorialStepDTO>& tutorialSteps) {
  StopTutorialSequence();
  _firstStepDelay.Kill(false);
  _isTutorialShowed = false;
  _currentTutorialStep = 0;
  _tutorialStepsDict.clear();
  _tutorialPairMatchItems = tutorialPairMatchItems;
  // If two steps share a number, emplace keeps the first.
  for (const TutorialStepDTO& step : tutorialSteps) _tutorialStepsDict.emplace(step.tutorialStepNumber, step);
}

void TutorialController::ShowTutorial() {
  // A second call would subscribe twice, and each highlight would then skip a step.
  if (_isTutorialShowed) return;
  _isTutorialShowed = true;
  if (PairMatchController* board = _sceneReferences._pairMatchController.Get()) {
    board->OnPairMatchItemHighlighted.Subscribe(this, &TutorialController::OnPairMatchItemHighlighted);
  }
  SetTutorialStatus(true);
  // The delay can end after this component is destroyed; the reference then gives null and the
  // callback does nothing.
  const engine::Ref<TutorialController> self(this);
  // The tween serves as a timer: its value goes nowhere and only its completion counts.
  _firstStepDelay = engine::Tween::Value(GetGameObject(), 0.0f, 1.0f, kFirstStepDelay, [](float) {}).OnComplete([self] {
    if (TutorialController* tutorial = self.Get()) tutorial->ProcessNextTutorialStep();
  });
}

void TutorialController::HideTutorial() {
  if (!_isTutorialShowed) return;
  _isTutorialShowed = false;
  if (PairMatchController* board = _sceneReferences._pairMatchController.Get()) {
    board->OnPairMatchItemHighlighted.UnsubscribeAll(this);
  }
  _firstStepDelay.Kill(false);
  StopTutorialSequence();
  SetTutorialStatus(false);
  SetTutorialHandStatus(false);
}

void TutorialController::SetTutorialStatus(bool isActive) {
  if (engine::Transform* t = _sceneReferences._tutorialObject.Get()) t->GetGameObject()->SetActive(isActive);
}

void TutorialController::SetTutorialHandStatus(bool isActive) {
  if (engine::Transform* t = _sceneReferences._handSpriteRenderer.Get()) t->GetGameObject()->SetActive(isActive);
}

bool TutorialController::IsHandShown() const {
  const engine::Transform* hand = _sceneReferences._handSpriteRenderer.Get();
  // A hand that is active under an inactive parent counts as hidden.
  return hand != nullptr && hand->GetGameObject()->ActiveInHierarchy();
}

void TutorialController::StopTutorialSequence() {
  _tutorialSequence.Kill(false);
  _tutorialSequence = {};
}

// The event carries no item, so a highlight of any item moves the tutorial on.
void TutorialController::OnPairMatchItemHighlighted() {
  StopTutorialSequence();
  ProcessNextTutorialStep();
}

void TutorialController::ProcessNextTutorialStep() {
  const TutorialStepDTO* step = nullptr;
  while (step == nullptr) {
    // The limit is the number of steps, so they must be numbered from 1 without gaps. With three
    // steps the counter shows 1, 2 and 3, and the next call finds it at 3 and hides the tutorial.
    if (_currentTutorialStep >= static_cast<int>(_tutorialStepsDict.size())) {
      HideTutorial();
      return;
    }
    ++_currentTutorialStep;
    const auto found = _tutorialStepsDict.find(_currentTutorialStep);
    if (found != _tutorialStepsDict.end()) step = &found->second;
  }
  const auto item =
      std::find_if(_tutorialPairMatchItems.begin(), _tutorialPairMatchItems.end(),
                   [step](const TutorialItemDTO& i) { return i.pairMatchItemId == step->pairMatchItemId; });
  // The step stays current without a hand and waits for the next highlight; only a missing item is
  // logged.
  if (!step->showHand || item == _tutorialPairMatchItems.end()) {
    if (step->showHand) {
      engine::Debug::LogWarning("TutorialController: step " + std::to_string(step->tutorialStepNumber) +
                                " shows the hand over item " + std::to_string(step->pairMatchItemId) +
                                ", which is no tutorial item; the hand hides");
    }
    StopTutorialSequence();
    SetTutorialHandStatus(false);
    return;
  }
  engine::Transform* hand = _sceneReferences._handSpriteRenderer.Get();
  SetTutorialHandStatus(true);
  if (hand == nullptr) return;
  // The item's height is dropped: an item at (2, 5, 3) puts the hand at (2, 0, 3) plus the offset.
  hand->SetPosition(engine::Vec3(item->itemPosition.x, 0.0f, item->itemPosition.z) + _handMoveOffset);
  // A pulse killed midway leaves the hand enlarged or shrunk, so each new one starts from full
  // size.
  hand->SetLocalScale(engine::Vec3(1.0f));
  _tutorialSequence = engine::Tween::Scale(hand, kHandPulseScale, kHandPulseDuration)
                          .SetEase(engine::Ease::OutQuad)
                          .SetLoops(-1, engine::LoopType::Yoyo);
}

}  // namespace orvane
