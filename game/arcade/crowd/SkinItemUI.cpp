/*
 * Shows one skin of the shop as a locked or unlocked cell and equips it when clicked.
 * Initialisation finds the skin by the cell's order, and from then on the controller's events
 * drive the display: the state is read again, the cell is reset to its locked look, and what
 * applies is switched on. A click does not touch the display directly; it asks the controller to
 * equip, and the resulting event refreshes both the old and the new cell. Initialisation must come
 * first, since the references and the subscription are set up there.
 */
#include "game/arcade/crowd/SkinItemUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/arcade/crowd/SkinController.h"
#include "game/arcade/crowd/SkinGroupUI.h"
#include "game/arcade/crowd/SkinUI.h"
#include "game/core/AudioController.h"
#include "game/core/ControllerManager.h"
#include "game/profile/UserController.h"

namespace orvane {

namespace {

void SetShown(const engine::Ref<engine::Image>& image, bool shown) {
  if (engine::Image* i = image.Get()) i->GetGameObject()->SetActive(shown);
}

}  // namespace

void SkinItemUI::InitializeSkinItemUI() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _skinController = registry->SkinController;
    _audioController = registry->AudioController;
  }
  _skinUI = engine::Ref<SkinUI>(GetGameObject()->GetComponentInParent<SkinUI>());
  _skinGroupUI = engine::Ref<SkinGroupUI>(GetGameObject()->GetComponentInParent<SkinGroupUI>());
  const SkinController* skins = _skinController.Get();
  const SkinConfig* config = skins != nullptr ? skins->GetAppropriateSkinConfigFromSkinOrder(SkinOrder) : nullptr;
  _hasSkinConfig = config != nullptr;
  // A copy is kept because the controller's pointer would not outlive a replacement of its
  // configuration list.
  _skinConfig = config != nullptr ? *config : SkinConfig{};
  if (!_hasSkinConfig) {
    engine::Debug::LogWarning("SkinItemUI: no skin has the order " + std::to_string(SkinOrder) + "; \"" +
                              GetGameObject()->GetName() + "\" stays locked and empty");
  }
  ReadState();
  ResetItem();
  ArrangeItem();
  // OnDisable ends this subscription, so a cell that was disabled is initialised again to follow
  // events.
  Listen(true);
}

// Cells without a configuration answer None, which the event handlers and the click use to leave
// them alone.
SkinTypes SkinItemUI::GetSkinType() const { return _hasSkinConfig ? _skinConfig.SkinType : SkinTypes::None; }

void SkinItemUI::ReadState() {
  const SkinController* skins = _skinController.Get();
  const SkinTypes skin = GetSkinType();
  // None is ruled out for both flags. IsSkinEquipped simply compares with the worn skin, so an
  // empty cell would otherwise count as equipped whenever the profile wears None.
  _isSkinBought = skins != nullptr && skin != SkinTypes::None && skins->IsSkinBought(skin);
  _isSkinEquipped = skins != nullptr && skin != SkinTypes::None && skins->IsSkinEquipped(skin);
}

// Puts the cell into a known state with border, preview and lock all hidden. ArrangeItem mostly
// switches things on, so without this step the border of a skin no longer worn would stay visible.
void SkinItemUI::ResetItem() {
  if (engine::Image* background = _sceneReferences._skinBackgroundImage.Get()) background->SetColor(_lockColor);
  if (engine::Button* button = _sceneReferences._skinButton.Get()) button->SetInteractable(false);
  SetShown(_sceneReferences._skinSelectBorderImage, false);
  SetShown(_sceneReferences._skinImage, false);
  SetShown(_sceneReferences._lockImage, false);
}

void SkinItemUI::ArrangeItem() {
  if (_isSkinBought) {
    if (_isSkinEquipped) SetShown(_sceneReferences._skinSelectBorderImage, true);
    if (engine::Button* button = _sceneReferences._skinButton.Get()) button->SetInteractable(true);
    if (engine::Image* image = _sceneReferences._skinImage.Get()) {
      image->SetSprite(_skinConfig.SkinPreviewSprite);
      // The size is computed from the stored native size and not from the current one, so repeated
      // refreshes do not enlarge the image further.
      image->GetGameObject()->GetRectTransform()->SetSizeDelta(_skinImageNativeSize * _skinImageSizeMultiplier);
      image->GetGameObject()->SetActive(true);
    }
    if (engine::Image* background = _sceneReferences._skinBackgroundImage.Get()) background->SetColor(_unlockColor);
  } else {
    if (engine::Button* button = _sceneReferences._skinButton.Get()) button->SetInteractable(false);
    SetShown(_sceneReferences._lockImage, true);
    if (engine::Image* background = _sceneReferences._skinBackgroundImage.Get()) background->SetColor(_lockColor);
  }
}

