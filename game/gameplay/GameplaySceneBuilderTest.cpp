#include "game/gameplay/GameplaySceneBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "game/gameplay/BoardPhysicsSettings.h"
#include "game/gameplay/PairMatchController.h"
#include "game/gameplay/PairMatchItem.h"
#include "game/gameplay/PairMatchItemCatalog.h"
#include "game/gameplay/PairMatchItemPrefabs.h"
#include "testing/HeadlessWorld.h"
#include "testing/TouchInjector.h"

namespace orvane {
namespace {

using engine::Vec2;
using engine::Vec3;

// The grid board generation drops the items on (the taller of its two spans).
constexpr Vec3 kGridCentre{0.0f, 4.0f, 18.0f};
constexpr float kGridSpanX = 6.8f;
constexpr float kGridSpanZ = 10.2f;

class GameplaySceneBuilderTest : public ::testing::Test {
 protected:
  static testing_support::WorldOptions Options() {
    testing_support::WorldOptions o;
    o.fixedDeltaTime = BoardPhysicsSettings::kFixedDeltaTime;
    return o;
  }
  void SetUp() override {
    RegisterPairMatchItemPrefabs();
    world.LoadScene("GameplayBoardTest", [this](const engine::Scene&) { board = BuildGameplayBoard(); });
  }
  PairMatchItem* Drop(std::size_t configIndex, const Vec3& position, const engine::Quat& rotation = engine::kQuatIdentity) {
    const auto& configs = PairMatchItemCatalog::Current().Configs();
    const PairMatchItemConfig& config = configs[configIndex % configs.size()];
    engine::GameObject* go = engine::Resources::Instantiate(PairMatchItemPrefabPath(config), position, rotation);
    EXPECT_NE(go, nullptr);
    go->GetTransform()->SetLocalScale(Vec3(1.25f));
    auto* item = go->GetComponent<PairMatchItem>();
    item->PreparePairMatchItem(config);
    item->ReleasePairMatchItem();
    return item;
  }
  // A board controller wired to the built board and to the touch reader, as the level course does.
  PairMatchController* WireBoard(const std::vector<PairMatchItem*>& items) {
    auto* controller = engine::GameObject::Create("PairMatchController")->AddComponent<PairMatchController>();
    controller->SetSceneReferences(board.GetPairMatchSceneReferences());
    InputController* input = board.Input.Get();
    input->OnTouchDown.Subscribe(controller, &PairMatchController::StartDetectPairMatchItem);
    input->OnTouchDrag.Subscribe(controller, [controller](Vec3, Vec3) { controller->OnDetectPairMatchItem(); });
    input->OnTouchUp.Subscribe(controller, &PairMatchController::StopDetectPairMatchItem);
    input->SetInputDetectionStatus(true);
    world.Step();  // Start
    controller->PreparePairMatchGameArea(5);
    controller->PreparePairMatch(5, items);
    controller->StartPairMatch();
    return controller;
  }
  bool Inside(const Vec3& p) const {
    return p.x > board.LeftBorder && p.x < board.RightBorder && p.z > board.BottomBorder && p.z < board.TopBorder &&
           p.y > GameplayBoardLayout::kGroundY - 0.05f && p.y < GameplayBoardLayout::kCeilY;
  }

  testing_support::HeadlessWorld world{Options()};
  GameplayBoard board;
};

TEST_F(GameplaySceneBuilderTest, TheCameraRestsAboveTheBoardAndFramesTheWholeGrid) {
  engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera, board.GameCamera.Get());
  EXPECT_TRUE(camera->orthographic);
  EXPECT_EQ(camera->GetTransform()->GetPosition(), GameplayBoardLayout::kCameraPosition);
  const Vec3 forward = camera->GetTransform()->Forward();
  EXPECT_NEAR(glm::degrees(std::asin(-forward.y)), 62.0f, 1e-3f);

