/*
 * Builds the chest's pictures and its physics tap target, then hands both to a new controller on
 * the canvas object. The chest lives in canvas space while the tap target hangs under the camera
 * in world space, and the controller keeps the two aligned. Both start switched off, so a freshly
 * built scene neither draws the chest nor lets a tap hit it until the controller shows it.
 */
#include "game/rewards/FlyingChestBuilder.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/UiBuilder.h"
#include "game/gameplay/board/GameplayEffectPrefabs.h"
#include "game/gameplay/course/GamePlaySceneController.h"
#include "game/gameplay/course/GameplaySceneBuilder.h"
#include "game/rewards/FlyingChestController.h"
#include "game/rewards/FlyingChestItem.h"

namespace orvane {
namespace {

constexpr float kFlyMargin = 100.0f;
constexpr engine::Vec2 kChestSize{220, 220};
constexpr engine::Vec2 kChestImageSize{150, 150};
const engine::Color kBubbleColor = engine::Color(0.75f, 0.9f, 1.0f, 0.45f);

}  // namespace

FlyingChestController* BuildFlyingChest(const GameplayScene& scene) {
  engine::Canvas* canvas = scene.Hud.Canvas.Get();
  engine::Camera* camera = scene.GameCamera.Get();
  // Checked before the batch opens and before anything is created, so a refused scene stays
  // unchanged and no batch is left open.
  if (canvas == nullptr || camera == nullptr || !scene.Course) return nullptr;
  engine::Engine& engine = engine::Engine::Instance();
  engine.BeginBatch();
  engine::RectTransform* chest =
      UiBuilder::Rect("FlyingChestItem", canvas->GetTransform(), {0.5f, 0.5f}, {0, 0}, kChestSize);
  auto* item = chest->GetGameObject()->AddComponent<FlyingChestItem>();
  engine::Image* bubble = UiBuilder::Image("BubbleImage", chest, {0.5f, 0.5f}, {0, 0}, kChestSize, "Circle");
  bubble->SetColor(kBubbleColor);
  // Both pictures ignore UI raycasts, because a tap is found by the controller's physics ray
  // against the box below.
  bubble->SetRaycastTarget(false);
  engine::Image* chestImage =
      UiBuilder::Image("ChestImage", chest, {0.5f, 0.5f}, {0, 0}, kChestImageSize, "ChestClosed");
  chestImage->SetRaycastTarget(false);
  item->ChestImage = chestImage;
  item->BubbleImage = bubble;
  chest->GetGameObject()->SetActive(false);

  engine::GameObject* target = engine::GameObject::Create("FlyingChestTapTarget", camera->GetTransform());
  target->SetLayer(FlyingChestController::kWatchLayer);
  // The local z sets the depth at which the controller later places and sizes the box; x and y are
  // replaced at the first fit.
  target->GetTransform()->SetLocalPositionAndRotation({0, 0, GameplayBoardLayout::kCanvasPlaneDistance},
                                                      engine::kQuatIdentity);
  auto* box = target->AddComponent<engine::BoxCollider>();
  box->SetEnabled(false);

  auto* controller = canvas->GetGameObject()->AddComponent<FlyingChestController>();
  FlyingChestController::SceneReferences refs;
  refs._gamePlaySceneController = scene.Course;
  refs._inputController = scene.Input;
  refs._mainCamera = scene.GameCamera;
  refs._flyingChestItem = item;
  refs._bubbleParticleSpawnerPrefab = std::string(GameplayEffectPrefabs::kMergeParticle);
  refs._flyingChestRectTransform = chest;
  refs._canvasRectTransform = canvas->GetGameObject()->GetRectTransform();
  refs._chestCollider = box;
  refs._flyTopOffset = kFlyMargin;
  refs._flyBottomOffset = kFlyMargin;
  refs._flyRightOffset = kFlyMargin;
  refs._flyLeftOffset = kFlyMargin;
  controller->SetSceneReferences(std::move(refs));
  engine.EndBatch();
  return controller;
}

}  // namespace orvane
