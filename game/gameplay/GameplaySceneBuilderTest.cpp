#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "game/core/UiBuilder.h"
#include "game/gameplay/BoardTestSupport.h"
#include "game/gameplay/GameplayBoardLayout.h"
#include "game/gameplay/GameplaySceneBuilder.h"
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

using L = GameplayBoardLayout;

// The grid board generation drops the items on (the taller of its two spans).
constexpr Vec3 kGridCentre = L::kGridCenterPos;
constexpr float kGridSpanX = L::kTallScreenGridSpan.x;
constexpr float kGridSpanZ = L::kTallScreenGridSpan.y;

class GameplaySceneBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override { scene = board_test::LoadGameplayScene(world); }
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
  // The scene's board with a level of `items` under way, touches switched on as a level does.
  PairMatchController* StartBoard(const std::vector<PairMatchItem*>& items) {
    PairMatchController* controller = scene.Board.Get();
    scene.Input->SetInputDetectionStatus(true);
    controller->PreparePairMatchGameArea(5);
    controller->PreparePairMatch(5, items);
    controller->StartPairMatch();
    return controller;
  }
  bool Inside(const Vec3& p) const {
    const BoardBounds& b = scene.Bounds;
    return p.x > b.leftBorder && p.x < b.rightBorder && p.z > b.bottomBorder && p.z < b.topBorder &&
           p.y > L::kGroundY - 0.05f && p.y < L::kCeilY;
  }

  testing_support::HeadlessWorld world{board_test::BoardWorldOptions()};
  GameplayScene scene;
};

