/*
 * Runs one chest from its hidden start to a reported reward. Each of the three initializers resets
 * the view, records the kind and amount, and hands over to Prepare, which plays the pop and
 * enables the button at its end. A click then marks the chest opened, swaps the chest image for
 * the reward group picked by the kind flags, and reports to the parent room, which does the
 * crediting. The opened flag ties these steps together: it gates the button, the click and the
 * late wobble callback.
 */
#include "game/arcade/crowd/BonusItemUI.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/arcade/crowd/BonusUI.h"
#include "game/core/AudioController.h"
#include "game/core/ControllerManager.h"
#include "game/core/VexoCoroutineController.h"

namespace orvane {
namespace {

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* g = go.Get()) g->SetActive(shown);
}

template <class T>
void SetShown(const engine::Ref<T>& component, bool shown) {
  if (T* c = component.Get()) c->GetGameObject()->SetActive(shown);
}

}  // namespace

void BonusItemUI::Awake() {
  // Without a parent room the chest still opens and shows its reward, but nothing is credited.
  _bonusUI = GetComponentInParent<BonusUI>();
  if (ControllerManager* registry = ControllerManager::Instance()) _audioController = registry->AudioController;
  if (engine::Button* button = _sceneReferences._bonusItemButton.Get()) {
    button->OnClick().Subscribe(this, &BonusItemUI::OnBonusItemButtonClicked);
  }
}

// Puts back only the view. The kind, the amounts and the opened flag stay as they were, so each
// initializer sets them itself afterwards.
void BonusItemUI::ResetUI() {
  SetShown(_sceneReferences._skinBonusRewardParent, false);
  SetShown(_sceneReferences._diamondBonusRewardParent, false);
  SetShown(_sceneReferences._goldBonusRewardParent, false);
  SetShown(_sceneReferences._chestSmashParticleSystem, false);
  // Running tweens go first, or a fade or grow left from an earlier pop would overwrite the start
  // values set below.
  engine::Tween::KillTweensOf(this);
  if (engine::Image* chest = _sceneReferences._chestBonusImage.Get()) {
    engine::Tween::KillTweensOf(chest);
    engine::Tween::KillTweensOf(chest->GetTransform());
    chest->GetGameObject()->SetActive(false);
    chest->SetColor(kInitialChestColor);
    chest->GetTransform()->SetLocalScale(engine::Vec3(0.0f));
    chest->GetTransform()->SetLocalEulerAngles({0, 0, kInitialChestAngleZ});
  }
  if (engine::Animator* animator = _sceneReferences._chestBonusAnimator.Get()) animator->SetEnabled(false);
  SetButtonEnabled(false);
}

void BonusItemUI::SetButtonEnabled(bool enabled) {
  if (engine::Button* button = _sceneReferences._bonusItemButton.Get()) button->SetInteractable(enabled);
}

void BonusItemUI::SetBonusItemButtonInteractableStatus(bool interactable) {
  // An opened chest stays off even when the room switches the whole row on, as it does after a
  // refill.
  SetButtonEnabled(interactable && !_isOpened);
}

void BonusItemUI::InitializeSkinBonusItem(const SkinConfig& bonusSkinConfig, float delay) {
  ResetUI();
  // Cleared before Prepare, because the end of the pop enables the button only while this is
  // false.
  _isOpened = false;
  _isSkinBonus = true;
  _isDiamondBonus = false;
  _skinConfig = bonusSkinConfig;
  _goldAmount = 0;
  _diamondAmount = 0;
  if (engine::Image* preview = _sceneReferences._skinBonusRewardPreview.Get()) {
    preview->SetSprite(bonusSkinConfig.SkinPreviewSprite);
  }
  Prepare(delay);
}

void BonusItemUI::InitializeGoldBonusItem(std::int32_t bonusGoldAmount, float delay) {
  ResetUI();
  _isOpened = false;
  _isSkinBonus = false;
  _isDiamondBonus = false;
  _goldAmount = bonusGoldAmount;
  _diamondAmount = 0;
  if (engine::Text* text = _sceneReferences._goldBonusRewardAmountText.Get()) {
    text->SetText("+" + std::to_string(bonusGoldAmount));
  }
  Prepare(delay);
}

