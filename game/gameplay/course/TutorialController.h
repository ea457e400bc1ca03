#pragma once
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/gameplay/levels/LevelsDTO.h"

namespace orvane {

class GamePlaySceneController;
class PairMatchController;

// The pointing hand of the tutorial levels. A component of the gameplay scene: it holds the level's
// tutorial items and steps, places the pulsing hand over the item of the current step, and moves
// on one step every time the board highlights an item (whichever item: a touch, a drag onto a new
// item, the hint). The hand stands over the item's place in the level data, not where the item
// lies now.
//
// Life cycle: hidden → ShowTutorial → step 0, and 0.36 s of scaled time later step 1 → one step
// further at each highlight → hidden at the highlight after the last step. A missing step number
// is skipped; numbers above the count of steps are never reached.
//
// Failure behaviour: a step that shows the hand over an item id that is no tutorial item of the
// level (the level file is outside input) hides the hand and logs; the steps go on.
class TutorialController : public engine::Component {
 public:
  static constexpr float kFirstStepDelay = 0.36f;
  static constexpr float kHandPulseDuration = 0.32f;
  static constexpr engine::Vec3 kHandPulseScale{1.08f, 1.08f, 1.08f};

  struct SceneReferences {
    engine::Ref<GamePlaySceneController> _gamePlaySceneController;
    engine::Ref<PairMatchController> _pairMatchController;
    // The tutorial's own object (shown while the tutorial runs) and the hand inside it.
    engine::Ref<engine::Transform> _tutorialObject;
    engine::Ref<engine::Transform> _handSpriteRenderer;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  engine::Vec3 _handMoveOffset{0.2f, 1.0f, -1.0f};

  void OnDestroy() override;

  // Resets the state and takes the level's tutorial data; the first step of a number wins.
  void PrepareTutorial(const std::vector<TutorialItemDTO>& tutorialPairMatchItems,
                       const std::vector<TutorialStepDTO>& tutorialSteps);
  // Only when hidden: listens to the board's highlights, shows the tutorial object, and after
  // 0.36 s goes to the first step.
  void ShowTutorial();
  // Only when shown: stops listening, stops the pulse, hides the tutorial object and the hand.
  void HideTutorial();
  void SetTutorialStatus(bool isActive);
  void SetTutorialHandStatus(bool isActive);

  bool IsTutorialShowed() const { return _isTutorialShowed; }
  int GetCurrentTutorialStep() const { return _currentTutorialStep; }
  bool IsHandShown() const;
  bool IsHandPulsing() const { return _tutorialSequence.IsActive(); }

 private:
  void ProcessNextTutorialStep();
  void OnPairMatchItemHighlighted();
  void StopTutorialSequence();

  SceneReferences _sceneReferences;
  bool _isTutorialShowed = false;
  int _currentTutorialStep = 0;
  engine::Tween _tutorialSequence;
  engine::Tween _firstStepDelay;
  std::vector<TutorialItemDTO> _tutorialPairMatchItems;
  std::map<int, TutorialStepDTO> _tutorialStepsDict;
};

}  // namespace orvane
