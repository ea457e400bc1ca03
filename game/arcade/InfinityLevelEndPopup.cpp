/*
 * Fills the endless run's result popup and routes its three buttons. ArrangePopup looks up the
 * controllers that the button handlers use later, so it has to run before them. Replay and close
 * open a scene directly, while the leaderboard and the lives detour first close this popup and
 * continue in callbacks. Each button handler returns at once when the popup is already closed, so
 * a second tap starts nothing.
 */
#include "game/arcade/InfinityLevelEndPopup.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/arcade/InfinityLevelEndPopupArgs.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/SceneLoadingController.h"
#include "game/menu/LifePopupArgs.h"
#include "game/profile/UserController.h"
#include "game/rewards/LifeController.h"

namespace orvane {
namespace {

// A free function rather than a method, so that a callback can use it without holding the popup.
void OpenSceneWith(const engine::Ref<SceneLoadingController>& loading, const char* scene) {
  if (SceneLoadingController* controller = loading.Get()) {
    controller->OpenScene(scene, true);
  } else {
    engine::Debug::LogError(std::string("InfinityLevelEndPopup: there is no scene loading to open ") + scene);
  }
}

}  // namespace

void InfinityLevelEndPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _lifeController = registry->LifeController;
    _sceneLoadingController = registry->SceneLoadingController;
  }
  // Missing arguments, or arguments of another type, give a score of 0.
  const auto* args = dynamic_cast<const InfinityLevelEndPopupArgs*>(popupArgs.get());
  _score = args != nullptr ? args->Score : 0;
  if (engine::Text* current = _sceneReferences._currentScoreText.Get()) current->SetText(std::to_string(_score));
  const UserController* user = _userController.Get();
  if (engine::Text* best = _sceneReferences._bestScoreText.Get()) {
    best->SetText("Best " + std::to_string(user != nullptr ? user->GetUserHighScore() : 0));
  }
  engine::RectTransform* marker = _sceneReferences._leaderboardRankUp.Get();
  if (marker == nullptr) return;
  // Without a user controller the marker is shown and the best score reads 0.
  const bool shown = user == nullptr || user->GetUserTotalScore() != 1;
  marker->GetGameObject()->SetActive(shown);
  if (!shown) return;
  // The loop has no end of its own: it runs up and down until HideLeaderboardRankUp kills it or
  // the link to this popup ends it.
  engine::Tween::AnchorPosY(marker, marker->GetLocalPosition().y + kBobHeight, kBobSeconds)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetLink(this);
}

void InfinityLevelEndPopup::HideLeaderboardRankUp() {
  if (engine::RectTransform* marker = _sceneReferences._leaderboardRankUp.Get()) engine::Tween::KillTweensOf(marker);
}

void InfinityLevelEndPopup::OnLeaderboardButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  HideLeaderboardRankUp();
  // The callbacks outlive this popup, so they take copies of the reference and the score instead
  // of capturing this.
  engine::Ref<PopupController> popups = _popupController;
  const std::int32_t score = _score;
  ClosePopup(false, [popups, score] {
    PopupController* controller = popups.Get();
    if (controller == nullptr) return;
    // The second argument is the close action: closing the leaderboard builds fresh arguments with
    // the same score and shows this popup again.
    controller->ShowLeaderboardPopup(std::make_shared<PopupArgs>(nullptr, [popups, score] {
      if (PopupController* again = popups.Get()) {
        again->ShowInfinityLevelEndPopup(std::make_shared<InfinityLevelEndPopupArgs>(score, nullptr, nullptr));
      }
    }));
  });
}

void InfinityLevelEndPopup::OnReplayButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  const LifeController* lives = _lifeController.Get();
  // With no life controller, replay goes ahead as if a life were left.
  if (lives == nullptr || !lives->IsLifeEmpty()) {
    OpenScene(kReplayScene);
    return;
  }
  engine::Ref<PopupController> popups = _popupController;
  engine::Ref<LifeController> livesRef = _lifeController;
  engine::Ref<SceneLoadingController> loading = _sceneLoadingController;
  // All three references are copied because the last callback runs only when the lives popup
  // closes, after this one has gone.
  ClosePopup(false, [popups, livesRef, loading] {
    PopupController* controller = popups.Get();
    if (controller == nullptr) return;
    controller->ShowLifePopup(
        std::make_shared<LifePopupArgs>(ShowLifePopupLocations::EndGame, nullptr, [livesRef, loading] {
          const LifeController* after = livesRef.Get();
          // Lives are read again here, since the player may have gained one in the meantime; still
          // empty leads to the menu.
          OpenSceneWith(loading, after != nullptr && after->IsLifeEmpty() ? kMenuScene : kReplayScene);
        }));
  });
}

void InfinityLevelEndPopup::OnCloseButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  OpenScene(kMenuScene);
}

void InfinityLevelEndPopup::OpenScene(const char* scene) const { OpenSceneWith(_sceneLoadingController, scene); }

}  // namespace orvane
