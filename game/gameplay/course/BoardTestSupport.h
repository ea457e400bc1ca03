#pragma once
// The gameplay scene for the tests and benchmarks of the rules of play, as the scene builder makes
// it without the level course, seen from straight above: the camera looks down on the board's centre, so a touch
// reaches the item below it. Touch detection is on, as during a level. Helpers spawn items and aim touches.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "game/gameplay/board/BoardPhysicsSettings.h"
#include "game/gameplay/board/GameplayBoardLayout.h"
#include "game/gameplay/board/MatchPoint.h"
#include "game/gameplay/board/MatchTile.h"
#include "game/gameplay/board/PairMatchController.h"
#include "game/gameplay/board/PairMatchItem.h"
#include "game/gameplay/board/PairMatchItemCatalog.h"
#include "game/gameplay/board/PairMatchItemPrefabs.h"
#include "game/gameplay/course/GameplaySceneBuilder.h"
#include "testing/HeadlessWorld.h"

namespace testing_support {

using namespace orvane;

// The world every test of the board and the level course runs in: frames stepped by the harness,
// physics at the board's fixed step.
inline testing_support::WorldOptions BoardWorldOptions() {
  testing_support::WorldOptions options;
  options.fixedDeltaTime = BoardPhysicsSettings::kFixedDeltaTime;
  return options;
}

// The gameplay scene without its level course: the bare board, the touch reader's touches
// forwarded straight to it, for tests that set up their own items.
inline GameplaySceneOptions BareBoardOptions() {
  GameplaySceneOptions options;
  options.levelCourse = false;
  return options;
}

// Registers the content and loads a scene built by the gameplay scene builder, stepping until it
// has loaded. The scene is registered under a name of its own, so the game's scenes stay as they are.
inline GameplayScene LoadGameplayScene(testing_support::HeadlessWorld& world,
                                       const GameplaySceneOptions& options = BareBoardOptions()) {
  RegisterGameplaySceneContent();
  auto built = std::make_shared<GameplayScene>();
  world.LoadScene("GameplaySceneUnderTest",
                  [built, options](const engine::Scene&) { *built = BuildGameplayScene(options); });
  return *built;
}

// The camera sits above the board's centre (0, y, 18) at height 18, so its view box, whose Y
// extent stands for the board's depth along Z, spans X -4 to 4 and Z 18 -/+ 7.1 on the default
// screen.
struct TestBoard {
  static constexpr engine::Vec3 kCameraPosition{0.0f, 18.0f, 18.0f};
  static constexpr engine::Vec3 kCameraEulerAngles{90.0f, 0.0f, 0.0f};

  GameplayScene scene;
  engine::Camera* camera = nullptr;
  MatchPoint* row = nullptr;
  std::vector<MatchTile*> tiles;
  PairMatchController* controller = nullptr;
  engine::GameObject* leftWall = nullptr;
  engine::GameObject* rightWall = nullptr;
  engine::GameObject* topWall = nullptr;
  engine::GameObject* bottomWall = nullptr;

  static engine::GameObject* Box(const std::string& name, const engine::Vec3& position, const engine::Vec3& size,
                                 int layer = 0) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetLayer(layer);
    go->GetTransform()->SetPosition(position);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetMaterial(BoardPhysicsSettings::kBoardMaterial);
    return go;
  }

  // Builds the scene; the controller starts in the next frame.
  void Build(int tileCount = GameplayBoardLayout::kMatchPointTileCount) {
    RegisterGameplaySceneContent();
    GameplaySceneOptions options = BareBoardOptions();
    options.matchPointTileCount = tileCount;
    options.cameraPosition = kCameraPosition;
    options.cameraEulerAngles = kCameraEulerAngles;
    scene = BuildGameplayScene(options);
    scene.Input->SetInputDetectionStatus(true);
    camera = scene.GameCamera.Get();
    row = scene.MatchPoint7.Get();
    tiles = row->GetMatchTiles();
    controller = scene.Board.Get();
    leftWall = scene.LeftWall->GetGameObject();
    rightWall = scene.RightWall->GetGameObject();
    topWall = scene.TopWall->GetGameObject();
    bottomWall = scene.BottomWall->GetGameObject();
  }

  // The first `count` distinct item types of the shipped catalogue.
  static std::vector<PairMatchItemTypes> Types(std::size_t count) {
    std::vector<PairMatchItemTypes> types;
    for (const PairMatchItemConfig& config : PairMatchItemCatalog::Current().Configs()) {
      if (types.size() >= count) break;
      if (std::find(types.begin(), types.end(), config.PairMatchItemType) == types.end()) {
        types.push_back(config.PairMatchItemType);
      }
    }
    return types;
  }

  // Creates and prepares an item as board generation does; `release` lets it fall onto the pile.
  static PairMatchItem* Spawn(PairMatchItemTypes type, const engine::Vec3& position, bool release = true) {
    const PairMatchItemConfig* config = PairMatchItemCatalog::Current().Find(type);
    if (config == nullptr) return nullptr;
    engine::GameObject* go =
        engine::Resources::Instantiate(PairMatchItemPrefabPath(*config), position, engine::kQuatIdentity);
    if (go == nullptr) return nullptr;
    auto* item = go->GetComponent<PairMatchItem>();
    item->PreparePairMatchItem(*config);
    if (release) item->ReleasePairMatchItem();
    return item;
  }

  // Where the camera sees a world position, in screen pixels.
  engine::Vec2 ScreenPoint(const engine::Vec3& world) const {
    const engine::Vec3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
};

}  // namespace testing_support
