/*
 * Start stores the controller references first and only then launches the SetupMap coroutine,
 * which sizes the map and has the pooled list bind its cells. Later a tap arrives in
 * OnLevelMapItemButtonClicked, which works from those stored references and tests each one for
 * null before use.
 */
#include "game/gameplay/map/LevelMapUI.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectLayout.h"
#include "game/core/AudioController.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/SessionDataController.h"
#include "game/core/VexoVerticalScrollRectPoolController.h"
#include "game/menu/LifePopupArgs.h"
#include "game/profile/UserController.h"
#include "game/rewards/LifeController.h"

namespace orvane {

void LevelMapUI::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _audioController = registry->AudioController;
    _lifeController = registry->LifeController;
    _popupController = registry->PopupController;
    _sessionDataController = registry->SessionDataController;
  }
  StartCoroutine(SetupMap());
}

engine::Routine LevelMapUI::SetupMap() {
  co_await engine::NextFrame{};
  _levelsWithMapRectTransform = GetGameObject()->GetRectTransform();
  engine::RectTransform* map = _levelsWithMapRectTransform.Get();
  if (map != nullptr) {
    if (engine::RectTransform* area = _sceneReferences._menuReferenceDragArea.Get()) {
      const float width = engine::RectLayout::GetSize(map).x;
      // Only the height changes; the current width is read back and written again. A 700-unit area
      // gives 394 + (700 - 600) = 494. This has to come before the list's Setup, so that the cells
      // are built against the final height.
      const float height = MapHeightFor(engine::RectLayout::GetSize(area).y);
      // The map stands at a point of its parent, so its size is its size delta.
      map->SetSizeDelta({width, height});
    }
  }
  VexoVerticalScrollRectPoolController* list = _sceneReferences._levelScrollRect.Get();
  if (list == nullptr) {
    engine::Debug::LogError("LevelMapUI: no level list to build");
    co_return;
  }
  const UserController* user = _userController.Get();
  const std::int32_t level = user != nullptr ? user->GetUserLevel() : 1;
  // Entries count from 0 while levels count from 1, so a player at level 26 opens the list at
  // entry 25. Without a profile it opens at entry 0.
  list->Setup(level - 1, kLevelCount);
}

void LevelMapUI::OnDestroy() {
  if (VexoVerticalScrollRectPoolController* list = _sceneReferences._levelScrollRect.Get()) list->Clear();
}

void LevelMapUI::OnLevelMapItemButtonClicked(std::int32_t level) {
  if (AudioController* audio = _audioController.Get()) audio->PlaySoundOneShot(audio->ButtonAudioClip());
  const LifeController* lives = _lifeController.Get();
  // With no life left the method returns before the assignment below, so MapSelectedLevel keeps
  // its previous value. A missing life controller skips this check, and the level is recorded.
  if (lives != nullptr && lives->IsLifeEmpty()) {
    if (PopupController* popups = _popupController.Get()) {
      popups->ShowLifePopup(std::make_shared<LifePopupArgs>(ShowLifePopupLocations::StartGame, nullptr, nullptr));
    }
    return;
  }
  if (SessionDataController* session = _sessionDataController.Get()) session->MapSelectedLevel = level;
}

}  // namespace orvane
