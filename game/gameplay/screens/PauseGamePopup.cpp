/*
 * Turns the pause popup's button presses into one of three exits: resume, return home or replay.
 * ArrangePopup keeps the level's callbacks, and the button handlers later hand them to ClosePopup
 * as the completion of the close. The one-more-chance handlers go through WarnThen first, which
 * either shows a warning or runs the exit at once. Replay starts a chain of popups that outlives
 * this one, so its lambdas carry copies of the handles and callbacks instead of the popup itself.
 */
#include "game/gameplay/screens/PauseGamePopup.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/SessionDataController.h"
#include "game/gameplay/levels/LevelStatistics.h"
#include "game/gameplay/powerups/PreLevelPowerUpPopupArgs.h"
#include "game/gameplay/screens/PausePopupArgs.h"
#include "game/menu/LifePopupArgs.h"
#include "game/profile/UserController.h"
#include "game/rewards/LifeController.h"

namespace orvane {
namespace {

// The level from which the one-more-chance warning guards the collected stars.
constexpr int kStarWarningMinLevel = 7;

// Last step of both replay paths. The replay callback goes in as the record's close callback, so
// the level restarts when the pre-level popup closes, not when it opens. Without a popup
// controller nothing is shown and the callback is not run.
void QueuePreLevelPopupForReplay(const engine::Ref<PopupController>& popups, const engine::Ref<UserController>& users,
                                 const std::function<void()>& onReplay) {
  PopupController* controller = popups.Get();
  if (controller == nullptr) return;
  const UserController* user = users.Get();
  controller->ShowPreLevelPowerUpPopup(
      std::make_shared<PreLevelPowerUpPopupArgs>(user != nullptr ? user->GetUserLevel() : 0, false,
                                                 ShowPreLevelPowerUpLocations::InGame, nullptr, nullptr, onReplay));
}

}  // namespace

void PauseGamePopup::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _lifeController = registry->LifeController;
    _configController = registry->ConfigController;
    _advertisementController = registry->AdvertisementController;
    _sessionDataController = registry->SessionDataController;
  }
}

void PauseGamePopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  auto* args = dynamic_cast<PausePopupArgs*>(popupArgs.get());
  // A record of another type leaves the callbacks and the star count as they were.
  if (args == nullptr) return;
  _onClose = args->OnPopupClose;
  _onReplay = args->OnReplay;
  _onReturnHome = args->OnReturnHome;
  _collectedStarCount = args->CollectedStarCount;
}

// Gives 0 without a user controller, which is below kStarWarningMinLevel, so the star warning then
// stays off.
int PauseGamePopup::PlayerLevel() const {
  const UserController* user = _userController.Get();
  return user != nullptr ? user->GetUserLevel() : 0;
}

void PauseGamePopup::OnContinueButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  LevelStatistics::SendLevelEvent("paused_continue", PlayerLevel());
  PlayClickButtonAudio();
  ClosePopup(true, _onClose);
}

void PauseGamePopup::OnCloseButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  ClosePopup(true, _onClose);
}

void PauseGamePopup::OnHomeButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  LevelStatistics::SendLevelEvent("paused_exit", PlayerLevel());
  PlayClickButtonAudio();
  ReturnHome();
}

void PauseGamePopup::OnReplayButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  LevelStatistics::SendLevelEvent("paused_restart", PlayerLevel());
  PlayClickButtonAudio();
  Replay();
}

// The lambda may capture this because WarnThen calls it before returning and does not store it. No
// statistics event is sent on this path.
void PauseGamePopup::OnHomeButtonOneMoreChanceABClicked() {
  if (IsPopupAlreadyClosed()) return;
  WarnThen(_sceneReferences._homeButton, [this] { ReturnHome(); });
}

void PauseGamePopup::OnReplayButtonOneMoreChanceABClicked() {
  if (IsPopupAlreadyClosed()) return;
  WarnThen(_sceneReferences._replayButton, [this] { Replay(); });
}

void PauseGamePopup::ReturnHome() { ClosePopup(true, _onReturnHome); }

