#include "game/gameplay/course/GameplaySceneBuilder.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/mesh/PrimitiveMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/CommonUtil.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameplayUltraWideScaler.h"
#include "game/core/SetBoxColliderSizeToRectSize.h"
#include "game/core/UiBuilder.h"
#include "game/core/UltraWideScreenScaler.h"
#include "game/gameplay/board/BoardPhysicsSettings.h"
#include "game/gameplay/board/GameplayEffectPrefabs.h"
#include "game/gameplay/board/MatchPoint.h"
#include "game/gameplay/board/MatchTile.h"
#include "game/gameplay/board/PairMatchItemPrefabs.h"
#include "game/gameplay/course/CameraFollowController.h"
#include "game/gameplay/course/ClockUI.h"
#include "game/gameplay/course/ComboBarUI.h"
#include "game/gameplay/course/GamePlaySceneController.h"
#include "game/gameplay/course/GameplayBoardLook.h"
#include "game/gameplay/course/GameplayCollectStarItem.h"
#include "game/gameplay/course/GameplayStarBarUI.h"
#include "game/gameplay/course/GameplayUI.h"
#include "game/gameplay/course/TutorialController.h"
#include "game/gameplay/powerups/GameplayBoostPrefabs.h"
#include "game/gameplay/powerups/PowerUpBlocker.h"
#include "game/gameplay/powerups/PowerUpItemUI.h"
#include "game/gameplay/powerups/PowerUpPopupPrefabs.h"
#include "game/gameplay/powerups/PreLevelPowerUpController.h"
#include "game/gameplay/rush/CrownRushUfoController.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace {

using engine::GameObject;
using engine::Vec3;
using L = GameplayBoardLayout;

// The sun's turn: its light falls along (0.35, -0.85, 0.45).
constexpr Vec3 kSunEulerAngles{56.15f, 37.87f, 0.0f};

float ScreenAspectRatio() {
  const int w = engine::Screen::Width();
  const int h = engine::Screen::Height();
  if (w <= 0 || h <= 0) return L::kFallbackAspectRatio;
  return static_cast<float>(w) / static_cast<float>(h);
}

// A box whose collider is shifted by `faceOffset` from the object, so the object's position is
// the face or limit that the board names. A static one unless `kinematic`.
GameObject* Box(const std::string& name, const Vec3& position, const Vec3& size, const Vec3& faceOffset, int layer,
                bool kinematic = false) {
  GameObject* go = GameObject::Create(name);
  go->SetLayer(layer);
  go->GetTransform()->SetPosition(position);
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetCenter(faceOffset);
  box->SetMaterial(BoardPhysicsSettings::kBoardMaterial);
  if (kinematic) {
    // Moved by game code only; a move sweeps it through the pile, waking and pushing what it meets.
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
  }
  return go;
}

// A touch blocker under a power-up button, at the world X the board gives it. Its plate is off
// until it has fitted itself to its button (a scene without the HUD has none, and blocks nothing).
PowerUpBlocker* BuildPowerUpBlocker(const std::string& name, float blockerX, float rowZ) {
  GameObject* go =
      Box(name, {blockerX, L::kRowY, rowZ}, {1.0f, 1.0f, L::kPowerUpBlockerThickness}, Vec3(0), L::kTouchBlockerLayer);
  go->GetComponent<engine::BoxCollider>()->SetEnabled(false);
  return go->AddComponent<PowerUpBlocker>();
}

MatchPoint* BuildMatchPoint(const std::string& name, int tileCount, const Vec3& position, float tileParentScale) {
  GameObject* root = GameObject::Create(name);
  root->GetTransform()->SetPosition(position);
  auto* matchPoint = root->AddComponent<MatchPoint>();
  GameObject* parent = GameObject::Create("MatchTiles", root->GetTransform());
  parent->GetTransform()->SetLocalScale(Vec3(tileParentScale));
  const float spacing = L::kTileParentWidth / static_cast<float>(tileCount);
  MatchPoint::SceneReferences row;
  row._matchTileParentTransform = parent->GetTransform();
  for (int i = 0; i < tileCount; ++i) {
    GameObject* tileObject = GameObject::Create("MatchTile" + std::to_string(i + 1), parent->GetTransform());
    tileObject->GetTransform()->SetLocalPosition({(static_cast<float>(i) - (tileCount - 1) * 0.5f) * spacing, 0, 0});
    GameObject* preview = GameObject::Create("PreviewTransform", tileObject->GetTransform());
    auto* tile = tileObject->AddComponent<MatchTile>();
    tile->MatchTileId = i + 1;
    tile->SetSceneReferences({preview->GetTransform()});
    row._matchTiles.emplace_back(tile);
  }
  matchPoint->SetSceneReferences(std::move(row));
  return matchPoint;
}

