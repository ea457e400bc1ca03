#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "game/core/CommonUtil.h"
#include "game/core/UiBuilder.h"
#include "game/gameplay/board/GameplayBoardLayout.h"
#include "game/gameplay/board/PairMatchController.h"
#include "game/gameplay/board/PairMatchItem.h"
#include "game/gameplay/board/PairMatchItemCatalog.h"
#include "game/gameplay/board/PairMatchItemPrefabs.h"
#include "game/gameplay/course/BoardTestSupport.h"
#include "game/gameplay/course/GameplaySceneBuilder.h"
#include "game/gameplay/levels/LevelData.h"
#include "testing/HeadlessWorld.h"
#include "testing/TouchInjector.h"

namespace orvane {
namespace {

using engine::Vec2;
using engine::Vec3;

using L = GameplayBoardLayout;

// The grid board generation drops the items on (the taller of its two spans).
constexpr Vec3 kGridCentre = L::kSceneGridCenterPos;
constexpr float kGridSpanX = L::kTallScreenGridSpan.x;
constexpr float kGridSpanZ = L::kTallScreenGridSpan.y;

// Where the pile meets the scene: the faces of the walls' colliders, the ground and the ceiling.
struct Faces {
  float left, right, top, bottom, ground, ceiling;
};

// The face of a wall's box collider on the side `sign` (-1 or +1) of `axis`.
float FaceOf(const engine::Transform* wall, int axis, float sign) {
  const auto* box = wall->GetGameObject()->GetComponent<engine::BoxCollider>();
  return wall->GetPosition()[axis] + box->GetCenter()[axis] + sign * box->GetSize()[axis] * 0.5f;
}

Faces FacesOf(const GameplayScene& scene) {
  return {FaceOf(scene.LeftWall.Get(), 0, 1), FaceOf(scene.RightWall.Get(), 0, -1),
          FaceOf(scene.TopWall.Get(), 2, -1), FaceOf(scene.BottomWall.Get(), 2, 1),
          FaceOf(scene.Ground.Get(), 1, 1),   FaceOf(scene.Ceiling.Get(), 1, -1)};
}

// Whether the camera shows `world` on screen.
bool OnScreen(const engine::Camera& camera, const Vec3& world) {
  const Vec3 p = camera.WorldToScreenPoint(world);
  return p.x >= 0 && p.x <= static_cast<float>(engine::Screen::Width()) && p.y >= 0 &&
         p.y <= static_cast<float>(engine::Screen::Height());
}

// The outermost points of an item's collider in world space: the corners of its box, or the
// points of its ball furthest along each world axis.
std::vector<Vec3> Corners(const PairMatchItem& item) {
  const engine::Transform* t = item.GetTransform();
  std::vector<Vec3> corners;
  if (const auto* ball = dynamic_cast<const engine::SphereCollider*>(item.GetSceneReferences()._collider.Get())) {
    const float r = ball->GetRadius() * t->GetLossyScale().x;
    for (int axis = 0; axis < 3; ++axis) {
      for (float sign : {-1.0f, 1.0f}) {
        Vec3 offset(0.0f);
        offset[axis] = sign * r;
        corners.push_back(t->GetPosition() + offset);
      }
    }
    return corners;
  }
  Vec3 half(0.5f);
  if (const auto* box = dynamic_cast<const engine::BoxCollider*>(item.GetSceneReferences()._collider.Get())) {
    half = box->GetSize() * 0.5f;
  }
  for (int c = 0; c < 8; ++c) {
    corners.push_back(
        t->TransformPoint({(c & 1) ? half.x : -half.x, (c & 2) ? half.y : -half.y, (c & 4) ? half.z : -half.z}));
  }
  return corners;
}

class GameplaySceneBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override { scene = testing_support::LoadGameplayScene(world); }
  PairMatchItem* Drop(std::size_t configIndex, const Vec3& position,
                      const engine::Quat& rotation = engine::kQuatIdentity) {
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
  // Inside the walls' faces, above the ground and under the ceiling.
  bool Inside(const Vec3& p, float slack = 0.0f) const {
    const Faces f = FacesOf(scene);
    return p.x > f.left - slack && p.x < f.right + slack && p.z > f.bottom - slack && p.z < f.top + slack &&
           p.y > f.ground - 0.05f - slack && p.y < f.ceiling + slack;
  }

  testing_support::HeadlessWorld world{testing_support::BoardWorldOptions()};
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

TEST_F(GameplaySceneBuilderTest, TheNarrowingWallsPushASleepingPileBeforeThem) {
  // Two rows of items along each side wall, fallen asleep against it.
  const Faces f = FacesOf(scene);
  std::vector<PairMatchItem*> items;
  for (int i = 0; i < 16; ++i) {
    const float z = f.bottom + 1.0f + static_cast<float>(i % 8) * 1.3f;
    const float inset = i < 8 ? 0.5f : 1.5f;
    items.push_back(Drop(static_cast<std::size_t>(i) * 5, {f.left + inset, 0.8f, z}));
    items.push_back(Drop(static_cast<std::size_t>(i) * 5 + 1, {f.right - inset, 0.8f, z}));
  }
  world.StepScaledSeconds(4.0);
  for (PairMatchItem* item : items) ASSERT_TRUE(item->GetRigidbody()->IsSleeping()) << item->GetGameObject()->GetName();

  PairMatchController* controller = StartBoard(items);
  controller->StartBorderNarrowSequence(0, nullptr);
  world.StepScaledSeconds(12.5);
  const Faces narrowed = FacesOf(scene);
  EXPECT_NEAR(narrowed.left, f.left + 0.6f, 1e-3f);
  EXPECT_NEAR(narrowed.right, f.right - 0.6f, 1e-3f);
  for (PairMatchItem* item : items) {
    for (const Vec3& corner : Corners(*item)) {
      EXPECT_GT(corner.x, narrowed.left - 0.05f) << item->GetGameObject()->GetName() << " is in the left wall";
      EXPECT_LT(corner.x, narrowed.right + 0.05f) << item->GetGameObject()->GetName() << " is in the right wall";
    }
  }
  // Pushed and at rest again, the pile falls asleep.
  world.StepScaledSeconds(3.0);
  for (PairMatchItem* item : items) EXPECT_TRUE(item->GetRigidbody()->IsSleeping()) << item->GetGameObject()->GetName();
}

TEST_F(GameplaySceneBuilderTest, ThrownBackAndShuffledItemsStayInsideTheWallsAndUnderTheCeiling) {
  // A pile, and a full row of the lightest kinds, which the throw-back sends the fastest.
  std::vector<PairMatchItem*> pile;
  for (int i = 0; i < 60; ++i) {
    pile.push_back(Drop(static_cast<std::size_t>(i) * 11,
                        {kGridCentre.x - 3.0f + static_cast<float>(i % 6) * 1.2f, 2.0f + static_cast<float>(i / 30),
                         kGridCentre.z - 4.5f + static_cast<float>((i / 6) % 5) * 2.0f}));
  }
  world.StepScaledSeconds(3.0);
  std::vector<const PairMatchItemConfig*> light;
  for (const PairMatchItemConfig& config : PairMatchItemCatalog::Current().Configs()) light.push_back(&config);
  std::stable_sort(light.begin(), light.end(), [](auto* a, auto* b) { return a->Shape.mass < b->Shape.mass; });
  PairMatchController* controller = StartBoard({});
  std::vector<PairMatchItem*> row;
  for (int id = 1; id <= L::kMatchPointTileCount; ++id) {
    PairMatchItem* item =
        testing_support::TestBoard::Spawn(light[static_cast<std::size_t>(id)]->PairMatchItemType, {0, 3, 16}, false);
    item->GetTransform()->SetLocalScale(Vec3(1.25f));
    item->PreparePairMatchItem(*light[static_cast<std::size_t>(id)]);
    row.push_back(item);
  }
  std::vector<PairMatchItem*> all = pile;
  all.insert(all.end(), row.begin(), row.end());
  controller->PreparePairMatch(5, all);
  for (std::size_t i = 0; i < row.size(); ++i) {
    controller->AssignPairMatchItemToMatchTileFromGivenId(row[i], static_cast<int>(i) + 1);
  }
  world.Step();
  ASSERT_EQ(controller->GetHoldingMatchTiles().size(), row.size());

  float fastest = 0.0f;
  auto everyFrame = [&](double seconds, const std::vector<PairMatchItem*>& watched) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      world.Step();
      for (PairMatchItem* item : watched) {
        fastest = std::max(fastest, glm::length(item->GetRigidbody()->GetVelocity()));
        const Vec3 p = item->GetTransform()->GetPosition();
        ASSERT_TRUE(Inside(p)) << item->GetGameObject()->GetName() << " at " << p.x << "," << p.y << "," << p.z
                               << " in frame " << frame;
        for (const Vec3& corner : Corners(*item)) {
          ASSERT_TRUE(Inside(corner, 0.3f)) << item->GetGameObject()->GetName() << " deep in a wall in frame " << frame
                                            << " at " << corner.x << "," << corner.y << "," << corner.z;
        }
      }
    }
  };
  controller->ThrowAllPairMatchItemsOnMatchTiles();
  // Out of the row and over the bottom wall within a few frames, then inside for good.
  world.StepScaledSeconds(0.25);
  everyFrame(4.0, all);
  // The lightest items weigh enough that the impulse sends them off at under 16 units a second.
  EXPECT_GT(fastest, 12.0f);
  EXPECT_LT(fastest, 16.0f);
  bool shuffled = false;
  controller->ShufflePairMatchItemsViaHint(shuffled);
  fastest = 0.0f;
  everyFrame(5.0, all);
  EXPECT_GT(fastest, 14.0f);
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
  EXPECT_EQ(scene.LevelGenerator->GetSceneReferences()._container.Get(), scene.ItemContainer.Get());
  EXPECT_EQ(scene.LevelGenerator->GetSceneReferences()._pairMatchController.Get(), controller);
  EXPECT_EQ(scene.Levels->GetSceneReferences()._levelGeneratorController.Get(), scene.LevelGenerator.Get());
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

// On every screen shape, from a tall phone to a tablet: the side walls' faces lie inside the
// view, the floor between the walls (and the pile on it, up to the height it reaches against the
// top wall) is on screen, and the spawn grid's items with their jitter fall between the faces.
TEST(GameplaySceneShapeTest, TheBoardBetweenTheWallsIsOnScreenOnEveryScreenShape) {
  struct Shape {
    int width, height;
  };
  for (const Shape shape : {Shape{1080, 2400}, Shape{1080, 1920}, Shape{1200, 1920}, Shape{1536, 2048}}) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    testing_support::HeadlessWorld world(testing_support::BoardWorldOptions());
    engine::Screen::SetSize(shape.width, shape.height);
    const GameplayScene scene = testing_support::LoadGameplayScene(world);
    const engine::Camera& camera = *scene.GameCamera;
    const Faces f = FacesOf(scene);
    const Bounds view = CommonUtil::OrthographicBounds(&camera);
    EXPECT_NEAR(f.left, view.Min().x + L::kSideWallFaceInsideView, 1e-3f);
    EXPECT_NEAR(f.right, view.Max().x - L::kSideWallFaceInsideView, 1e-3f);
    for (float x = f.left; x <= f.right + 1e-3f; x += (f.right - f.left) / 8) {
      for (float z = f.bottom; z <= f.top + 1e-3f; z += (f.top - f.bottom) / 8) {
        for (float y : {0.0f, 1.25f, 2.5f}) {
          EXPECT_TRUE(OnScreen(camera, {x, y, z})) << x << "," << y << "," << z;
        }
      }
    }
    // The grid of the screen's shape: cell centres of the finest grid a shipped level has (rows
    // along X, columns along Z), moved by the largest jitter, and half of an item on either side.
    const float aspect = static_cast<float>(shape.width) / static_cast<float>(shape.height);
    const engine::Vec2 span = aspect < L::kTallScreenAspectRatio ? L::kTallScreenGridSpan : L::kGridSpan;
    int rows = 0, columns = 0;
    const auto shipped = LevelData::Parse(engine::Resources::LoadText("Levels/Levels").value_or(""));
    ASSERT_TRUE(shipped);
    for (const LevelDTO& level : shipped->levels) {
      rows = std::max(rows, level.rowCount);
      columns = std::max(columns, level.columnCount);
    }
    ASSERT_GE(columns, 10);
    const float cellX = span.x / static_cast<float>(rows), cellZ = span.y / static_cast<float>(columns);
    const float itemHalf = 0.4f;
    EXPECT_GT(L::kSceneGridCenterPos.x - span.x / 2 + cellX / 2 - 0.5f - itemHalf, f.left - 0.25f);
    EXPECT_LT(L::kSceneGridCenterPos.x + span.x / 2 - cellX / 2 + 0.5f + itemHalf, f.right + 0.25f);
    EXPECT_GT(L::kSceneGridCenterPos.z - span.y / 2 + cellZ / 2 - itemHalf, f.bottom);
    EXPECT_LT(L::kSceneGridCenterPos.z + span.y / 2 - cellZ / 2 + 0.6f + itemHalf, f.top);
  }
}

}  // namespace
}  // namespace orvane
