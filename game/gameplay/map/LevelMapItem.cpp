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

LevelMapItem::Arrow LevelMapItem::ArrowOf(std::int32_t level) {
  if (level >= kLastLevel) return Arrow::None;
  if (level % kLevelsPerPathRow == 0) return Arrow::Up;
  if (level % (2 * kLevelsPerPathRow) > kLevelsPerPathRow) return Arrow::Left;
  return Arrow::Right;
}

void LevelMapItem::Awake() { TakeCollaborators(); }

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

void LevelMapItem::ResetRow() {
  const SceneReferences& r = _sceneReferences;
  Show(r.upArrowRectTransform, false);
  Show(r.rightArrowRectTransform, false);
  Show(r.leftArrowRectTransform, false);
  Show(r.lockedStateRectTransform, false);
  Show(r.unlockedStateRectTransform, false);
  Show(r.levelCompletedImageRectTransform, false);
  Show(r.levelCurrentImageRectTransform, false);
}

void LevelMapItem::InitializeRow() {
  const SceneReferences& r = _sceneReferences;
  const UserController* user = _userController.Get();
  // Without a profile no level counts as reached.
  const std::int32_t userLevel = user != nullptr ? user->GetUserLevel() : 0;
  const bool unlocked = _level <= userLevel;
  engine::Color color = kUnlockedColor;
  if (unlocked) {
    Show(r.unlockedStateRectTransform, true);
    Show(_level == userLevel ? r.levelCurrentImageRectTransform : r.levelCompletedImageRectTransform, true);
    SetText(r.unlockedLevelText, _level);
  } else {
    Show(r.lockedStateRectTransform, true);
    SetText(r.lockedLevelText, _level);
    color = _level % kPurpleLevelStep == 0 ? kPurpleLockedColor : kLockedColor;
  }
  if (engine::Button* button = r.levelMapItemButton.Get()) button->SetInteractable(unlocked);
  if (engine::Image* image = r.levelMapItemImage.Get()) image->SetColor(color);
}

void LevelMapItem::ArrangeArrow() {
  switch (ArrowOf(_level)) {
    case Arrow::None: break;
    case Arrow::Up: Show(_sceneReferences.upArrowRectTransform, true); break;
    case Arrow::Left: Show(_sceneReferences.leftArrowRectTransform, true); break;
    case Arrow::Right: Show(_sceneReferences.rightArrowRectTransform, true); break;
  }
}

void LevelMapItem::OnLevelMapItemButtonClicked() {
  if (LevelMapUI* map = _levelMapUI.Get()) map->OnLevelMapItemButtonClicked(_level);
}

}  // namespace orvane
