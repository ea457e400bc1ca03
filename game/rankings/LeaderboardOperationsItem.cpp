/*
 * Places a small bubble next to a given world position, scales it in and takes it down again on
 * the next touch elsewhere. Show starts by calling Hide, so one scale sequence at most runs at a
 * time and the bubble moves while inactive. Update polls for touches while the item is active, and
 * ViewTeam runs the callback that Show stored before it hides the bubble.
 */
#include "game/rankings/LeaderboardOperationsItem.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/rankings/LeaderboardRowParts.h"

namespace orvane {

using namespace leaderboard_rows;

bool LeaderboardOperationsItem::IsShown() const {
  const engine::RectTransform* item = _sceneReferences._operationsItem.Get();
  return item != nullptr && item->GetGameObject()->ActiveSelf();
}

void LeaderboardOperationsItem::Hide() {
  _showSequence.Kill();
  const SceneReferences& r = _sceneReferences;
  if (engine::RectTransform* content = r._operationsContent.Get()) content->GetGameObject()->SetActive(false);
  if (engine::RectTransform* item = r._operationsItem.Get()) item->GetGameObject()->SetActive(false);
}

void LeaderboardOperationsItem::Show(const engine::Vec3& leaderboardItemPosition, std::function<void()> onViewTeam) {
  Hide();
  const SceneReferences& r = _sceneReferences;
  SetActive(r._topArrow, false);
  SetActive(r._bottomArrow, false);
  if (engine::Button* button = r._viewTeamButton.Get()) button->GetGameObject()->SetActive(false);
  engine::RectTransform* content = r._operationsContent.Get();
  engine::RectTransform* item = r._operationsItem.Get();
  if (content == nullptr || item == nullptr) return;
  // The content starts at scale zero before it is activated; otherwise it would appear at its
  // former size ahead of the animation.
  content->SetLocalScale(engine::Vec3(0.0f));
  _onViewTeam = std::move(onViewTeam);
  const engine::Vec3 own = item->GetPosition();
  // Only the height follows the row; x and z stay as the scene placed them.
  item->SetPosition({own.x, leaderboardItemPosition.y, own.z});
  // Above the middle of the list the bubble opens below the row, else above it.
  const bool upper = item->GetLocalPosition().y > 0.0f;
  // The side is chosen from the local height after the move. A local y of 120 gives the top arrow
  // and the offset y of -74, while 0 or -120 gives the bottom arrow and 20.
  SetActive(upper ? r._topArrow : r._bottomArrow, true);
  content->SetAnchoredPosition(upper ? _showItemTopOffset : _showItemBottomOffset);
  content->GetGameObject()->SetActive(true);
  item->GetGameObject()->SetActive(true);
  if (engine::Button* button = r._viewTeamButton.Get()) button->GetGameObject()->SetActive(true);
  _showSequence = engine::Tween::Sequence();
  _showSequence.Append(engine::Tween::Scale(content, 1.0f, kShowSeconds).SetEase(engine::Ease::OutBack));
}

void LeaderboardOperationsItem::ViewTeam() {
  // The call goes through a copy because the action may lead to another Show, which would replace
  // _onViewTeam while it is still running.
  std::function<void()> action = _onViewTeam;
  if (action) action();
  Hide();
}

void LeaderboardOperationsItem::Update() {
  if (!IsShown() || engine::Input::TouchCount() == 0) return;
  if (engine::Input::GetTouch(0).phase != engine::TouchPhase::Began) return;
  // The element the touch selected: the selection, or else the element it pressed.
  const engine::EventSystem& events = engine::EventSystem::Current();
  const engine::GameObject* selected = events.CurrentSelectedGameObject();
  if (selected == nullptr) {
    if (const engine::PointerEventData* pointer = events.FindPointer(engine::Input::GetTouch(0).fingerId)) {
      selected = pointer->pointerPress.Get();
    }
  }
  // A touch on the bubble's own button must leave it open, or the button would be gone before its
  // click arrives.
  if (selected != nullptr && selected->CompareTag(_buttonTag)) return;
  Hide();
}

void LeaderboardOperationsItem::OnDestroy() { _showSequence.Kill(); }

}  // namespace orvane
