#pragma once
// A small board for the tests and benchmarks of the rules of play: an orthographic camera looking
// down on a ground, a ceiling, four walls, one row of seven tiles and a PairMatchController wired
// to them, plus helpers to spawn items and to touch them through the real ray and sphere casts.
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "game/gameplay/BoardPhysicsSettings.h"
#include "game/gameplay/MatchPoint.h"
#include "game/gameplay/MatchTile.h"
#include "game/gameplay/PairMatchController.h"
#include "game/gameplay/PairMatchItem.h"
#include "game/gameplay/PairMatchItemCatalog.h"
#include "game/gameplay/PairMatchItemPrefabs.h"
#include "testing/HeadlessWorld.h"

namespace orvane::board_test {

inline testing_support::WorldOptions BoardWorldOptions() {
  testing_support::WorldOptions options;
  options.fixedDeltaTime = BoardPhysicsSettings::kFixedDeltaTime;
  return options;
}

// The camera sits above the board's centre (0, y, 18) at height 18, so its view box, whose Y
// extent stands for the board's depth along Z, spans Z 11.6 to 24.4 and X -3.6 to 3.6.
struct TestBoard {
  static constexpr float kOrthographicSize = 6.4f;
  static constexpr engine::Vec3 kCameraPosition{0.0f, 18.0f, 18.0f};
  static constexpr float kCeilingY = 10.0f;

  engine::Camera* camera = nullptr;
  MatchPoint* row = nullptr;
  std::vector<MatchTile*> tiles;
  PairMatchController* controller = nullptr;
  engine::GameObject* leftWall = nullptr;
  engine::GameObject* rightWall = nullptr;
  engine::GameObject* topWall = nullptr;
  engine::GameObject* bottomWall = nullptr;
  // What the controller was given; change and apply again with controller->SetSceneReferences.
  PairMatchController::SceneReferences refs;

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

  // Builds the board; the controller starts in the next frame.
  void Build(int tileCount = 7) {
    BoardPhysicsSettings::Apply();
    RegisterPairMatchItemPrefabs();

    engine::GameObject* cameraObject = engine::GameObject::Create("GameCamera");
    cameraObject->GetTransform()->SetPositionAndRotation(kCameraPosition, engine::EulerToQuat({90, 0, 0}));
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = kOrthographicSize;
    camera->nearClipPlane = 0.3f;

    const float t = BoardPhysicsSettings::kBoardWallThickness;
    Box("Ground", {0, -t / 2, 18}, {30, t, 30});
    engine::GameObject* ceiling = Box("Ceiling", {0, kCeilingY + t / 2, 18}, {30, t, 30});
    // The walls are placed on the bounds by the controller; their thickness lies outside.
    leftWall = Box("LeftBorder", {-5, 5, 18}, {t, 10, 16});
    rightWall = Box("RightBorder", {5, 5, 18}, {t, 10, 16});
    topWall = Box("TopBorder", {0, 5, 25}, {12, 10, t});
    bottomWall = Box("BottomBorder", {0, 5, 12}, {12, 10, t});
    leftWall->GetComponent<engine::BoxCollider>()->SetCenter({-t / 2, 0, 0});
    rightWall->GetComponent<engine::BoxCollider>()->SetCenter({t / 2, 0, 0});
    topWall->GetComponent<engine::BoxCollider>()->SetCenter({0, 0, t / 2});
    bottomWall->GetComponent<engine::BoxCollider>()->SetCenter({0, 0, -t / 2});

    engine::GameObject* rowObject = engine::GameObject::Create("MatchPoint");
    rowObject->GetTransform()->SetPosition({0, 0.5f, 12});
    row = rowObject->AddComponent<MatchPoint>();
    engine::GameObject* parent = engine::GameObject::Create("MatchTiles", rowObject->GetTransform());
    for (int i = 0; i < tileCount; ++i) {
      engine::GameObject* tileObject = engine::GameObject::Create("MatchTile" + std::to_string(i + 1),
                                                                  parent->GetTransform());
      tileObject->GetTransform()->SetLocalPosition({-3.0f + static_cast<float>(i), 0, 0});
      engine::GameObject* preview = engine::GameObject::Create("Preview", tileObject->GetTransform());
      preview->GetTransform()->SetLocalPosition({0, 0.5f, 0});
      auto* tile = tileObject->AddComponent<MatchTile>();
      tile->MatchTileId = i + 1;
      tile->PreviewTransform = preview->GetTransform();
      tiles.push_back(tile);
    }
    row->SetMatchTileParentTransform(parent->GetTransform());
    row->SetMatchTiles(tiles);

    engine::GameObject* boardObject = engine::GameObject::Create("PairMatchController");
    controller = boardObject->AddComponent<PairMatchController>();
    refs.gameCamera = camera;
    refs.matchPoint = row;
    refs.ceilBorderTransform = ceiling->GetTransform();
    refs.groundBorderTransform = engine::GameObject::Find("Ground")->GetTransform();
    refs.leftBorderTransform = leftWall->GetTransform();
    refs.rightBorderTransform = rightWall->GetTransform();
    refs.topBorderTransform = topWall->GetTransform();
    refs.bottomBorderTransform = bottomWall->GetTransform();
    controller->SetSceneReferences(refs);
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

}  // namespace orvane::board_test
