#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/core/Popup.h"
#include "game/core/PopupArgs.h"
#include "game/gameplay/screens/LevelEndCommon.h"
#include "game/gameplay/screens/LevelResultPopupArgs.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

class UserController;
class PopupController;
class ConfigController;
class LifeController;
class QuestController;
class AdvertisementController;
class SessionDataController;
class SceneLoadingController;
class CrownRushController;

// The result popup that closes a level, in three templates told apart by LevelEndPopupType: the
// level-failed popup (after the continue offer was turned down), the level-success popup (after
// an item pack was handed out) and the new-levels-coming-soon popup. It reports the result to the
// channel's statistics (a template with a next button reports a success), shows the UFO Rush bar,
// the cross promotion and the native ad, and offers home, replay and next. Replay and next always
// reload the gameplay scene through the pre-level popup; after the wins of levels 4, 9, 14 ... and
// when a chest waits in the menu, next opens the menu instead.
//
// The framework's close request (the back key) leaves it open. Callbacks that run after the popup
// has gone (the life popup's close, the next popup's queueing) use only what they kept.
class LevelEndPopup : public Popup {
 public:
  using LevelEndPopupType = orvane::LevelEndPopupType;

  static constexpr const char* kFailAdType = "level_fail";

  // What the templates hold; any part may be missing where a template lacks it (the failure
  // template has no next button, the success template has one).
  struct SceneReferences {
    engine::Ref<engine::Text> _levelClearText;
    engine::Ref<engine::Text> _nextLevelCountdownText;
    engine::Ref<engine::RectTransform> _nextLevelCountdownRectTransform;
    engine::Ref<engine::Button> _homeButton;
    engine::Ref<engine::Button> _replayButton;
    engine::Ref<engine::Button> _nextButton;
    engine::Ref<engine::Image> _nextLevelCounterFillImage;
    engine::Ref<engine::GameObject> _removeAdsPanel;
    CrownRushPanelReferences _crownRush;
    CrossPromotionPanelReferences _crossPromotion;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }

  // Takes the collaborators and asks for the native ad.
  void Awake() override;
  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void OnPopupScaleCompleted() override;
  void OnPopupHideStarted() override;

  void OnHomeButtonClicked();
  void OnReplayButtonClicked();
  void OnNextButtonClicked();
  void OnInfinityPlayButtonClicked();
  // Leaves for the advanced subscription offer; when it closes, a popup of the same kind opens
  // again.
  void OnRemoveAdsButtonClicked();
  void OnCrossPromotionPlayButtonClicked();
  void SetButtonsInteractableStatus(bool status);

  // The next-level countdown: five seconds of real time, then the menu or the gameplay scene.
  // Nothing in the popup's own flow starts it.
  void StartNextLevelCountdownCoroutine();
  void StopNextLevelCountdownCoroutine();

  LevelEndPopupType GetLevelEndPopupType() const { return _levelEndPopupType; }
  std::int32_t GetLevel() const { return _level; }

 private:
  bool CheckReturnToMainMenuRequirements() const;
  int PlayerLevel() const;
  engine::Routine NextLevelCounterRoutine();

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<ConfigController> _configController;
  engine::Ref<LifeController> _lifeController;
  engine::Ref<QuestController> _questController;
  engine::Ref<AdvertisementController> _advertisementController;
  engine::Ref<SessionDataController> _sessionDataController;
  engine::Ref<SceneLoadingController> _sceneLoadingController;
  engine::Ref<CrownRushController> _crownRushController;
  std::string _adtype;

  LevelEndPopupType _levelEndPopupType = LevelEndPopupType::LevelFail;
  std::int32_t _level = 0;
  engine::Coroutine _nextLevelCounterCoroutine;
  engine::Tween _nextLevelCounterFillTween;
};

}  // namespace orvane
