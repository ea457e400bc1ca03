#pragma once
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/menu/MenuPages.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace orvane {

class MenuUI;
class UserController;
class PopupController;
class AudioController;
class SyncController;
class TimeController;
class NetworkController;
class SessionDataController;
class InformationTextController;

// The base of every page of the menu pager. The pager calls ShowPage when the page becomes the
// current one and HidePage when another page replaces it, and asks IsScrollRestricted before it
// lets a swipe or a tab leave the page. Pages live with the menu scene; they take their
// collaborators from the registry when they wake.
class BaseMenuPage : public engine::Component {
 public:
  // What every page's scene data holds; a page's own SceneReferences carries it as `_page`.
  struct SceneReferences {
    MenuPages _menuPage = MenuPages::MainMenu;
    engine::Ref<orvane::MenuUI> _menuUI;
    // Pages refuse clicks while it is not interactable.
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::RectTransform> _rectTransform;
  };

  virtual void ShowPage() = 0;
  virtual void HidePage() = 0;
  virtual bool IsScrollRestricted() = 0;

  void Awake() override;

  // The button click sound.
  void PlayClickButtonAudio();
  // True when the page's object is not active in the scene any more: an answer that comes late
  // is dropped.
  bool IsPageClosed() const;

  MenuPages MenuPage() const { return _page._menuPage; }
  orvane::MenuUI* MenuUI() const;

 protected:
  void SetPageReferences(SceneReferences references) { AssignSceneReferences(_page, std::move(references)); }
  // Whether the page's canvas group lets clicks through (true without a group).
  bool IsCanvasGroupInteractable() const;

  SceneReferences _page;
  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<AudioController> _audioController;
  engine::Ref<SyncController> _syncController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<SessionDataController> _sessionDataController;
  engine::Ref<InformationTextController> _informationTextController;
};

}  // namespace orvane
