/*
 * Builds the gameplay board in code and returns handles to its parts in a GameplayBoard value. The
 * camera comes first, because the wall limits, touch blockers and tile rows are computed from its
 * view box; the touch reader, effect prefabs and pool controller follow. The construction runs
 * inside one engine batch, so components wake only when their references are set. Afterwards the
 * board value supplies the match controller's references, maps board positions to the canvas plane
 * and creates touch areas for the user interface.
 */
#include "game/gameplay/GameplaySceneBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "game/gameplay/BoardPhysicsSettings.h"
#include "game/gameplay/GameplayBoardLook.h"
#include "game/gameplay/GlowParticleSpawner.h"
#include "game/gameplay/MatchTile.h"
#include "game/gameplay/ParticleSpawner.h"

namespace orvane {
namespace {

using engine::GameObject;
using engine::Vec3;

// The bottom limit's divisor of the match controller with a banner on screen, the usual case.
constexpr float kBottomBorderDivisor = 4.5f;
// Applied outwards on both sides: a view from X -3.6 to 3.6 puts the side walls at -4.45 and 4.45.
constexpr float kSideBorderOffset = 0.85f;
// Half the blocker's width of 2.8, so a blocker's outer edge lies flush with the side wall.
constexpr float kPowerUpBlockerOffsetX = 1.4f;
constexpr float kMatchPointOffsetZ = 0.34f;

// Width over height, so 1080 by 1920 gives 0.5625. The result is above zero even when the screen
// reports no size, which matters because the camera's size is found by dividing by it.
float ScreenAspectRatio() {
  const int w = engine::Screen::Width();
  const int h = engine::Screen::Height();
  if (w <= 0 || h <= 0) return GameplayBoardLayout::kFallbackAspectRatio;
  return static_cast<float>(w) / static_cast<float>(h);
}

// A static box whose collider is shifted by `faceOffset` from the object, so the object's position
// is the face that the board's limits name.
GameObject* Box(const std::string& name, const Vec3& position, const Vec3& size, const Vec3& faceOffset, int layer) {
  GameObject* go = GameObject::Create(name);
  go->SetLayer(layer);
  go->GetTransform()->SetPosition(position);
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  // Shifting the collider instead of the object keeps the position on the inner face. A left wall
  // at X -4.45 with offset -t/2 fills -4.45 - t to -4.45, so a thicker wall takes no room from the
  // board.
  box->SetCenter(faceOffset);
  box->SetMaterial(BoardPhysicsSettings::kBoardMaterial);
  return go;
}

// Lays the tiles out in the parent's local units and lets the parent's scale fit them to the view,
// so spacing and scale must use the same kTileParentWidth. Seven tiles stand 9.004 / 7, about
// 1.286, apart locally; at a scale of 7.2 / 9.004 that is about 1.029 in the world.
MatchPoint* BuildMatchPoint(const std::string& name, int tileCount, const Vec3& position, float tileParentScale) {
  GameObject* root = GameObject::Create(name);
  root->GetTransform()->SetPosition(position);
  auto* matchPoint = root->AddComponent<MatchPoint>();
  GameObject* parent = GameObject::Create("MatchTiles", root->GetTransform());
  parent->GetTransform()->SetLocalScale(Vec3(tileParentScale));
  const float spacing = GameplayBoardLayout::kTileParentWidth / static_cast<float>(tileCount);
  std::vector<MatchTile*> tiles;
  for (int i = 0; i < tileCount; ++i) {
    GameObject* tileObject = GameObject::Create("MatchTile" + std::to_string(i + 1), parent->GetTransform());
    // Centres the row on its parent for odd and even counts alike. With seven tiles the factors
    // run from -3 to 3; with six they run from -2.5 to 2.5, so the middle falls between two tiles.
    tileObject->GetTransform()->SetLocalPosition({(static_cast<float>(i) - (tileCount - 1) * 0.5f) * spacing, 0, 0});
    GameObject* preview = GameObject::Create("PreviewTransform", tileObject->GetTransform());
    auto* tile = tileObject->AddComponent<MatchTile>();
    // Ids count from 1, while the tile list is indexed from 0.
    tile->MatchTileId = i + 1;
    tile->PreviewTransform = preview->GetTransform();
    tiles.push_back(tile);
  }
  matchPoint->SetMatchTileParentTransform(parent->GetTransform());
  matchPoint->SetMatchTiles(tiles);
  return matchPoint;
}

// One pooled effect: a burst with a trail of sparks; the glowing ones fade their shared material.
void RegisterEffect(std::string_view name, float duration, int burst, bool glow) {
  const std::string prefab(name);
  // Created once per registration and shared by all instances of the effect, both their root and
  // spark systems. A change to its glow strength therefore shows on each live instance at once.
  auto material = std::make_shared<engine::Material>(prefab);
  material->SetFloat(std::string(GlowParticleSpawner::kGlowStrengthProperty), 3.0f);
  // The lambda runs later, once for each instance created. It captures by value because the
  // arguments of this call are gone by then, and its copy of the shared pointer keeps the material
  // alive.
  engine::Resources::RegisterPrefab(prefab, [duration, burst, glow, material](GameObject& root) {
    auto* ps = root.AddComponent<engine::ParticleSystem>();
    ps->duration = duration;
    ps->startLifetime = duration;
    // No steady emission: the root's particles come only from the burst at time 0.
    ps->rateOverTime = 0.0f;
    ps->bursts = {{0.0f, burst}};
    ps->material = material;
    GameObject* sparks = GameObject::Create("Sparks", root.GetTransform());
    auto* trail = sparks->AddComponent<engine::ParticleSystem>();
    // Halving both duration and lifetime lets the sparks end with the burst. For a 1.4 second
    // effect, a spark born at 0.7 seconds lives another 0.7 and is gone at 1.4.
    trail->duration = duration * 0.5f;
    trail->startLifetime = duration * 0.5f;
    trail->rateOverTime = 20.0f;
    trail->material = material;
    ParticleSpawner* spawner = nullptr;
    // Exactly one spawner is added on either path, and both are reached through the
    // ParticleSpawner base, so the assignment after the branch serves the two kinds.
    if (glow) {
      auto* glowSpawner = root.AddComponent<GlowParticleSpawner>();
      glowSpawner->SetGlowMaterial(material);
      spawner = glowSpawner;
    } else {
      spawner = root.AddComponent<ParticleSpawner>();
    }
    spawner->ParticleSystem = ps;
  });
}

// Declared ahead because BuildGameplayBoard calls it before its definition. The unnamed namespace
// blocks of one source file are the same namespace, so the definition further down matches.
GameplayBoard BuildBoardContent();

}  // namespace

// Pairs each pool field with the constant that Register uses for the same effect. A name given
// here but not registered would be skipped by the warm-up with a warning.
GameplayPoolController::EffectTemplates GameplayEffectPrefabs::All() {
  GameplayPoolController::EffectTemplates t;
  t.greenExplodeParticle = kGreenExplodeParticle;
  t.purpleExplodeParticle = kPurpleExplodeParticle;
  t.redExplodeParticle = kRedExplodeParticle;
  t.bloodParticle = kBloodParticle;
  t.mergeParticle = kMergeParticle;
  t.confettiParticleFinish = kConfettiParticleFinish;
  t.confettiParticleDiamond = kConfettiParticleDiamond;
  t.laserEffectParticle = kLaserEffectParticle;
  t.hammerHitParticle = kHammerHitParticle;
  t.collectGoldItemMenu = kCollectGoldItemMenu;
  t.collectGoldItemStore = kCollectGoldItemStore;
  t.collectGoldItemPiggyBank = kCollectGoldItemPiggyBank;
  return t;
}

// Must run before the pool warm-up, which looks the names up in the registry. The four explosions
// share the same numbers and differ only in name and material.
void GameplayEffectPrefabs::Register() {
  RegisterEffect(kGreenExplodeParticle, 0.8f, 12, false);
  RegisterEffect(kPurpleExplodeParticle, 0.8f, 12, false);
  RegisterEffect(kRedExplodeParticle, 0.8f, 12, false);
  RegisterEffect(kBloodParticle, 0.8f, 12, false);
  RegisterEffect(kMergeParticle, 1.4f, 16, true);
  RegisterEffect(kConfettiParticleFinish, 3.0f, 60, false);
  RegisterEffect(kConfettiParticleDiamond, 2.0f, 30, false);
  RegisterEffect(kLaserEffectParticle, 0.5f, 4, true);
  RegisterEffect(kHammerHitParticle, 0.6f, 10, false);
  RegisterEffect(kCollectGoldItemMenu, 1.0f, 8, true);
  RegisterEffect(kCollectGoldItemStore, 1.0f, 8, true);
  RegisterEffect(kCollectGoldItemPiggyBank, 1.0f, 8, true);
}

engine::Vec3 GameplayBoard::GameplayWorldPositionToCanvasWorldPosition(const engine::Vec3& world) const {
  engine::Camera* camera = GameCamera.Get();
  if (camera == nullptr) return world;
  // Goes through screen pixels: the point is projected, then brought back at the canvas distance.
  // With the orthographic camera this slides it along the view direction only, so a point 20 units
  // in front of the camera moves 15 units towards it and still covers the same pixel.
  const Vec3 screen = camera->WorldToScreenPoint(world);
  return camera->ScreenToWorldPoint({screen.x, screen.y, GameplayBoardLayout::kCanvasPlaneDistance});
}

// The transforms and rows are resolved to plain pointers at this call, so the result is a
// snapshot. Call it again if the board's objects are replaced.
PairMatchController::SceneReferences GameplayBoard::GetPairMatchSceneReferences() const {
  PairMatchController::SceneReferences r;
  r.gameCamera = GameCamera.Get();
  r.matchPoint = MatchPoint7.Get();
  r.matchPoint5 = MatchPoint5.Get();
  r.matchPoint6 = MatchPoint6.Get();
  r.mergeParticlePrefab = std::string(GameplayEffectPrefabs::kMergeParticle);
  // The camera is looked up through a weak reference at each call, so the mapping never reaches a
  // destroyed camera.
  engine::Ref<engine::Camera> camera = GameCamera;
  r.gameplayWorldPositionToCanvasWorldPosition = [camera](const Vec3& world) {
    // A temporary board holding just the camera does the mapping. Capturing `this` instead would
    // tie the callback to the lifetime of a board value that is returned and copied around.
    GameplayBoard board;
    board.GameCamera = camera;
    return board.GameplayWorldPositionToCanvasWorldPosition(world);
  };
  r.ceilBorderTransform = Ceiling.Get();
  r.groundBorderTransform = Ground.Get();
  r.leftBorderTransform = LeftWall.Get();
  r.rightBorderTransform = RightWall.Get();
  r.topBorderTransform = TopWall.Get();
  r.bottomBorderTransform = BottomWall.Get();
  r.bottomLeftPowerUpBlockerTransform = BottomLeftPowerUpBlocker.Get();
  r.bottomRightPowerUpBlockerTransform = BottomRightPowerUpBlocker.Get();
  return r;
}

// Turns a screen rectangle into a thin box on the canvas plane, facing the camera. The corners may
// come in any order; without a camera or with an empty rectangle the result is null, so callers
// must check it.
engine::GameObject* GameplayBoard::CreateUiTouchArea(const std::string& name, const engine::Vec2& screenMin,
                                                     const engine::Vec2& screenMax) const {
  engine::Camera* camera = GameCamera.Get();
  if (camera == nullptr) return nullptr;
  const engine::Vec2 lo = glm::min(screenMin, screenMax);
  const engine::Vec2 hi = glm::max(screenMin, screenMax);
  // The negated comparison refuses NaN corners as well as rectangles without width or height, such
  // as one running from X 100 to X 100.
  if (!(hi.x > lo.x) || !(hi.y > lo.y)) return nullptr;
  const float d = GameplayBoardLayout::kCanvasPlaneDistance;
  const Vec3 corner0 = camera->ScreenToWorldPoint({lo.x, lo.y, d});
  const Vec3 corner1 = camera->ScreenToWorldPoint({hi.x, hi.y, d});
  const Vec3 centre = camera->ScreenToWorldPoint({(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, d});
  engine::Transform* cam = camera->GetTransform();
  // Measured along the camera's own axes because the camera is pitched. A rectangle 2 units high
  // on the plane spreads over about 0.94 in world Y and 1.77 in world Z, so neither world axis
  // alone gives its height.
  const float width = std::abs(glm::dot(corner1 - corner0, cam->Right()));
  const float height = std::abs(glm::dot(corner1 - corner0, cam->Up()));
  GameObject* go = GameObject::Create(name);
  go->SetLayer(BoardPhysicsSettings::kUiLayer);
  go->GetTransform()->SetPositionAndRotation(centre, cam->GetRotation());
  go->AddComponent<engine::BoxCollider>()->SetSize({width, height, 0.1f});
  return go;
}

GameplayBoard BuildGameplayBoard() {
  // Components wake once the whole board stands, whoever calls this.
  engine::Engine& engine = engine::Engine::Instance();
  // Without the batch, adding the pool controller could wake it before SetSceneReferences has
  // given it its template names, and the warm-up would find nothing to spawn.
  engine.BeginBatch();
  GameplayBoard board = BuildBoardContent();
  engine.EndBatch();
  return board;
}

namespace {

GameplayBoard BuildBoardContent() {
  using L = GameplayBoardLayout;
  BoardPhysicsSettings::Apply();
  GameplayBoard board;

  // The camera, and the view box the match controller measures from it (centred on the camera,
  // its Y extent standing for the board's depth along Z).
  const float aspect = ScreenAspectRatio();
  GameObject* cameraObject = GameObject::Create("GameCamera");
  cameraObject->SetTag("MainCamera");
  cameraObject->GetTransform()->SetPositionAndRotation(L::kCameraPosition, engine::EulerToQuat(L::kCameraEulerAngles));
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographic = true;
  // The orthographic size is half the view's height. At an aspect of 0.5625 it is 3.6 / 0.5625 =
  // 6.4; a narrower screen gets a larger size, while the width stays 7.2.
  camera->orthographicSize = L::kViewWidth * 0.5f / aspect;
  board.GameCamera = camera;
  const float halfWidth = camera->orthographicSize * aspect;
  const float x0 = L::kCameraPosition.x - halfWidth;
  const float x1 = L::kCameraPosition.x + halfWidth;
  const float y0 = L::kCameraPosition.y - camera->orthographicSize;
  const float y1 = L::kCameraPosition.y + camera->orthographicSize;
  // At size 6.4 the view box runs from Y 10.6 to 23.4, read here as Z. The side limits become
  // -4.45 and 4.45, the top 23.4, and the bottom 10.6 + 7.2 / 4.5 = 12.2.
  board.LeftBorder = x0 - kSideBorderOffset;
  board.RightBorder = x1 + kSideBorderOffset;
  board.TopBorder = y1;
  board.BottomBorder = y0 + (x1 - x0) / kBottomBorderDivisor;

  // Ground, ceiling and walls; each object stands on the face that the board's limit names.
  const float t = BoardPhysicsSettings::kBoardWallThickness;
  // Twice the thickness is added so the walls run from -t to 9 + t and overlap the ground and
  // ceiling slabs, leaving no gap along the edges.
  const float wallHeight = L::kCeilY - L::kGroundY + 2 * t;
  const float wallY = (L::kCeilY + L::kGroundY) * 0.5f;
  const float centreZ = (board.TopBorder + board.BottomBorder) * 0.5f;
  board.Ground = Box("GroundBorder", {0, L::kGroundY, L::kBoardCenterZ}, {L::kWallLength, t, L::kWallLength},
                     {0, -t / 2, 0}, 0)
                     ->GetTransform();
  board.Ceiling = Box("CeilBorder", {0, L::kCeilY, L::kBoardCenterZ}, {L::kWallLength, t, L::kWallLength},
                      {0, t / 2, 0}, 0)
                      ->GetTransform();
  // The side walls are centred between the top and bottom limits, at Z 17.8 for limits 12.2 and
  // 23.4. Their length of 40 carries them well past both end walls, which closes the corners.
  board.LeftWall = Box("LeftBorder", {board.LeftBorder, wallY, centreZ}, {t, wallHeight, L::kWallLength},
                       {-t / 2, 0, 0}, 0)
                       ->GetTransform();
  board.RightWall = Box("RightBorder", {board.RightBorder, wallY, centreZ}, {t, wallHeight, L::kWallLength},
                        {t / 2, 0, 0}, 0)
                        ->GetTransform();
  board.TopWall = Box("TopBorder", {0, wallY, board.TopBorder}, {L::kWallLength, wallHeight, t}, {0, 0, t / 2}, 0)
                      ->GetTransform();
  board.BottomWall =
      Box("BottomBorder", {0, wallY, board.BottomBorder}, {L::kWallLength, wallHeight, t}, {0, 0, -t / 2}, 0)
          ->GetTransform();

  // Touch blockers under the power-up buttons at the bottom corners.
  const float blockerZ = board.BottomBorder + L::kPowerUpBlockerSize.z * 0.5f;
  // With the left limit at -4.45 the blocker is centred at X -3.05 and covers -4.45 to -1.65; in
  // depth it starts on the bottom limit and reaches 2.6 inwards. The right one mirrors it.
  board.BottomLeftPowerUpBlocker =
      Box("BottomLeftPowerUpBlocker", {board.LeftBorder + kPowerUpBlockerOffsetX, L::kPowerUpBlockerY, blockerZ},
          L::kPowerUpBlockerSize, Vec3(0), BoardPhysicsSettings::kTouchBlockerLayer)
          ->GetTransform();
  board.BottomRightPowerUpBlocker =
      Box("BottomRightPowerUpBlocker", {board.RightBorder - kPowerUpBlockerOffsetX, L::kPowerUpBlockerY, blockerZ},
          L::kPowerUpBlockerSize, Vec3(0), BoardPhysicsSettings::kTouchBlockerLayer)
          ->GetTransform();

  // The three rows, in front of the bottom wall.
  const Vec3 rowPosition{0, L::kRowY, board.BottomBorder - kMatchPointOffsetZ};
  // Scales the tile parent so that a row of any tile count spans exactly the view's width, 7.2 /
  // 9.004 or about 0.8.
  const float tileParentScale = (x1 - x0) / L::kTileParentWidth;
  board.MatchPoint7 = BuildMatchPoint("MatchPoint", L::kMatchPointTileCount, rowPosition, tileParentScale);
  board.MatchPoint5 = BuildMatchPoint("MatchPoint5", L::kMatchPoint5TileCount, rowPosition, tileParentScale);
  board.MatchPoint6 = BuildMatchPoint("MatchPoint6", L::kMatchPoint6TileCount, rowPosition, tileParentScale);
  // The three rows stand in the same place, so only the seven-tile row starts active. The other
  // two remain reachable through the board's handles.
  board.MatchPoint5->GetGameObject()->SetActive(false);
  board.MatchPoint6->GetGameObject()->SetActive(false);

  // The touch reader, tested against the user interface through the board camera.
  auto* input = GameObject::Create("InputController")->AddComponent<InputController>();
  input->SetInputCamera(camera);
  board.Input = input;

  // The effect pools.
  GameplayEffectPrefabs::Register();
  GameObject* poolObject = GameObject::Create("GameplayPoolController");
  poolObject->GetTransform()->SetPosition(L::kPoolContainerPosition);
  auto* pools = poolObject->AddComponent<GameplayPoolController>();
  // The pool object serves as its own container, so the position set above is where the warmed
  // instances spawn, at Y -30.
  pools->SetSceneReferences(poolObject->GetTransform(), GameplayEffectPrefabs::All());
  board.PoolController = pools;
  board.PoolContainer = poolObject->GetTransform();
  // Runs last because it receives the board with its camera, walls, rows and pools already filled
  // in.
  BuildGameplayBoardLook(board);
  return board;
}

}  // namespace

}  // namespace orvane
