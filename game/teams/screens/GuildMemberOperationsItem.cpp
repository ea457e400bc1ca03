/*
 * Places, opens and closes the member bubble. Showing first hides and resets it, then stores the
 * three callbacks, picks the side and size, and starts the scale tween. The button handlers and an
 * outside touch both end in the same hide, which also kills the tween. The per-frame check does
 * nothing until the item object is active, so that active flag serves as the open state.
 */
#include "game/teams/screens/GuildMemberOperationsItem.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

namespace orvane {
namespace {

void SetActive(engine::Component* component, bool active) {
  if (component != nullptr) component->GetGameObject()->SetActive(active);
}

}  // namespace

bool GuildMemberOperationsItem::IsShown() const {
  const engine::RectTransform* item = _sceneReferences._itemRectTransform.Get();
  return item != nullptr && item->GetGameObject()->ActiveSelf();
}

void GuildMemberOperationsItem::HideGuildMemberOperations() {
  // The tween is stopped first, so it no longer scales content that is being switched off.
  _showSequence.Kill();
  SetActive(_sceneReferences._contentRectTransform.Get(), false);
  SetActive(_sceneReferences._itemRectTransform.Get(), false);
}

void GuildMemberOperationsItem::ResetUI() {
  const SceneReferences& r = _sceneReferences;
  SetActive(r._arrowTopRectTransform.Get(), false);
  SetActive(r._arrowBottomRectTransform.Get(), false);
  SetActive(r._kickButton.Get(), false);
  SetActive(r._promoteButton.Get(), false);
  SetActive(r._demoteButton.Get(), false);
  // Scale zero is the starting point of the opening tween; left at 1 from an earlier show, the
  // content would have nothing to grow from.
  if (engine::RectTransform* content = r._contentRectTransform.Get()) content->SetLocalScale(engine::Vec3(0.0f));
}

void GuildMemberOperationsItem::ShowGuildMemberOperations(GuildMemberOperationTypes type, engine::Vec3 rowWorldPosition,
                                                          Action onKickMember, Action onPromoteMember,
                                                          Action onDemoteMember) {
  HideGuildMemberOperations();
  ResetUI();
  _onKickMember = std::move(onKickMember);
  _onPromoteMember = std::move(onPromoteMember);
  _onDemoteMember = std::move(onDemoteMember);
  const SceneReferences& r = _sceneReferences;
  engine::RectTransform* item = r._itemRectTransform.Get();
  engine::RectTransform* content = r._contentRectTransform.Get();
  // With either transform missing the bubble stays hidden, although the new callbacks are already
  // stored.
  if (item == nullptr || content == nullptr) return;
  const engine::Vec3 own = item->GetPosition();
  // Only the height follows the row; x and z stay where the item already was.
  item->SetPosition(engine::Vec3(own.x, rowWorldPosition.y, own.z));
  // World height 0 divides the two layouts: a row at y 1.5 gets the top arrow and content offset
  // -72, while a row at 0 or below gets the bottom arrow and a positive offset.
  if (rowWorldPosition.y > 0.0f) {
    SetActive(r._arrowTopRectTransform.Get(), true);
    content->SetAnchoredPosition(kShowItemTopOffset);
  } else {
    SetActive(r._arrowBottomRectTransform.Get(), true);
    // The two-button background is 394 high instead of 256, so its content sits at 60 rather than
    // 21.5.
    content->SetAnchoredPosition(type == GuildMemberOperationTypes::Kick ? kShowItemBottomOneButtonOffset
                                                                         : kShowItemBottomTwoButtonOffset);
  }
  engine::RectTransform* background = r._backgroundRectTransform.Get();
  if (type == GuildMemberOperationTypes::Kick) {
    if (background != nullptr) background->SetSizeDelta(kBackgroundOneButtonSize);
  } else {
    if (background != nullptr) background->SetSizeDelta(kBackgroundTwoButtonSize);
    // The two button types are unrelated to the conditional operator unless both sides are cast to
    // their common base.
    SetActive(type == GuildMemberOperationTypes::KickPromote ? static_cast<engine::Component*>(r._promoteButton.Get())
                                                             : static_cast<engine::Component*>(r._demoteButton.Get()),
              true);
  }
  SetActive(r._kickButton.Get(), true);
  content->GetGameObject()->SetActive(true);
  item->GetGameObject()->SetActive(true);
  _showSequence = engine::Tween::Sequence();
  _showSequence.Append(engine::Tween::Scale(content, 1.0f, kShowSeconds).SetEase(engine::Ease::OutBack));
}

void GuildMemberOperationsItem::RunAndHide(const Action& action) {
  // The reference names a member that the callback could replace by showing the bubble again, so a
  // copy keeps the running function alive until it returns.
  const Action run = action;
  if (run) run();
  HideGuildMemberOperations();
}

void GuildMemberOperationsItem::Update() {
  if (!IsShown() || engine::Input::TouchCount() == 0) return;
  const engine::Touch touch = engine::Input::GetTouch(0);
  // Later phases of a finger already down are ignored; only a new touch can close the bubble.
  if (touch.phase != engine::TouchPhase::Began) return;
  // The selected object, or (as our buttons take no selection) what the touch landed on.
  auto carriesTag = [](const engine::GameObject* go) {
    // Parents are searched too, because a touch usually lands on a label or picture inside the
    // tagged button.
    for (const engine::Transform* t = go != nullptr ? go->GetTransform() : nullptr; t != nullptr; t = t->GetParent()) {
      if (t->GetGameObject()->CompareTag(kGuildMemberOperationsButtonTag)) return true;
    }
    return false;
  };
  if (carriesTag(engine::EventSystem::Current().CurrentSelectedGameObject())) return;
  if (const engine::UiSystem* ui = engine::UiSystem::Find(); ui != nullptr && carriesTag(ui->Raycast(touch.position)))
    return;
  HideGuildMemberOperations();
}

}  // namespace orvane
