/*
 * Drives a two-tap reward popup: ArrangePopup takes the reward and callbacks from the args, Start
 * dresses the chest as closed, the first claim tap opens it and runs the open callback, and the
 * next claim tap or the close button closes the popup with the stored close callback.
 * _isChestOpened decides which of the two a claim tap does. Both tweens run in unscaled time, so a
 * time scale of 0 does not hold them.
 */
#include "game/rewards/FlyingChestRewardPopup.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/VexoActionExtension.h"
#include "game/gameplay/powerups/PowerUpController.h"
#include "game/rewards/ChestRewardRows.h"
#include "game/rewards/FlyingChestRewardPopupArgs.h"

namespace orvane {
namespace {

constexpr float kChestMoveSeconds = 0.6f;
// The claim button unlocks after delay plus fade, 0.25 + 0.2 = 0.45 s, while the chest still
// slides until 0.6 s.
constexpr float kRewardsFadeDelay = 0.25f;
constexpr float kRewardsFadeSeconds = 0.2f;

template <class T>
void SetShown(const engine::Ref<T>& component, bool shown) {
  if (T* c = component.Get()) c->GetGameObject()->SetActive(shown);
}

}  // namespace

void FlyingChestRewardPopup::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) _powerUpController = registry->PowerUpController;
}

void FlyingChestRewardPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  _isChestOpened = false;
  // Back to the holder's origin, since opening slides the chest down to y -350.
  if (engine::Image* chest = _sceneReferences._chestImage.Get()) chest->GetTransform()->SetLocalPosition({0, 0, 0});
  HideRows();
  if (!popupArgs) return;
  _onClose = popupArgs->OnPopupClose;
  // Args of another type still supply the close callback, but no reward or open callback.
  if (auto* args = dynamic_cast<FlyingChestRewardPopupArgs*>(popupArgs.get())) {
    _flyingChestReward = args->FlyingChestReward;
    _onChestOpen = args->OnChestOpen;
  }
}

void FlyingChestRewardPopup::Start() {
  // Skipped if the chest was opened before Start ran, so the opened look is not overwritten.
  if (!_isChestOpened) ArrangeClosedState();
}

void FlyingChestRewardPopup::HideRows() { HideChestRewardRows(_sceneReferences); }

void FlyingChestRewardPopup::ArrangeClosedState() {
  if (engine::Text* text = _sceneReferences._claimRewardText.Get()) text->SetText(kOpenText);
  if (engine::Image* chest = _sceneReferences._chestImage.Get())
    chest->SetSprite(_sceneReferences._flyingChestCloseSprite);
  SetShown(_sceneReferences._rewardsCanvasGroup, false);
}

void FlyingChestRewardPopup::ArrangeOpenedState() {
  if (engine::Text* text = _sceneReferences._claimRewardText.Get()) text->SetText(kClaimText);
  engine::Button* button = _sceneReferences._claimRewardButton.Get();
  // Locked until the rewards have faded in, so a fast second tap cannot close the popup before
  // they are seen.
  if (button != nullptr) button->SetInteractable(false);
  if (engine::Image* chest = _sceneReferences._chestImage.Get())
    chest->SetSprite(_sceneReferences._flyingChestOpenSprite);
  const FlyingChestReward& reward = _flyingChestReward;
  // This reward has no infinite-life amount, so 0 is passed between lives and gold.
  ShowChestRewardRows(_sceneReferences, reward.LifeRewardAmount, 0, reward.GoldRewardAmount, reward.PowerUpRewardList,
                      _powerUpController.Get());
  if (engine::Image* chest = _sceneReferences._chestImage.Get()) {
    engine::Tween::AnchorPosY(chest->GetGameObject()->GetRectTransform(), _chestMoveTargetY, kChestMoveSeconds)
        .SetEase(engine::Ease::OutSine)
        .SetUpdate(engine::UpdateType::Unscaled)
        .SetLink(this);
  }
  engine::CanvasGroup* group = _sceneReferences._rewardsCanvasGroup.Get();
  // With no canvas group there is no fade to wait for, so the button unlocks at once.
  if (group == nullptr) {
    if (button != nullptr) button->SetInteractable(true);
    return;
  }
  group->SetAlpha(0.0f);
  group->GetGameObject()->SetActive(true);
  // Looked up again when the fade ends, as the button may be gone by then.
  engine::Ref<engine::Button> buttonRef(button);
  engine::Tween::To(
      group, [group] { return group->GetAlpha(); }, [group](float a) { group->SetAlpha(a); }, 1.0f, kRewardsFadeSeconds)
      .SetDelay(kRewardsFadeDelay)
      .SetEase(engine::Ease::InQuad)
      .SetUpdate(engine::UpdateType::Unscaled)
      .SetLink(this)
      .OnComplete([buttonRef] {
        if (engine::Button* b = buttonRef.Get()) b->SetInteractable(true);
      });
}

void FlyingChestRewardPopup::OnClaimRewardButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  if (!_isChestOpened) {
    // Set before the callback runs, so code it calls already sees an open chest and a further tap
    // closes instead of granting twice.
    _isChestOpened = true;
    ArrangeOpenedState();
    VexoActionExtension::SafeInvoke(_onChestOpen);
    return;
  }
  ClosePopup(true, _onClose);
}

void FlyingChestRewardPopup::OnCloseButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  ClosePopup(true, _onClose);
}

}  // namespace orvane
