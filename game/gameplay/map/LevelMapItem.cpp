/*
 * Shows one level as a cell of the map. Setup can be called again to give the same cell another
 * level: it hides every optional part, then shows the locked or unlocked state by comparing the
 * level with the user's, and last the arrow to the next level. Clicks are passed on to the map
 * with the cell's current level.
 */
#include "game/gameplay/map/LevelMapItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/gameplay/map/LevelMapUI.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace {

template <class T>
void Show(const engine::Ref<T>& ref, bool shown) {
  if (T* t = ref.Get()) t->GetGameObject()->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& ref, std::int32_t level) {
  if (engine::Text* text = ref.Get()) text->SetText(std::to_string(level));
}

}  // namespace

// With five levels to a path row, level 5 gives Up, level 7 gives Left (7 % 10 = 7, above 5) and
// level 12 gives Right (12 % 10 = 2). The row-end test has to come before the Left test, or level
// 10 would end up as Right.
LevelMapItem::Arrow LevelMapItem::ArrowOf(std::int32_t level) {
  if (level >= kLastLevel) return Arrow::None;
  if (level % kLevelsPerPathRow == 0) return Arrow::Up;
  if (level % (2 * kLevelsPerPathRow) > kLevelsPerPathRow) return Arrow::Left;
  return Arrow::Right;
}

void LevelMapItem::Awake() { TakeCollaborators(); }

// Runs once, from Awake or Setup, whichever comes first. The cell must already be under the map by
// then, since the parent search is not repeated.
void LevelMapItem::TakeCollaborators() {
  if (_collaboratorsTaken) return;
  _collaboratorsTaken = true;
  if (ControllerManager* registry = ControllerManager::Instance()) _userController = registry->UserController;
  if (engine::Transform* parent = GetTransform()->GetParent()) {
    _levelMapUI = parent->GetGameObject()->GetComponentInParent<LevelMapUI>();
  }
}

void LevelMapItem::Setup(int index) {
  TakeCollaborators();
  _level = index + 1;
  ResetRow();
  InitializeRow();
  ArrangeArrow();
}

// The later steps only switch parts on, so without this a cell going from level 5 to level 6 would
// show two arrows.
void LevelMapItem::ResetRow() {
  const SceneReferences& r = _sceneReferences;
  Show(r._upArrowRectTransform, false);
  Show(r._rightArrowRectTransform, false);
  Show(r._leftArrowRectTransform, false);
  Show(r._lockedStateRectTransform, false);
  Show(r._unlockedStateRectTransform, false);
  Show(r._levelCompletedImageRectTransform, false);
  Show(r._levelCurrentImageRectTransform, false);
}

void LevelMapItem::InitializeRow() {
  const SceneReferences& r = _sceneReferences;
  const UserController* user = _userController.Get();
  // Without a profile no level counts as reached.
  const std::int32_t userLevel = user != nullptr ? user->GetUserLevel() : 0;
  // For a user at level 7, levels 1 to 6 are marked completed, 7 is current and 8 onwards are
  // locked with their button disabled.
  const bool unlocked = _level <= userLevel;
  engine::Color color = kUnlockedColor;
  if (unlocked) {
    Show(r._unlockedStateRectTransform, true);
    Show(_level == userLevel ? r._levelCurrentImageRectTransform : r._levelCompletedImageRectTransform, true);
    SetText(r._unlockedLevelText, _level);
  } else {
    Show(r._lockedStateRectTransform, true);
    SetText(r._lockedLevelText, _level);
    color = _level % kPurpleLevelStep == 0 ? kPurpleLockedColor : kLockedColor;
  }
  if (engine::Button* button = r._levelMapItemButton.Get()) button->SetInteractable(unlocked);
  if (engine::Image* image = r._levelMapItemImage.Get()) image->SetColor(color);
}

void LevelMapItem::ArrangeArrow() {
  switch (ArrowOf(_level)) {
    case Arrow::None: break;
    case Arrow::Up: Show(_sceneReferences._upArrowRectTransform, true); break;
    case Arrow::Left: Show(_sceneReferences._leftArrowRectTransform, true); break;
    case Arrow::Right: Show(_sceneReferences._rightArrowRectTransform, true); break;
  }
}

void LevelMapItem::OnLevelMapItemButtonClicked() {
  if (LevelMapUI* map = _levelMapUI.Get()) map->OnLevelMapItemButtonClicked(_level);
}

}  // namespace orvane
