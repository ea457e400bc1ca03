#include "game/rankings/RankingScreens.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/UiBuilder.h"
#include "game/menu/GoldBarUI.h"
#include "game/rankings/TournamentBarUI.h"
#include "game/rewards/RewardPopupTemplates.h"

namespace orvane {
namespace {
using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

constexpr Vec2 kCentre{0.5f, 0.5f};

RectTransform* Face(const std::string& name, RectTransform* parent) {
  engine::Image* face = UiBuilder::Image(name, parent, kCentre, {0, -62}, {170, 44}, "PanelDark");
  face->SetRaycastTarget(false);
  return face->GetGameObject()->GetRectTransform();
}
}  // namespace

TournamentBarUI* RankingScreens::BuildTournamentBar(GameObject* slot, GoldBarUI* goldBar) {
  if (slot == nullptr) return nullptr;
  RectTransform* rt = slot->GetRectTransform();
  auto* button = slot->AddComponent<engine::Button>();
  UiBuilder::Image("Icon", rt, kCentre, {0, 10}, {120, 120}, "StarIcon")->SetRaycastTarget(false);

  TournamentBarUI::SceneReferences r;
  r._tournamentBarButton = button;
  RectTransform* active = Face("ActiveState", rt);
  r._activeStateRectTransform = active;
  r._activeStateText = UiBuilder::Label("TimerText", active, kCentre, {0, 0}, {166, 40}, "", 28);
  RectTransform* inactive = Face("InactiveState", rt);
  r._inactiveStateRectTransform = inactive;
  r._inactiveStateText = UiBuilder::Label("StateText", inactive, kCentre, {0, 0}, {166, 40}, "Join", 28);
  RectTransform* locked = Face("LockedState", rt);
  r._lockedStateRectTransform = locked;
  UiBuilder::Label("LockedText", locked, kCentre, {0, 0}, {166, 40}, "Locked", 28);

  GameObject* warning = UiBuilder::Image("Warning", rt, kCentre, {55, 55}, {44, 44}, "CountBadge")->GetGameObject();
  UiBuilder::Label("Mark", warning->GetTransform(), kCentre, {0, 0}, {40, 40}, "!", 30);
  warning->SetActive(false);
  r._tournamentWarning = warning;
  GameObject* rankUp = UiBuilder::Image("RankUp", rt, kCentre, {-55, 55}, {44, 44}, "CountBadge")->GetGameObject();
  rankUp->SetActive(false);
  r._tournamentRankUp = rankUp;

  RectTransform* layer = UiBuilder::Rect("CollectStarLayer", rt, kCentre, {0, 0}, {10, 10});
  layer->GetGameObject()->SetActive(false);
  r._collectStarItemParent = layer->GetGameObject();
  r._collectStarItemContainer = UiBuilder::Rect("CollectStarContainer", layer, kCentre, {0, -300}, {10, 10});
  r._collectStarItemPrefab = RewardPopupTemplates::kCollectStarItem;
  r._goldBarUI = goldBar;

  auto* bar = slot->AddComponent<TournamentBarUI>();
  bar->SetSceneReferences(std::move(r));
  button->OnClick().Subscribe(bar, &TournamentBarUI::OnTournamentButtonClicked);
  return bar;
}

}  // namespace orvane