// The bottom limit's divisor for the player's profile, as the board will compute it.
float BottomBorderDivisor() {
  ControllerManager* registry = ControllerManager::Instance();
  UserController* user = registry != nullptr ? registry->UserController.Get() : nullptr;
  return L::BottomBorderDivisor(user != nullptr && user->IsAdsRemoved(),
                                user != nullptr ? user->GetAdaptiveBannerLatestABStatus() : 0);
}

// In a scene without the level course the board follows the touch reader itself: a touch down
// starts looking for an item under the finger, every drag looks again, the touch up releases the
// item found.
void ForwardTouchesToTheBoard(InputController& input, PairMatchController& board) {
  input.OnTouchDown.Subscribe(&board, &PairMatchController::StartDetectPairMatchItem);
  input.OnTouchDrag.Subscribe(&board, [&board](Vec3, Vec3) { board.OnDetectPairMatchItem(); });
  input.OnTouchUp.Subscribe(&board, &PairMatchController::StopDetectPairMatchItem);
}

// The tutorial hand: a flat pointer lying over the board.
constexpr Vec3 kTutorialHandSize{0.5f, 0.1f, 0.8f};
constexpr engine::Color kTutorialHandColor{1.0f, 0.85f, 0.7f, 1.0f};

// Where the win confetti starts: two points at the top corners of the view, on the canvas plane.
constexpr Vec3 kWinConfettiLeftLocalPosition{-2.6f, 3.2f, L::kCanvasPlaneDistance};
constexpr Vec3 kWinConfettiRightLocalPosition{2.6f, 3.2f, L::kCanvasPlaneDistance};

engine::Transform* ConfettiSpawnPoint(const std::string& name, engine::Transform* camera, const Vec3& localPosition) {
  GameObject* point = GameObject::Create(name, camera);
  point->GetTransform()->SetLocalPositionAndRotation(localPosition, engine::kQuatIdentity);
  point->SetActive(false);
  return point->GetTransform();
}

// The tutorial: its object on the board with the pointing hand inside, both hidden until shown.
TutorialController* BuildTutorial(const GameplayScene& scene) {
  auto* tutorial = GameObject::Create("TutorialController")->AddComponent<TutorialController>();
  GameObject* object = GameObject::Create("Tutorial", tutorial->GetTransform());
  GameObject* hand = GameObject::Create("TutorialHand", object->GetTransform());
  hand->AddComponent<engine::MeshFilter>()->SetMesh(
      std::make_shared<const engine::Mesh>(engine::PrimitiveMesh::Box(kTutorialHandSize)));
  hand->AddComponent<engine::MeshRenderer>()->SetColor(kTutorialHandColor);
  hand->SetActive(false);
  object->SetActive(false);
  tutorial->SetSceneReferences({scene.Course, scene.Board, object->GetTransform(), hand->GetTransform()});
  return tutorial;
}

