#pragma once
#include <cstdint>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/IVexoScrollPoolItem.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace orvane {

class LevelMapUI;
class UserController;

// One level's button on the level map: the cell template of the map's recycled list. Each time
// the list binds it to an entry it shows that entry's level (entry + 1) as completed, current or
// locked (every 13th locked level in purple), with the arrow towards the next level: up after
// every fifth level, left in the second half of each ten, right otherwise, none after the last.
//
// Life cycle: the template hands over the references; the registry's profile and the nearest map
// above the cell are taken when the cell is created (or at its first binding, if that comes
// first). A tap is passed on to the map.
// Failure behaviour: without a profile every level shows as locked; without a map a tap does nothing.
class LevelMapItem : public engine::Component, public IVexoScrollPoolItem {
 public:
  static constexpr std::int32_t kLastLevel = 10'000'000;
  static constexpr std::int32_t kPurpleLevelStep = 13;
  static constexpr std::int32_t kLevelsPerPathRow = 5;

  // Picture colours of the row's states.
  static constexpr engine::Color kUnlockedColor = engine::Color::FromBytes(140, 176, 66, 255);
  static constexpr engine::Color kPurpleLockedColor = engine::Color::FromBytes(126, 77, 164, 255);
  static constexpr engine::Color kLockedColor = engine::Color::FromBytes(58, 58, 58, 255);

  // Which arrow a level shows towards the next one.
  enum class Arrow { None, Up, Right, Left };
  static Arrow ArrowOf(std::int32_t level);

  struct SceneReferences {
    engine::Ref<engine::Button> _levelMapItemButton;
    engine::Ref<engine::Image> _levelMapItemImage;
    engine::Ref<engine::RectTransform> _lockedStateRectTransform;
    engine::Ref<engine::RectTransform> _unlockedStateRectTransform;
    engine::Ref<engine::RectTransform> _levelCurrentImageRectTransform;
    engine::Ref<engine::RectTransform> _levelCompletedImageRectTransform;
    engine::Ref<engine::RectTransform> _upArrowRectTransform;
    engine::Ref<engine::RectTransform> _rightArrowRectTransform;
    engine::Ref<engine::RectTransform> _leftArrowRectTransform;
    engine::Ref<engine::Text> _lockedLevelText;
    engine::Ref<engine::Text> _unlockedLevelText;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Awake() override;

  // Binds the row to the entry `index`: its level is index + 1.
  void Setup(int index) override;
  // The row's button.
  void OnLevelMapItemButtonClicked();

  std::int32_t GetLevel() const { return _level; }

 private:
  void TakeCollaborators();
  void ResetRow();
  void InitializeRow();
  void ArrangeArrow();

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<LevelMapUI> _levelMapUI;
  bool _collaboratorsTaken = false;
  std::int32_t _level = 0;
};

}  // namespace orvane
