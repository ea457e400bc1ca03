/*
 * Gives menu pages their shared groundwork: Awake copies the controllers from the registry into
 * references, and the small helpers read those or the page's scene references. The helpers
 * tolerate a missing object, so a page can call them without checks of its own.
 */
#include "game/menu/BaseMenuPage.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/AudioController.h"
#include "game/core/ControllerManager.h"
#include "game/menu/MenuUI.h"

namespace orvane {

void BaseMenuPage::Awake() {
  // Without a registry the references stay empty, and PlayClickButtonAudio, for one, is then
  // silent.
  ControllerManager* registry = ControllerManager::Instance();
  if (registry == nullptr) return;
  _userController = registry->UserController;
  _popupController = registry->PopupController;
  _audioController = registry->AudioController;
  _syncController = registry->SyncController;
  _timeController = registry->TimeController;
  _networkController = registry->NetworkController;
  _sessionDataController = registry->SessionDataController;
  _informationTextController = registry->InformationTextController;
}

void BaseMenuPage::PlayClickButtonAudio() {
  if (AudioController* audio = _audioController.Get()) audio->PlaySoundOneShot(audio->ButtonAudioClip());
}

bool BaseMenuPage::IsPageClosed() const {
  const engine::GameObject* go = GetGameObject();
  // A page counts as closed too when a parent object is inactive.
  return go == nullptr || !go->ActiveInHierarchy();
}

orvane::MenuUI* BaseMenuPage::MenuUI() const { return _page._menuUI.Get(); }

bool BaseMenuPage::IsCanvasGroupInteractable() const {
  const engine::CanvasGroup* group = _page._canvasGroup.Get();
  return group == nullptr || group->IsInteractable();
}

}  // namespace orvane