  const float w = static_cast<float>(engine::Screen::Width());
  const float h = static_cast<float>(engine::Screen::Height());
  for (float dx : {-0.5f, 0.5f}) {
    for (float dz : {-0.5f, 0.5f}) {
      // The items are dropped from the grid's height and come to rest on the ground, where the
      // view must hold every one of them.
      for (float y : {GameplayBoardLayout::kGroundY, 1.0f}) {
        const Vec3 corner{kGridCentre.x + dx * kGridSpanX, y, kGridCentre.z + dz * kGridSpanZ};
        EXPECT_TRUE(Inside({corner.x, 1.0f, corner.z})) << "grid corner outside the walls";
        const Vec3 screen = camera->WorldToScreenPoint(corner);
        EXPECT_GT(screen.x, 0.0f);
        EXPECT_LT(screen.x, w);
        EXPECT_GT(screen.y, 0.0f);
        EXPECT_LT(screen.y, h) << "grid corner " << corner.x << "," << corner.y << "," << corner.z << " off screen";
      }
    }
  }
  // Every row lies in front of the bottom wall and on screen; only the row of seven is active.
  for (MatchPoint* row : {board.MatchPoint7.Get(), board.MatchPoint5.Get(), board.MatchPoint6.Get()}) {
    ASSERT_NE(row, nullptr);
    for (MatchTile* tile : row->GetMatchTiles()) {
      const Vec3 screen = camera->WorldToScreenPoint(tile->GetPreviewPosition());
      EXPECT_GT(screen.x, 0.0f);
      EXPECT_LT(screen.x, w);
      EXPECT_GT(screen.y, 0.0f);
      EXPECT_LT(tile->GetPreviewPosition().z, board.BottomBorder);
    }
  }
  EXPECT_EQ(board.MatchPoint7->GetMatchTiles().size(), 7u);
  EXPECT_EQ(board.MatchPoint5->GetMatchTiles().size(), 5u);
  EXPECT_EQ(board.MatchPoint6->GetMatchTiles().size(), 6u);
  EXPECT_TRUE(board.MatchPoint7->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(board.MatchPoint5->GetGameObject()->ActiveSelf());
}

TEST_F(GameplaySceneBuilderTest, TheWallsKeepAHundredDroppedItemsInsideEvenWhenTheyJump) {
  engine::Rng rng(7);
  std::vector<PairMatchItem*> items;
  for (int i = 0; i < 100; ++i) {
    const int layer = i / 50;
    const Vec3 cell{kGridCentre.x - kGridSpanX / 2 + 0.34f + (i % 10) * 0.68f, kGridCentre.y + layer * 1.5f,
                    kGridCentre.z - kGridSpanZ / 2 + 0.51f + ((i / 10) % 5) * 2.04f + layer * 1.02f};
    const engine::Quat turn = glm::normalize(
        engine::Quat(rng.Range(-1.f, 1.f), rng.Range(-1.f, 1.f), rng.Range(-1.f, 1.f), rng.Range(-1.f, 1.f)));
    items.push_back(Drop(static_cast<std::size_t>(i) * 7, cell, turn));
  }
  world.StepScaledSeconds(4.0);
  for (PairMatchItem* item : items) {
    EXPECT_TRUE(Inside(item->GetTransform()->GetPosition())) << "after the drop: " << item->GetGameObject()->GetName();
  }
  // The shuffle's strongest jump, with a push sideways towards every wall.
  for (std::size_t i = 0; i < items.size(); ++i) {
    const float side = (i % 2 == 0) ? 6.0f : -6.0f;
    items[i]->SetVelocity(i % 4 < 2 ? Vec3(side, 16.0f, 0.0f) : Vec3(0.0f, 16.0f, side));
  }
  world.StepScaledSeconds(5.0);
  for (PairMatchItem* item : items) {
    EXPECT_TRUE(Inside(item->GetTransform()->GetPosition())) << "after the jump: " << item->GetGameObject()->GetName();
  }
}

TEST_F(GameplaySceneBuilderTest, AnItemBehindATouchBlockerIsNotFoundThroughTheRealCasts) {
  engine::Camera* camera = board.GameCamera.Get();
  const Vec3 blocker = board.BottomLeftPowerUpBlocker->GetPosition();
  // Where the camera's ray through the blocker's centre meets the ground: straight behind it.
  const engine::Ray ray = camera->ScreenPointToRay(Vec2(camera->WorldToScreenPoint(blocker)));
  const float t = (1.0f - ray.origin.y) / ray.direction.y;
  const Vec3 hidden = ray.GetPoint(t);
  ASSERT_TRUE(Inside(hidden));

  PairMatchItem* behind = Drop(0, hidden);
  PairMatchItem* open = Drop(1, {0.0f, 1.0f, 18.0f});
  world.StepScaledSeconds(1.5);
  PairMatchController* controller = WireBoard({behind, open});
  testing_support::TouchInjector touch;

  touch.Press(behind->GetTransform()->GetPosition());
  world.Step(2);
  EXPECT_EQ(controller->GetHighlightedPairMatchItem(), nullptr);
  touch.Release();
  world.Step();
  EXPECT_EQ(controller->GetSelectedPairMatchItem(), nullptr);
  EXPECT_TRUE(controller->GetHoldingMatchTiles().empty());

  // The same tap on an item in the open is taken into the row.
  touch.Press(open->GetTransform()->GetPosition());
  world.Step(2);
  EXPECT_EQ(controller->GetHighlightedPairMatchItem(), open);
  touch.Release();
  world.Step();
  EXPECT_EQ(controller->GetSelectedPairMatchItem(), open);
  ASSERT_EQ(controller->GetHoldingMatchTiles().size(), 1u);
}

TEST_F(GameplaySceneBuilderTest, ATouchThatStartsOnTheInterfaceDoesNotReachTheBoard) {
  PairMatchItem* item = Drop(2, {0.0f, 1.0f, 18.0f});
  world.StepScaledSeconds(1.5);
  PairMatchController* controller = WireBoard({item});
  testing_support::TouchInjector touch;
  const Vec2 onItem = touch.WorldToScreen(item->GetTransform()->GetPosition());
  ASSERT_NE(board.CreateUiTouchArea("PowerUpButton", onItem - Vec2(80, 80), onItem + Vec2(80, 80)), nullptr);

  touch.PressScreen(onItem);
  world.Step(3);
  touch.Release();
  world.Step(2);
  EXPECT_EQ(controller->GetSelectedPairMatchItem(), nullptr);
  EXPECT_TRUE(controller->GetHoldingMatchTiles().empty());
}

TEST_F(GameplaySceneBuilderTest, TheCanvasPlaneShowsTheSameScreenPoint) {
  engine::Camera* camera = board.GameCamera.Get();
  for (const Vec3& world : {Vec3(0, 0, 18), Vec3(-3, 2, 14), Vec3(3, 4, 22)}) {
    const Vec3 onCanvas = board.GameplayWorldPositionToCanvasWorldPosition(world);
    const Vec3 a = camera->WorldToScreenPoint(world);
    const Vec3 b = camera->WorldToScreenPoint(onCanvas);
    EXPECT_NEAR(a.x, b.x, 0.05f);
    EXPECT_NEAR(a.y, b.y, 0.05f);
    EXPECT_NEAR(b.z, GameplayBoardLayout::kCanvasPlaneDistance, 1e-3f);
    const auto mapping = board.GetPairMatchSceneReferences().gameplayWorldPositionToCanvasWorldPosition;
    ASSERT_TRUE(mapping);
    EXPECT_NEAR(glm::distance(mapping(world), onCanvas), 0.0f, 1e-4f);
  }
  engine::Destroy(board.GameCamera->GetGameObject());
  EXPECT_EQ(board.GameplayWorldPositionToCanvasWorldPosition(Vec3(1, 2, 3)), Vec3(1, 2, 3));
}

}  // namespace
}  // namespace orvane
