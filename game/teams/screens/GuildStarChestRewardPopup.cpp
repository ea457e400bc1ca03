/*
 * Runs a chest popup whose one claim button has two roles: the first press opens the chest, the
 * next closes the popup. ArrangePopup stores the reward and callbacks that the later steps read,
 * so it has to run before the chest can be opened. The claim and close buttons both open through
 * OpenChest, where _isChestOpened lets the grant callback run once, and both leave through Close,
 * which hands over the close callback a single time.
 */
#include "game/teams/screens/GuildStarChestRewardPopup.h"

#include <typeinfo>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/SupportLogController.h"
#include "game/core/VexoActionExtension.h"
#include "game/gameplay/powerups/PowerUpController.h"
#include "game/rewards/ChestRewardRows.h"
#include "game/teams/GuildStarChestRewardPopupArgs.h"

namespace orvane {
namespace {

template <class T>
void SetActive(const engine::Ref<T>& ref, bool active) {
  // An unset reference is skipped, so a scene lacking this part still works.
  if (T* part = ref.Get()) part->GetGameObject()->SetActive(active);
}

}  // namespace

void GuildStarChestRewardPopup::Awake() {
  Popup::Awake();
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _powerUpController = registry->PowerUpController;
    _supportLogController = registry->SupportLogController;
  }
  _isChestOpened = false;
  const SceneReferences& r = _sceneReferences;
  if (engine::Image* chest = r._chestImage.Get()) chest->GetTransform()->SetLocalPosition({0, 0, 0});
  HideChestRewardRows(r);
}

void GuildStarChestRewardPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  // Arguments of another type leave the reward and both callbacks as they were, and no open
  // callback runs.
  auto* args = dynamic_cast<GuildStarChestRewardPopupArgs*>(popupArgs.get());
  if (args == nullptr) return;
  _guildStarChestReward = args->GuildStarChestReward;
  _onChestOpen = args->OnChestOpen;
  _onClose = args->OnPopupClose;
  // The popup framework leaves the open callback to the popup: it runs as the popup shows.
  VexoActionExtension::SafeInvoke(args->OnPopupOpen);
}

void GuildStarChestRewardPopup::Start() {
  // A chest opened before Start keeps its open look; arranging the closed state here would hide
  // its rewards again.
  if (!_isChestOpened) ArrangeClosedState();
}

void GuildStarChestRewardPopup::ArrangeClosedState() {
  const SceneReferences& r = _sceneReferences;
  if (engine::Text* caption = r._claimRewardText.Get()) caption->SetText("Open");
  if (engine::Image* chest = r._chestImage.Get()) chest->SetSprite(r._guildChestCloseSprite);
  SetActive(r._rewardsCanvasGroup, false);
}

void GuildStarChestRewardPopup::OnClaimRewardButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  if (_isChestOpened) {
    Close();
    return;
  }
  OpenChest();
}

void GuildStarChestRewardPopup::OpenChest() {
  if (_isChestOpened) return;
  // Set before the callback runs, so a call that re-enters OpenChest returns early instead of
  // granting the reward twice.
  _isChestOpened = true;
  ArrangeOpenState();
  VexoActionExtension::SafeInvoke(_onChestOpen, _guildStarChestReward);
  if (SupportLogController* log = _supportLogController.Get()) {
    log->Log("Team Chest Opened. Gold: " + std::to_string(_guildStarChestReward.GoldRewardAmount),
             typeid(GuildStarChestRewardPopup), SupportLogType::INFO);
  }
}

void GuildStarChestRewardPopup::ArrangeOpenState() {
  const SceneReferences& r = _sceneReferences;
  const GuildStarChestReward& reward = _guildStarChestReward;
  if (engine::Text* caption = r._claimRewardText.Get()) caption->SetText("Claim");
  engine::Button* button = r._claimRewardButton.Get();
  // Locked until the fade ends, so a quick second tap can't close the popup before the rewards are
  // seen.
  if (button != nullptr) button->SetInteractable(false);
  engine::Image* chest = r._chestImage.Get();
  if (chest != nullptr) chest->SetSprite(r._guildChestOpenSprite);
  ShowChestRewardRows(r, reward.LifeRewardAmount, 0, reward.GoldRewardAmount, reward.PowerUpRewardList,
                      _powerUpController.Get());
  engine::CanvasGroup* group = r._rewardsCanvasGroup.Get();
  if (group != nullptr) {
    // Alpha drops to zero before the object is activated, so the rows don't flash at full opacity
    // ahead of the fade.
    group->SetAlpha(0.0f);
    group->GetGameObject()->SetActive(true);
  }
  if (chest != nullptr) {
    _chestMoveTween =
        engine::Tween::AnchorPosY(chest->GetGameObject()->GetRectTransform(), _chestMoveTargetY, kChestMoveDuration)
            .SetEase(engine::Ease::OutSine);
  }
  engine::Ref<engine::Button> buttonRef(button);
  // With no group there is no fade to complete, so the button is unlocked here; otherwise it would
  // stay disabled.
  if (group == nullptr) {
    if (button != nullptr) button->SetInteractable(true);
    return;
  }
  // The fade ends 0.25 + 0.2 = 0.45 seconds after opening and runs on unscaled time, so a paused
  // or slowed game still gets its button back.
  _rewardsFadeTween = engine::Tween::To(
                          group, [group] { return group->GetAlpha(); }, [group](float a) { group->SetAlpha(a); }, 1.0f,
                          kRewardsFadeDuration)
                          .SetEase(engine::Ease::InQuad)
                          .SetDelay(kRewardsFadeDelay)
                          .SetUpdate(engine::UpdateType::Unscaled)
                          .OnComplete([buttonRef] {
                            if (engine::Button* b = buttonRef.Get()) b->SetInteractable(true);
                          });
}

// Yields _onClose on the first call and null afterwards, so the caller's close callback is passed
// on at most once.
Popup::Action GuildStarChestRewardPopup::TakeCloseCallback() {
  if (_closeCallbackTaken) return nullptr;
  _closeCallbackTaken = true;
  return _onClose;
}

void GuildStarChestRewardPopup::OnCloseButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  // The claim is already spent on the backend: closing opens the chest first.
  OpenChest();
  // Closes without waiting for the tweens; the grant callback has already run inside OpenChest.
  Close();
}

void GuildStarChestRewardPopup::Close() {
  if (IsPopupAlreadyClosed()) return;
  ClosePopup(true, TakeCloseCallback());
}

}  // namespace orvane