TEST_F(GameplaySceneBuilderTest, TheCameraRestsAboveTheBoardAndFramesTheWholeGrid) {
  engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera, scene.GameCamera.Get());
  EXPECT_TRUE(camera->orthographic);
  EXPECT_EQ(camera->GetTransform()->GetPosition(), L::kCameraPosition);
  const Vec3 forward = camera->GetTransform()->Forward();
  EXPECT_NEAR(glm::degrees(std::asin(-forward.y)), 62.0f, 1e-3f);

  const float w = static_cast<float>(engine::Screen::Width());
  const float h = static_cast<float>(engine::Screen::Height());
  for (float dx : {-0.5f, 0.5f}) {
    for (float dz : {-0.5f, 0.5f}) {
      // The items are dropped from the grid's height and come to rest on the ground, where the
      // view must hold every one of them.
      for (float y : {L::kGroundY, 1.0f}) {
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
  for (MatchPoint* row : {scene.MatchPoint7.Get(), scene.MatchPoint5.Get(), scene.MatchPoint6.Get()}) {
    ASSERT_NE(row, nullptr);
    for (MatchTile* tile : row->GetMatchTiles()) {
      const Vec3 screen = camera->WorldToScreenPoint(tile->GetPreviewPosition());
      EXPECT_GT(screen.x, 0.0f);
      EXPECT_LT(screen.x, w);
      EXPECT_GT(screen.y, 0.0f);
      EXPECT_LT(tile->GetPreviewPosition().z, scene.Bounds.bottomBorder);
    }
  }
  EXPECT_EQ(scene.MatchPoint7->GetMatchTiles().size(), 7u);
  EXPECT_EQ(scene.MatchPoint5->GetMatchTiles().size(), 5u);
  EXPECT_EQ(scene.MatchPoint6->GetMatchTiles().size(), 6u);
  EXPECT_TRUE(scene.MatchPoint7->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(scene.MatchPoint5->GetGameObject()->ActiveSelf());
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
  engine::Camera* camera = scene.GameCamera.Get();
  const Vec3 blocker = scene.BottomLeftPowerUpBlocker->GetPosition();
  // The blocker stands in front of the board, over the power-up button's corner of the view;
  // behind it, on the camera's ray through its centre, an item lying on the ground.
  const engine::Ray ray = camera->ScreenPointToRay(Vec2(camera->WorldToScreenPoint(blocker)));
  const float t = (L::kGroundY + 0.4f - ray.origin.y) / ray.direction.y;
  const Vec3 hidden = ray.GetPoint(t);
  ASSERT_GT(glm::length(hidden - ray.origin), glm::length(blocker - ray.origin));

  PairMatchItem* behind = Drop(0, hidden);
  PairMatchItem* open = Drop(1, {0.0f, 1.0f, 18.0f});
  world.StepScaledSeconds(1.5);
  PairMatchController* controller = StartBoard({behind, open});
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

// A user-interface element over the board, as a power-up button stands: a rectangle of `size`
// canvas units whose centre shows at `screenPoint`.
engine::RectTransform* InterfaceElement(const Vec2& screenPoint, const Vec2& size) {
  engine::Canvas* canvas = UiBuilder::Canvas("HudCanvas", nullptr, 10);
  const float scale = canvas->GetScaleFactor();
  return UiBuilder::Rect("PowerUpButton", canvas->GetTransform(), {0, 0}, screenPoint / scale, size);
}

TEST_F(GameplaySceneBuilderTest, ATouchThatStartsOnTheInterfaceDoesNotReachTheBoard) {
  PairMatchItem* item = Drop(2, {0.0f, 1.0f, 18.0f});
  world.StepScaledSeconds(1.5);
  PairMatchController* controller = StartBoard({item});
  testing_support::TouchInjector touch;
  const Vec2 onItem = touch.WorldToScreen(item->GetTransform()->GetPosition());
  engine::GameObject* area = scene.AddUiTouchArea("PowerUpButtonTouchArea", InterfaceElement(onItem, {160, 160}));
  ASSERT_NE(area, nullptr);
  world.Step(2);  // the area takes its size one fixed step after it starts

  touch.PressScreen(onItem);
  world.Step(3);
  touch.Release();
  world.Step(2);
  EXPECT_EQ(controller->GetSelectedPairMatchItem(), nullptr);
  EXPECT_TRUE(controller->GetHoldingMatchTiles().empty());

  // Without the element the same touch takes the item.
  engine::Destroy(area);
  world.Step();
  touch.PressScreen(onItem);
  world.Step(3);
  touch.Release();
  world.Step(2);
  EXPECT_EQ(controller->GetSelectedPairMatchItem(), item);
}

TEST_F(GameplaySceneBuilderTest, ATouchAreaFollowsItsElementWhenTheWindowIsResized) {
  scene.Input->SetInputDetectionStatus(true);
  int downs = 0;
  scene.Input->OnTouchDown.Subscribe([&downs] { ++downs; });
  testing_support::TouchInjector touch;
  // Anchored at the bottom-left corner: it moves on screen as the canvas scale changes.
  engine::RectTransform* element = InterfaceElement({200, 200}, {160, 160});
  engine::GameObject* area = scene.AddUiTouchArea("CornerTouchArea", element);
  ASSERT_NE(area, nullptr);
  world.Step(2);
  auto tapCentre = [&] {
    const int before = downs;
    touch.PressScreen(engine::RectLayout::GetScreenCenter(element));
    world.Step();
    touch.Release();
    world.Step();
    return downs > before;
  };
  EXPECT_FALSE(tapCentre()) << "a touch on the element is kept from the board";
  const Vec3 before = area->GetTransform()->GetPosition();

  // The canvas shrinks while the board camera shows more of the world: the element and the area
  // it had no longer meet.
  engine::Screen::SetSize(1080, 1080);
  world.Step();
  EXPECT_FALSE(tapCentre()) << "after the resize, at the element's new place";
  const int downsBefore = downs;
  touch.Press(before);
  world.Step();
  touch.Release();
  world.Step();
  EXPECT_EQ(downs, downsBefore + 1) << "where the area stood before is free again";
}

TEST_F(GameplaySceneBuilderTest, TheBoardMeasuresTheLimitsTheWallsWereBuiltOn) {
  PairMatchController* controller = StartBoard({});
  const BoardBounds& b = scene.Bounds;
  EXPECT_FLOAT_EQ(controller->GetLeftBorder(), b.leftBorder);
  EXPECT_FLOAT_EQ(controller->GetRightBorder(), b.rightBorder);
  EXPECT_FLOAT_EQ(controller->GetTopBorder(), b.topBorder);
  EXPECT_FLOAT_EQ(controller->GetBottomBorder(), b.bottomBorder);
  EXPECT_FLOAT_EQ(scene.LeftWall->GetPosition().x, b.leftBorder);
  EXPECT_FLOAT_EQ(scene.BottomWall->GetPosition().z, b.bottomBorder);
  EXPECT_FLOAT_EQ(scene.MatchPoint7->GetTransform()->GetPosition().z, b.bottomBorder - L::kMatchPointOffsetZ);
  EXPECT_FLOAT_EQ(scene.BottomRightPowerUpBlocker->GetPosition().x, b.rightBorder - L::kPowerUpBlockerOffsetX);
  // The level generator fills the scene's item container and hands saved row items to the board.
  EXPECT_EQ(scene.LevelGenerator->GetSceneReferences().container.Get(), scene.ItemContainer.Get());
  EXPECT_EQ(scene.LevelGenerator->GetSceneReferences().pairMatchController.Get(), controller);
  EXPECT_EQ(scene.Levels->GetSceneReferences().LevelGeneratorController.Get(), scene.LevelGenerator.Get());
}

TEST_F(GameplaySceneBuilderTest, TheCanvasPlaneShowsTheSameScreenPoint) {
  engine::Camera* camera = scene.GameCamera.Get();
  for (const Vec3& world : {Vec3(0, 0, 18), Vec3(-3, 2, 14), Vec3(3, 4, 22)}) {
    const Vec3 onCanvas = L::GameplayWorldPositionToCanvasWorldPosition(camera, world);
    const Vec3 a = camera->WorldToScreenPoint(world);
    const Vec3 b = camera->WorldToScreenPoint(onCanvas);
    EXPECT_NEAR(a.x, b.x, 0.05f);
    EXPECT_NEAR(a.y, b.y, 0.05f);
    EXPECT_NEAR(b.z, L::kCanvasPlaneDistance, 1e-3f);
  }
  engine::Destroy(scene.GameCamera->GetGameObject());
  EXPECT_EQ(L::GameplayWorldPositionToCanvasWorldPosition(scene.GameCamera.Get(), Vec3(1, 2, 3)), Vec3(1, 2, 3));
}

}  // namespace
}  // namespace orvane