// The boosts: the magnet's parent above the board, the token's parent on the HUD's canvas, the
// countdown clock as the token's target.
PreLevelPowerUpController* BuildPreLevelPowerUps(const GameplayScene& scene) {
  auto* boosts = GameObject::Create("PreLevelPowerUpController")->AddComponent<PreLevelPowerUpController>();
  GameObject* magnetParent = GameObject::Create("MagnetParent");
  magnetParent->SetActive(false);
  engine::RectTransform* extraTimeParent =
      UiBuilder::Rect("ExtraTimeParent", scene.Hud.Canvas->GetTransform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
  extraTimeParent->GetGameObject()->SetActive(false);
  PreLevelPowerUpController::SceneReferences refs;
  refs._magnetPrefab = std::string(GameplayBoostPrefabs::kMagnetPrefab);
  refs._extraTimePrefab = std::string(GameplayBoostPrefabs::kExtraTimePrefab);
  refs._magnetParentTransform = magnetParent->GetTransform();
  refs._extraTimeParentTransform = extraTimeParent;
  refs._countdownTimeIconRectTransform = scene.Hud.Clock->GetGameObject()->GetRectTransform();
  refs._extraTimePowerUpParticleSpawnerPrefab = std::string(GameplayEffectPrefabs::kExtraTimePowerUpParticle);
  refs._gamePlaySceneController = scene.Course;
  boosts->SetSceneReferences(std::move(refs));
  return boosts;
}

CrownRushUfoController* BuildCrownRushUfo(const GameplayScene& scene) {
  auto* ufo = GameObject::Create("CrownRushUfoController")->AddComponent<CrownRushUfoController>();
  GameObject* parent = GameObject::Create("UfoParent");
  parent->SetActive(false);
  CrownRushUfoController::SceneReferences refs;
  refs._gamePlaySceneController = scene.Course;
  refs._ufo1Prefab = std::string(GameplayBoostPrefabs::kUfo1Prefab);
  refs._ufo2Prefab = std::string(GameplayBoostPrefabs::kUfo2Prefab);
  refs._ufo3Prefab = std::string(GameplayBoostPrefabs::kUfo3Prefab);
  refs._ufoParentTransform = parent->GetTransform();
  ufo->SetSceneReferences(std::move(refs));
  return ufo;
}

// The level course's HUD and the scene components it drives, with the course's references.
void BuildLevelCourse(GameplayScene& scene) {
  engine::Camera* camera = scene.GameCamera.Get();
  GamePlaySceneController* course = scene.Course.Get();
  scene.Hud = BuildGameplayHud(camera, course, scene.Board.Get());
  // The board measures its bottom limit against the HUD's safe area before its first frame.
  if (PairMatchController* board = scene.Board.Get()) {
    PairMatchController::SceneReferences boardRefs = board->GetSceneReferences();
    boardRefs._safeAreaRectTransform = scene.Hud.SafeArea;
    board->SetSceneReferences(std::move(boardRefs));
  }
  // Fitted once to an ultra-wide screen: the HUD's own reference resolution, its top bars moved
  // down and its bottom panel up.
  engine::GameObject* canvasObject = scene.Hud.Canvas->GetGameObject();
  auto* canvasScaler = canvasObject->AddComponent<UltraWideScreenScaler>();
  canvasScaler->SetSceneReferences({scene.Hud.Canvas});
  canvasScaler->_ultraWideReferenceResolution = UltraWideScreenScaler::kGameUltraWideReferenceResolution;
  canvasObject->AddComponent<GameplayUltraWideScaler>()->SetSceneReferences(
      {scene.GameCamera, scene.Hud.TopPanel, scene.Hud.BottomPanelHolder});
  for (MatchPoint* row : {scene.MatchPoint7.Get(), scene.MatchPoint5.Get(), scene.MatchPoint6.Get()}) {
    if (row == nullptr) continue;
    row->SetShowComboBarAction([bar = scene.Hud.ComboBar] {
      if (ComboBarUI* comboBar = bar.Get()) comboBar->ShowComboBar();
    });
  }
  scene.Tutorial = BuildTutorial(scene);
  scene.PreLevelPowerUps = BuildPreLevelPowerUps(scene);
  scene.CrownRushUfo = BuildCrownRushUfo(scene);
  scene.WinConfettiLeftSpawn =
      ConfettiSpawnPoint("WinConfettiLeftSpawn", camera->GetTransform(), kWinConfettiLeftLocalPosition);
  scene.WinConfettiRightSpawn =
      ConfettiSpawnPoint("WinConfettiRightSpawn", camera->GetTransform(), kWinConfettiRightLocalPosition);
  // Touches that start on the HUD's buttons stay on the interface; a finger dragged under a
  // power-up button meets its blocker.
  scene.AddUiTouchArea("PauseButtonTouchArea", scene.Hud.PauseButton->GetGameObject()->GetRectTransform());
  auto shieldPowerUpButton = [&](const std::string& areaName, engine::RectTransform* button,
                                 engine::Transform* blocker) {
    GameObject* area = scene.AddUiTouchArea(areaName, button);
    blocker->GetGameObject()->GetComponent<PowerUpBlocker>()->SetSceneReferences(
        {camera, button, area->GetComponent<SetBoxColliderSizeToRectSize>()});
  };
  shieldPowerUpButton("HintButtonTouchArea", scene.Hud.HintButton->GetGameObject()->GetRectTransform(),
                      scene.BottomLeftPowerUpBlocker.Get());
  shieldPowerUpButton("ShuffleButtonTouchArea", scene.Hud.ShuffleButton->GetGameObject()->GetRectTransform(),
                      scene.BottomRightPowerUpBlocker.Get());

  GamePlaySceneController::SceneReferences refs;
  refs._levelController = scene.Levels;
  refs._inputController = scene.Input;
  refs._cameraFollowController = scene.CameraFollow;
  refs._tutorialController = scene.Tutorial;
  refs._pairMatchController = scene.Board;
  refs._preLevelPowerUpController = scene.PreLevelPowerUps;
  refs._crownRushUfoController = scene.CrownRushUfo;
  refs._comboRankFeedbackTextController = scene.Hud.ComboRankFeedbackText;
  refs._gameplayStarBarUI = scene.Hud.StarBar;
  refs._gameplayUI = scene.Hud.UI;
  refs._gameCamera = scene.GameCamera;
  refs._gameplayCanvas = scene.Hud.Canvas;
  refs._directionalLight = scene.DirectionalLight;
  refs._universalRenderPipelineAssetLow = {"Low", false, 1024, false};
  refs._universalRenderPipelineAssetMedium = {"Medium", true, 1024, false};
  refs._universalRenderPipelineAssetHigh = {"High", true, 2048, true};
  refs._hintPowerUpItemUI = scene.Hud.HintButton;
  refs._freezeTimePowerUpItemUI = scene.Hud.ShuffleButton;
  refs._packRewardUI = scene.Hud.PackReward;
  refs._winConfettiLeftSpawnTransform = scene.WinConfettiLeftSpawn;
  refs._winConfettiRightSpawnTransform = scene.WinConfettiRightSpawn;
  refs._winConfettiParticleSpawnerPrefab = std::string(GameplayEffectPrefabs::kConfettiParticleFinish);
  course->SetSceneReferences(std::move(refs));
}

GameplayScene BuildSceneContent(const GameplaySceneOptions& options) {
  BoardPhysicsSettings::Apply();
  GameplayScene scene;

  // The camera, and the board's limits around its view box.
  GameObject* cameraObject = GameObject::Create("GameCamera");
  cameraObject->SetTag("MainCamera");
  cameraObject->GetTransform()->SetPositionAndRotation(options.cameraPosition,
                                                       engine::EulerToQuat(options.cameraEulerAngles));
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = L::OrthographicSizeFor(ScreenAspectRatio());
  scene.GameCamera = camera;
  auto* cameraFollow = cameraObject->AddComponent<CameraFollowController>();
  cameraFollow->SetSceneReferences({cameraObject->GetTransform()});
  cameraFollow->SetRestPose(options.cameraPosition, options.cameraEulerAngles);
  scene.CameraFollow = cameraFollow;
  // The board camera leaves the interface's layer to the canvases and their preview cameras.
  camera->cullingMask &= ~(1u << L::kUiLayer);

  // The sun: from above, behind the viewer's left shoulder.
  GameObject* lightObject = GameObject::Create("DirectionalLight");
  lightObject->GetTransform()->SetRotation(engine::EulerToQuat(kSunEulerAngles));
  auto* sun = lightObject->AddComponent<engine::Light>();
  sun->shadows = engine::LightShadows::Soft;
  scene.DirectionalLight = sun;
  scene.Bounds = L::ArrangeBounds(CommonUtil::OrthographicBounds(camera), BottomBorderDivisor(), 0.0f);
  const BoardBounds& b = scene.Bounds;

  // Ground, ceiling and walls. Each object stands on the face or limit that the board names; the
  // colliders of the side and top walls reach in from their limits to faces inside the view. The
  // side walls narrow near the end of a level, so they are kinematic bodies that push the pile.
  const float t = BoardPhysicsSettings::kBoardWallThickness;
  const float wallHeight = L::kCeilY - L::kGroundY + 2 * t;
  const float wallY = (L::kCeilY + L::kGroundY) * 0.5f;
  const float centreZ = (b.topBorder + b.bottomBorder) * 0.5f;
  const float sideReach = -L::kLeftBorderOffset + L::kSideWallFaceInsideView;
  const float topReach = L::kTopWallFaceInsideView - L::kTopBorderOffset;
  scene.Ground =
      Box("GroundBorder", {0, L::kGroundY, L::kBoardCenterZ}, {L::kWallLength, t, L::kWallLength}, {0, -t / 2, 0}, 0)
          ->GetTransform();
  scene.Ceiling =
      Box("CeilBorder", {0, L::kCeilY, L::kBoardCenterZ}, {L::kWallLength, t, L::kWallLength}, {0, t / 2, 0}, 0)
          ->GetTransform();
  scene.LeftWall = Box("LeftBorder", {b.leftBorder, wallY, centreZ}, {t, wallHeight, L::kWallLength},
                       {sideReach - t / 2, 0, 0}, 0, true)
                       ->GetTransform();
  scene.RightWall = Box("RightBorder", {b.rightBorder, wallY, centreZ}, {t, wallHeight, L::kWallLength},
                        {t / 2 - sideReach, 0, 0}, 0, true)
                        ->GetTransform();
  scene.TopWall =
      Box("TopBorder", {0, wallY, b.topBorder}, {L::kWallLength, wallHeight, t}, {0, 0, t / 2 - topReach}, 0)
          ->GetTransform();
  scene.BottomWall = Box("BottomBorder", {0, wallY, b.bottomBorder}, {L::kWallLength, wallHeight, t}, {0, 0, -t / 2}, 0)
                         ->GetTransform();

  // Touch blockers under the power-up buttons at the bottom corners.
  const float rowZ = b.bottomBorder - L::kMatchPointOffsetZ;
  scene.BottomLeftPowerUpBlocker =
      BuildPowerUpBlocker("BottomLeftPowerUpBlocker", b.leftBorder + L::kPowerUpBlockerOffsetX, rowZ)->GetTransform();
  scene.BottomRightPowerUpBlocker =
      BuildPowerUpBlocker("BottomRightPowerUpBlocker", b.rightBorder - L::kPowerUpBlockerOffsetX, rowZ)->GetTransform();

  // The three rows, in front of the bottom wall.
  const Vec3 rowPosition{0, L::kRowY, rowZ};
  const float tileParentScale = b.gameAreaWidth / L::kTileParentWidth;
  scene.MatchPoint7 = BuildMatchPoint("MatchPoint", options.matchPointTileCount, rowPosition, tileParentScale);
  scene.MatchPoint5 = BuildMatchPoint("MatchPoint5", L::kMatchPoint5TileCount, rowPosition, tileParentScale);
  scene.MatchPoint6 = BuildMatchPoint("MatchPoint6", L::kMatchPoint6TileCount, rowPosition, tileParentScale);
  scene.MatchPoint5->GetGameObject()->SetActive(false);
  scene.MatchPoint6->GetGameObject()->SetActive(false);

  // The touch reader, tested against the user interface through the board camera.
  auto* input = GameObject::Create("InputController")->AddComponent<InputController>();
  input->SetSceneReferences({camera});
  scene.Input = input;

  // The board.
  auto* board = GameObject::Create("PairMatchController")->AddComponent<PairMatchController>();
  scene.Board = board;
  if (options.levelCourse) {
    scene.Course = GameObject::Create("GamePlaySceneController")->AddComponent<GamePlaySceneController>();
  }
  PairMatchController::SceneReferences boardRefs;
  boardRefs._gamePlaySceneController = scene.Course;
  boardRefs._gameCamera = camera;
  boardRefs._inputController = input;
  boardRefs._matchPoint = scene.MatchPoint7;
  boardRefs._matchPoint5 = scene.MatchPoint5;
  boardRefs._matchPoint6 = scene.MatchPoint6;
  boardRefs._mergeParticlePrefab = std::string(GameplayEffectPrefabs::kMergeParticle);
  boardRefs._ceilBorderTransform = scene.Ceiling;
  boardRefs._groundBorderTransform = scene.Ground;
  boardRefs._leftBorderTransform = scene.LeftWall;
  boardRefs._rightBorderTransform = scene.RightWall;
  boardRefs._topBorderTransform = scene.TopWall;
  boardRefs._bottomBorderTransform = scene.BottomWall;
  boardRefs._bottomLeftPowerUpBlockerTransform = scene.BottomLeftPowerUpBlocker;
  boardRefs._bottomRightPowerUpBlockerTransform = scene.BottomRightPowerUpBlocker;
  board->SetSceneReferences(std::move(boardRefs));
  if (!options.levelCourse) ForwardTouchesToTheBoard(*input, *board);

  // Board generation and the level records.
  GameObject* container = GameObject::Create("PairMatchItems");
  scene.ItemContainer = container->GetTransform();
  auto* generator = GameObject::Create("LevelGeneratorController")->AddComponent<LevelGeneratorController>();
  generator->SetSceneReferences({container->GetTransform(), board, scene.Course});
  generator->SetGridCenterPosition(L::kSceneGridCenterPos.x, L::kSceneGridCenterPos.y, L::kSceneGridCenterPos.z);
  scene.LevelGenerator = generator;
  auto* levels = GameObject::Create("LevelController")->AddComponent<LevelController>();
  levels->SetSceneReferences({generator, camera, scene.Course});
  scene.Levels = levels;

  // The effect pools.
  GameObject* poolObject = GameObject::Create("GameplayPoolController");
  poolObject->GetTransform()->SetPosition(L::kPoolContainerPosition);
  auto* pools = poolObject->AddComponent<GameplayPoolController>();
  GameplayPoolController::SceneReferences effects;
  effects._poolContainer = poolObject->GetTransform();
  effects._greenExplodeParticle = GameplayEffectPrefabs::kGreenExplodeParticle;
  effects._purpleExplodeParticle = GameplayEffectPrefabs::kPurpleExplodeParticle;
  effects._redExplodeParticle = GameplayEffectPrefabs::kRedExplodeParticle;
  effects._bloodParticle = GameplayEffectPrefabs::kBloodParticle;
  effects._mergeParticle = GameplayEffectPrefabs::kMergeParticle;
  effects._confettiParticleFinish = GameplayEffectPrefabs::kConfettiParticleFinish;
  effects._confettiParticleDiamond = GameplayEffectPrefabs::kConfettiParticleDiamond;
  effects._laserEffectParticle = GameplayEffectPrefabs::kLaserEffectParticle;
  effects._hammerHitParticle = GameplayEffectPrefabs::kHammerHitParticle;
  effects._collectGoldItemMenu = GameplayEffectPrefabs::kCollectGoldItemMenu;
  effects._collectGoldItemStore = GameplayEffectPrefabs::kCollectGoldItemStore;
  effects._collectGoldItemPiggyBank = GameplayEffectPrefabs::kCollectGoldItemPiggyBank;
  pools->SetSceneReferences(std::move(effects));
  scene.PoolController = pools;
  scene.PoolContainer = poolObject->GetTransform();
  BuildGameplayBoardLook(scene);
  if (options.levelCourse) BuildLevelCourse(scene);
  return scene;
}

}  // namespace