void SkinItemUI::Listen(bool on) {
  SkinController* skins = _skinController.Get();
  // Guards against subscribing twice when the cell is initialised again while it still listens.
  if (skins == nullptr || on == _listening) return;
  _listening = on;
  if (on) {
    skins->SkinBought.Subscribe(this, &SkinItemUI::OnSkinBought);
    skins->SkinEquipped.Subscribe(this, &SkinItemUI::OnSkinEquipped);
  } else {
    skins->SkinBought.Unsubscribe(this, &SkinItemUI::OnSkinBought);
    skins->SkinEquipped.Unsubscribe(this, &SkinItemUI::OnSkinEquipped);
  }
}

void SkinItemUI::OnDisable() {
  Listen(false);
  // Stopping the animation midway would leave the preview enlarged, so its scale is set back to 1
  // as well.
  _scaleSequence.Kill();
  if (engine::Image* image = _sceneReferences._skinImage.Get())
    image->GetTransform()->SetLocalScale(engine::Vec3(1.0f));
}

void SkinItemUI::OnSkinBought(SkinTypes skinType) {
  if (skinType == SkinTypes::None || skinType != GetSkinType()) return;
  // BuySkin updates the inventory before raising the event, so reading the state here already
  // finds the skin owned.
  ReadState();
  ResetItem();
  ArrangeItem();
  ScaleSkinImage(nullptr);
}

void SkinItemUI::OnSkinEquipped(SkinTypes previous, SkinTypes current) {
  const SkinTypes mine = GetSkinType();
  // Only the two cells involved react. For the event (Skin1, Skin3), the cell of Skin1 loses its
  // border and the cell of Skin3 gains it and informs the shop. If both values are the same, that
  // one cell refreshes and still informs the shop.
  if (mine == SkinTypes::None || (mine != previous && mine != current)) return;
  ReadState();
  ResetItem();
  ArrangeItem();
  if (mine == current) {
    if (SkinUI* shop = _skinUI.Get()) shop->SkinItemEquipped(_skinConfig);
  }
}

// The same border marks the worn skin and the highlight of the random pick. The pick moves over
// locked cells, so the two uses do not meet on one cell.
void SkinItemUI::SelectSkinBorderImage() { SetShown(_sceneReferences._skinSelectBorderImage, true); }

void SkinItemUI::UnselectSkinBorderImage() { SetShown(_sceneReferences._skinSelectBorderImage, false); }

bool SkinItemUI::IsBorderShown() const {
  const engine::Image* border = _sceneReferences._skinSelectBorderImage.Get();
  return border != nullptr && border->GetGameObject()->ActiveSelf();
}

void SkinItemUI::ScaleSkinImage(std::function<void()> onScaleSkinImage) {
  engine::Image* image = _sceneReferences._skinImage.Get();
  // Without an image the callback is not called.
  if (image == nullptr) return;
  engine::Transform* transform = image->GetTransform();
  // An animation still running is ended and the scale reset, so that the new one starts from 1 and
  // not from a size in between.
  _scaleSequence.Kill();
  transform->SetLocalScale(engine::Vec3(1.0f));
  _scaleSequence = engine::Tween::Sequence();
  _scaleSequence.Append(engine::Tween::Scale(transform, kScaleUp, kScaleHalfSeconds).SetEase(engine::Ease::Linear))
      .Append(engine::Tween::Scale(transform, 1.0f, kScaleHalfSeconds).SetEase(engine::Ease::Linear));
  // Unscaled time keeps the animation going while the game's time scale is zero.
  _scaleSequence.SetUpdate(engine::UpdateType::Unscaled).SetLink(this).OnComplete([onScaleSkinImage] {
    if (onScaleSkinImage) onScaleSkinImage();
  });
}

void SkinItemUI::OnSkinItemButtonClicked() {
  // The sound comes before the checks, so a click that equips nothing is still heard.
  if (AudioController* audio = _audioController.Get()) audio->PlaySoundOneShot(audio->ButtonAudioClip());
  SkinController* skins = _skinController.Get();
  if (skins == nullptr || !_isSkinBought || GetSkinType() == SkinTypes::None) return;
  // A skin already worn is not equipped again, which avoids the controller's warning and a
  // repeated event.
  if (!skins->IsSkinEquipped(GetSkinType())) skins->EquipSkin(GetSkinType());
}

}  // namespace orvane
