/*
 * Builds the endless run's result popup in code and makes it available under a prefab path.
 * Registration hands the builder to the resources and gives the popup controller the same path.
 * When the builder runs on a root object, it adds the popup component first, lays out the frame
 * and its children, wires the three buttons to the component and finally passes it the objects it
 * has to update.
 */
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/arcade/ArcadeContent.h"
#include "game/arcade/InfinityLevelEndPopup.h"
#include "game/core/PopupController.h"
#include "game/core/UiBuilder.h"

namespace orvane {
namespace {

using engine::Color;
using engine::Vec2;

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1.0f};
constexpr const char* kInfinityLevelEndPopupPrefab = "Popups/InfinityLevelEndPopup";

void BuildInfinityLevelEndPopup(engine::GameObject& root) {
  UiBuilder::PopupRoot(root);
  auto* popup = root.AddComponent<InfinityLevelEndPopup>();
  // The frame is the parent of everything below except the rank arrow, so the offsets that follow
  // are relative to its centre or top edge and moving the frame moves the whole layout.
  engine::RectTransform* frame =
      UiBuilder::Image("Background", root.GetRectTransform(), kCentre, {0, 0}, {900, 1100}, "PopupBackground")
          ->GetGameObject()
          ->GetRectTransform();
  UiBuilder::Image("Header", frame, kTop, {0, -20}, {700, 150}, "PopupHeader");
  UiBuilder::Label("Title", frame, kTop, {0, -20}, {700, 150}, "ENDLESS RUN", 72);
  UiBuilder::Label("ScoreCaption", frame, kCentre, {0, 300}, {700, 80}, "SCORE", 56, engine::TextAnchor::MiddleCenter,
                   Color::FromBytes(60, 70, 110));
  UiBuilder::Image("DiamondIcon", frame, kCentre, {-190, 170}, {120, 120}, "DiamondIcon")->SetRaycastTarget(false);
  // Collects only the parts the component needs later: both score texts and the rank arrow. The
  // "0" and "Best 0" labels are just starting texts.
  InfinityLevelEndPopup::SceneReferences r;
  r._currentScoreText = UiBuilder::Label("CurrentScore", frame, kCentre, {40, 170}, {400, 160}, "0", 140,
                                         engine::TextAnchor::MiddleCenter, Color::FromBytes(40, 50, 90));
  r._bestScoreText = UiBuilder::Label("BestScore", frame, kCentre, {0, 20}, {700, 90}, "Best 0", 60,
                                      engine::TextAnchor::MiddleCenter, Color::FromBytes(90, 100, 140));
  engine::Button* leaderboard =
      UiBuilder::Button("LeaderboardButton", frame, kCentre, {0, -170}, {560, 170}, "ButtonBlue", "LEADERBOARD");
  engine::Image* rankUp =
      UiBuilder::Image("LeaderboardRankUp", leaderboard->GetTransform(), kCentre, {250, 60}, {90, 90}, "LevelMapArrow");
  // The arrow sprite is turned a quarter turn about z. It is a child of the leaderboard button, so
  // it does not take raycasts that are meant for that button.
  rankUp->GetTransform()->SetLocalEulerAngles({0, 0, 90});
  rankUp->SetRaycastTarget(false);
  r._leaderboardRankUp = rankUp->GetGameObject()->GetRectTransform();
  engine::Button* replay =
      UiBuilder::Button("ReplayButton", frame, kCentre, {0, -380}, {560, 170}, "ButtonGreen", "REPLAY");
  engine::Button* close = UiBuilder::Button("CloseButton", frame, kTop, {400, -40}, {150, 150}, "CloseButton");
  // The handlers capture the component on this popup's own root, and the buttons sit under that
  // same root.
  leaderboard->OnClick().Subscribe(popup, [popup] { popup->OnLeaderboardButtonClicked(); });
  replay->OnClick().Subscribe(popup, [popup] { popup->OnReplayButtonClicked(); });
  close->OnClick().Subscribe(popup, [popup] { popup->OnCloseButtonClicked(); });
  popup->SetSceneReferences(std::move(r));
}

}  // namespace

void RegisterArcadePopups(PopupController& popups) {
  // The builder is passed as a function and not called here. Both lines use the same constant, so
  // the path the controller holds cannot drift from the registered one.
  engine::Resources::RegisterPrefab(kInfinityLevelEndPopupPrefab, BuildInfinityLevelEndPopup);
  popups._infinityLevelEndPopup = kInfinityLevelEndPopupPrefab;
}

}  // namespace orvane