void RegisterGameplaySceneContent() {
  RegisterPairMatchItemPrefabs();
  GameplayBoostPrefabs::Register();
  GameplayEffectPrefabs::Register();
  GameplayCollectStarItem::Register();
}

GameplayScene BuildGameplayScene(const GameplaySceneOptions& options) {
  // Components wake once the whole scene stands, whoever calls this.
  engine::Engine& engine = engine::Engine::Instance();
  engine.BeginBatch();
  GameplayScene scene = BuildSceneContent(options);
  engine.EndBatch();
  return scene;
}

engine::GameObject* GameplayScene::AddUiTouchArea(const std::string& name, engine::RectTransform* rect) const {
  engine::Camera* camera = GameCamera.Get();
  if (camera == nullptr || rect == nullptr) return nullptr;
  engine::Engine& engine = engine::Engine::Instance();
  engine.BeginBatch();
  GameObject* area = GameObject::Create(name, camera->GetTransform());
  area->SetLayer(L::kUiLayer);
  area->GetTransform()->SetLocalPositionAndRotation({0, 0, L::kCanvasPlaneDistance}, engine::kQuatIdentity);
  auto* box = area->AddComponent<engine::BoxCollider>();
  // Off until the area has taken the rectangle's size.
  box->SetEnabled(false);
  area->AddComponent<SetBoxColliderSizeToRectSize>()->SetSceneReferences({rect, box});
  engine.EndBatch();
  return area;
}

}  // namespace orvane
