#pragma once
#include <cstdint>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace orvane {

class AudioController;
class LifeController;
class PopupController;
class SessionDataController;
class UserController;
class VexoVerticalScrollRectPoolController;

// The level map: a winding column of level buttons from level 1 to 10,000,000 on the recycled
// vertical list, opened at the player's level. A tap on a reached level records it as the
// session's selected level, or, with no life left, opens the lives popup.
//
// Life cycle: the scene hands over the references before the map wakes. Before its first frame
// the map takes its collaborators from the registry; one frame later, when the surrounding screen
// has its size, it follows that screen's height (394 units at a 600-unit screen, one more for
// each unit more) and builds the list. Destroying the map clears the list's cells.
// Failure behaviour: without the list nothing is built (logged); without a registry's controller
// a tap still plays nothing and records the level where it can.
class LevelMapUI : public engine::Component {
 public:
  static constexpr float _levelsWithMapRectTransformDefaultHeight = 394.0f;
  static constexpr float _menuReferenceDragAreaRectTransformDefaultHeight = 600.0f;
  static constexpr std::int32_t kLevelCount = 10'000'000;

  struct SceneReferences {
    engine::Ref<VexoVerticalScrollRectPoolController> _levelScrollRect;
    // The surrounding screen whose height the map follows.
    engine::Ref<engine::RectTransform> _menuReferenceDragArea;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Start() override;
  void OnDestroy() override;

  // A level's button was tapped.
  void OnLevelMapItemButtonClicked(std::int32_t level);

  // The map's height for a surrounding screen of `dragAreaHeight`.
  static float MapHeightFor(float dragAreaHeight) {
    return _levelsWithMapRectTransformDefaultHeight +
           (dragAreaHeight - _menuReferenceDragAreaRectTransformDefaultHeight);
  }

 private:
  engine::Routine SetupMap();

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<AudioController> _audioController;
  engine::Ref<LifeController> _lifeController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<SessionDataController> _sessionDataController;
  engine::Ref<engine::RectTransform> _levelsWithMapRectTransform;
};

}  // namespace orvane
