/*
 * Switches two parent objects so that one shows while the other hides, and scales the selected
 * icon through one stored sequence. Each state change kills that sequence before another is
 * stored, so two pops do not compete for the icon's scale.
 */
#include "game/menu/MenuScrollItemUI.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace orvane {
namespace {
constexpr float kPopStartScale = 1.1f;
constexpr float kPopScale = 1.3f;
constexpr float kPopUpSeconds = 0.12f;
constexpr float kPopDownSeconds = 0.16f;
}  // namespace

void MenuScrollItemUI::SetLook(bool selected) {
  if (engine::GameObject* go = _sceneReferences._selectParent.Get()) go->SetActive(selected);
  if (engine::GameObject* go = _sceneReferences._unselectParent.Get()) go->SetActive(!selected);
}

void MenuScrollItemUI::PrepareScrollItem() {
  _scrollItemSequence.Kill();
  _scrollItemSequence = {};
  SetLook(false);
}

void MenuScrollItemUI::SelectScrollItem(bool selectWithAnim) {
  SetLook(true);
  // The old pop is completed before the scale is set below; completed later, its end scale of 1
  // would overwrite the new start of 1.1.
  _scrollItemSequence.Kill(true);
  engine::Transform* icon = _sceneReferences._selectIcon.Get();
  if (icon == nullptr) return;
  if (!selectWithAnim) {
    icon->SetLocalScale(engine::Vec3(1.0f));
    return;
  }
  icon->SetLocalScale(engine::Vec3(kPopStartScale));
  _scrollItemSequence = engine::Tween::Sequence();
  _scrollItemSequence.Append(engine::Tween::Scale(icon, kPopScale, kPopUpSeconds).SetEase(engine::Ease::OutQuad))
      .Append(engine::Tween::Scale(icon, 1.0f, kPopDownSeconds).SetEase(engine::Ease::OutQuad));
}

void MenuScrollItemUI::UnselectScrollItem() {
  SetLook(false);
  _scrollItemSequence.Kill(true);
  _scrollItemSequence = {};
}

// The sequence targets the icon, so it is dropped here and does not run on after the item is gone.
void MenuScrollItemUI::OnDestroy() { _scrollItemSequence.Kill(); }

}  // namespace orvane