void BonusItemUI::InitializeDiamondBonusItem(const SkinConfig& bonusSkinConfig, std::int32_t bonusDiamondPercent,
                                             float delay) {
  ResetUI();
  _isOpened = false;
  _isSkinBonus = false;
  _isDiamondBonus = true;
  _skinConfig = bonusSkinConfig;
  _goldAmount = 0;
  // With 25 percent of a price of 150 the product is 37.5, stored as 37.
  _diamondAmount = static_cast<std::int32_t>(
      std::floor(static_cast<double>(bonusDiamondPercent) / 100.0 * bonusSkinConfig.RequiredDiamondAmount));
  if (engine::Text* text = _sceneReferences._diamondBonusRewardPercentText.Get()) {
    text->SetText("+" + std::to_string(bonusDiamondPercent) + "%");
  }
  Prepare(delay);
}

void BonusItemUI::Prepare(float delay) {
  engine::Image* chest = _sceneReferences._chestBonusImage.Get();
  // With no image there is no pop, and the button stays disabled as ResetUI left it.
  if (chest == nullptr) return;
  chest->GetGameObject()->SetActive(true);
  engine::Transform* t = chest->GetTransform();
  // Counted from the end of the delay, the fade runs from 0 to 0.08 s and the growth to 1.1 from 0
  // to 0.16 s. The appended settling to 1.0 then ends at 0.20 s, where the button is enabled, and
  // the wobble follows at 0.30 s.
  engine::Sequence sequence = engine::Tween::Sequence();
  sequence.Insert(0.0f, engine::Tween::To(
                            chest, [chest] { return chest->GetColor().a; }, [chest](float a) { chest->SetAlpha(a); },
                            1.0f, kFadeSeconds));
  sequence.Insert(0.0f, engine::Tween::Scale(t, kGrowScale, kGrowSeconds));
  sequence.Append(engine::Tween::Scale(t, 1.0f, kSettleSeconds));
  engine::Ref<BonusItemUI> self(this);
  sequence.SetDelay(delay).SetLink(this).OnComplete([self] {
    // The item is looked up again in both callbacks, since it may be gone by the time they run.
    BonusItemUI* item = self.Get();
    if (item == nullptr) return;
    item->SetBonusItemButtonInteractableStatus(true);
    VexoCoroutineController::DoAfterGivenTime(kWobbleDelay, [self] {
      BonusItemUI* later = self.Get();
      // Not once smashed or prepared anew in the meantime.
      if (later == nullptr || later->_isOpened) return;
      const engine::Image* image = later->_sceneReferences._chestBonusImage.Get();
      // ResetUI sets the alpha to 0, so a value below 1 tells that a newer pop has not finished
      // its fade.
      if (image == nullptr || image->GetColor().a < 1.0f) return;
      if (engine::Animator* animator = later->_sceneReferences._chestBonusAnimator.Get()) {
        animator->SetEnabled(true);
        animator->Play(_bonusChestAnimationKey);
      }
    });
  });
}

void BonusItemUI::OnBonusItemButtonClicked() {
  if (_isOpened) return;
  if (AudioController* audio = _audioController.Get()) audio->PlaySoundOneShot(audio->BonusAudioClip());
  // Set before the room is told. The room may switch the whole row off or on in answer, and this
  // flag is what keeps the chest out of a later refill and makes a second click return early.
  _isOpened = true;
  if (engine::ParticleSystem* particles = _sceneReferences._chestSmashParticleSystem.Get()) {
    particles->GetGameObject()->SetActive(true);
    particles->Play(true);
  }
  SetButtonEnabled(false);
  if (engine::Animator* animator = _sceneReferences._chestBonusAnimator.Get()) animator->SetEnabled(false);
  SetShown(_sceneReferences._chestBonusImage, false);
  BonusUI* room = _bonusUI.Get();
  if (_isSkinBonus) {
    SetShown(_sceneReferences._skinBonusRewardParent, true);
    if (room != nullptr) room->SkinBonusItemOpened(_skinConfig);
  } else if (_isDiamondBonus) {
    SetShown(_sceneReferences._diamondBonusRewardParent, true);
    // Stays at zero when no image is set. The room's handler accepts the position but does not use
    // it.
    engine::Vec3 at{0};
    if (engine::Image* image = _sceneReferences._diamondBonusImage.Get()) at = image->GetTransform()->GetPosition();
    if (room != nullptr) room->DiamondBonusItemOpened(_skinConfig, _diamondAmount, at);
  } else {
    // Gold is the kind left over when neither flag is set.
    SetShown(_sceneReferences._goldBonusRewardParent, true);
    engine::Vec3 at{0};
    if (engine::Image* image = _sceneReferences._goldBonusImage.Get()) at = image->GetTransform()->GetPosition();
    if (room != nullptr) room->GoldBonusItemOpened(_goldAmount, at);
  }
}

}  // namespace orvane