// Checks the lives twice: now, and again when the lives popup closes, since the player may have
// gained one in between. A missing life controller counts as having a life.
void PauseGamePopup::Replay() {
  engine::Ref<PopupController> popups = _popupController;
  engine::Ref<UserController> users = _userController;
  engine::Ref<LifeController> lives = _lifeController;
  Action onReplay = _onReplay;
  Action onReturnHome = _onReturnHome;
  const LifeController* life = lives.Get();
  if (life != nullptr && life->IsLifeEmpty()) {
    ClosePopup(false, [popups, users, lives, onReplay, onReturnHome] {
      PopupController* controller = popups.Get();
      if (controller == nullptr) return;
      controller->ShowLifePopup(std::make_shared<LifePopupArgs>(
          ShowLifePopupLocations::InGame, nullptr, [popups, users, lives, onReplay, onReturnHome] {
            const LifeController* again = lives.Get();
            if (again != nullptr && again->IsLifeEmpty()) {
              // This popup has gone: its close runs once more as the controller's close of
              // whatever popup is active, with the return home as completion.
              if (PopupController* closing = popups.Get()) closing->CloseActivePopup(true, onReturnHome);
            } else {
              // A life is there now, so the replay goes on as if the first check had passed.
              QueuePreLevelPopupForReplay(popups, users, onReplay);
            }
          }));
    });
    return;
  }
  ClosePopup(false, [popups, users, onReplay] { QueuePreLevelPopupForReplay(popups, users, onReplay); });
}

bool PauseGamePopup::IsOneMoreChancePanelShown() const {
  const engine::RectTransform* panel = _sceneReferences._oneMoreChancePanel.Get();
  return panel != nullptr && panel->GetGameObject()->ActiveSelf();
}

void PauseGamePopup::WarnThen(const engine::Ref<engine::Button>& guardedButton,
                              const std::function<void()>& finalAction) {
  PlayClickButtonAudio();
  engine::RectTransform* panel = _sceneReferences._oneMoreChancePanel.Get();
  // An active panel means a warning was already given, so this press is the confirmation,
  // whichever of the two guarded buttons it comes from. Without a panel there is nothing to show
  // and the action runs straight away.
  if (panel == nullptr || panel->GetGameObject()->ActiveSelf()) {
    finalAction();
    return;
  }
  auto setShown = [](const engine::Ref<engine::GameObject>& group, bool shown) {
    if (engine::GameObject* go = group.Get()) go->SetActive(shown);
  };
  // Both groups start hidden so that just the one chosen below is visible, whatever was active
  // before.
  setShown(_sceneReferences._starParentTransform, false);
  setShown(_sceneReferences._crownRushParentTransform, false);
  const SessionDataController* session = _sessionDataController.Get();
  const CrownRushTiers tier = session != nullptr ? session->CurrentCrownRushTier : CrownRushTiers::None;
  engine::Text* description = _sceneReferences._oneMoreChanceDescText.Get();
  // A tier takes precedence over stars: Tier3 warns even at level 2 with 0 stars. Without a tier,
  // level 7 with 12 stars warns, while level 5 with 12 stars goes straight on.
  if (tier <= CrownRushTiers::None) {
    if (PlayerLevel() < kStarWarningMinLevel || _collectedStarCount <= 0) {
      finalAction();
      return;
    }
    setShown(_sceneReferences._starParentTransform, true);
    if (description != nullptr) description->SetText("You will lose your\ncollected stars!");
    if (engine::Text* stars = _sceneReferences._collectedStarCountText.Get()) {
      stars->SetText(std::to_string(_collectedStarCount));
    }
  } else {
    const int t = static_cast<int>(tier);
    setShown(_sceneReferences._crownRushParentTransform, true);
    for (std::size_t i = 0; i < _sceneReferences._crownRushTierImages.size(); ++i) {
      if (engine::Image* image = _sceneReferences._crownRushTierImages[i].Get()) {
        // Tiers count from 1 and images from 0: Tier3 gives t = 3 and leaves image 2 active.
        image->GetGameObject()->SetActive(static_cast<int>(i) == t - 1);
      }
    }
    if (description != nullptr) {
      description->SetText("If you give up now, you will\nlose level " + std::to_string(t) + " UFO Rush!");
    }
  }
  // A copy for the completion below, which runs after this call has returned and must not rely on
  // the reference parameter.
  engine::Ref<engine::Button> guarded = guardedButton;
  // Locked for the 0.4 s slide. The panel is active from the next line on, so a quick second tap
  // would otherwise count as the confirmation before the warning can be read.
  if (engine::Button* button = guarded.Get()) button->SetInteractable(false);
  panel->GetGameObject()->SetActive(true);
  // The game stands at time scale 0: the panel moves in real time.
  engine::Tween::AnchorPosX(panel, -360.0f, 0.4f)
      .SetEase(engine::Ease::OutQuad)
      .SetUpdate(engine::UpdateType::Unscaled)
      .SetLink(this)
      .OnComplete([guarded] {
        if (engine::Button* button = guarded.Get()) button->SetInteractable(true);
      });
}

}  // namespace orvane
