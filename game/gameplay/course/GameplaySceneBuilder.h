#pragma once
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/mesh/Light.h"
#include "game/gameplay/board/GameplayBoardLayout.h"
#include "game/gameplay/board/GameplayPoolController.h"
#include "game/gameplay/board/InputController.h"
#include "game/gameplay/board/MatchPoint.h"
#include "game/gameplay/board/PairMatchController.h"
#include "game/gameplay/course/GameplayHud.h"
#include "game/gameplay/levels/LevelController.h"
#include "game/gameplay/levels/LevelGeneratorController.h"

namespace orvane {

class CameraFollowController;
class CrownRushUfoController;
class GamePlaySceneController;
class PreLevelPowerUpController;
class TutorialController;

// What a test or a tool may change about the gameplay scene; the game builds it with the defaults.
struct GameplaySceneOptions {
  // Tiles of the row of seven, the row a level uses unless the configuration picks another.
  int matchPointTileCount = GameplayBoardLayout::kMatchPointTileCount;
  // The board camera's rest pose.
  engine::Vec3 cameraPosition = GameplayBoardLayout::kCameraPosition;
  engine::Vec3 cameraEulerAngles = GameplayBoardLayout::kCameraEulerAngles;
  // The level course with its HUD, which prepares and runs a level when the scene starts and
  // forwards the touch reader's touches to the board. Without it the scene is the bare board with
  // the touches forwarded straight to it, for tests of the rules of play that set up their own
  // items.
  bool levelCourse = true;
};

// What BuildGameplayScene made.
struct GameplayScene {
  engine::Ref<engine::Camera> GameCamera;
  // The sun over the board, which casts the pile's shadows where the rendering quality has them.
  engine::Ref<engine::Light> DirectionalLight;
  // The touch reader; its touches reach the board through the level course (directly in a scene
  // without it). Detection is off until a level switches it on.
  engine::Ref<InputController> Input;
  // The board of a level (PairMatchController).
  engine::Ref<PairMatchController> Board;
  engine::Ref<LevelController> Levels;
  engine::Ref<LevelGeneratorController> LevelGenerator;
  // The parent of every generated item.
  engine::Ref<engine::Transform> ItemContainer;
  engine::Ref<GameplayPoolController> PoolController;
  engine::Ref<engine::Transform> PoolContainer;
  engine::Ref<MatchPoint> MatchPoint7;
  engine::Ref<MatchPoint> MatchPoint5;
  engine::Ref<MatchPoint> MatchPoint6;
  engine::Ref<engine::Transform> Ground;
  engine::Ref<engine::Transform> Ceiling;
  engine::Ref<engine::Transform> LeftWall;
  engine::Ref<engine::Transform> RightWall;
  engine::Ref<engine::Transform> TopWall;
  engine::Ref<engine::Transform> BottomWall;
  engine::Ref<engine::Transform> BottomLeftPowerUpBlocker;
  engine::Ref<engine::Transform> BottomRightPowerUpBlocker;
  // Keeps the camera's rest pose.
  engine::Ref<CameraFollowController> CameraFollow;
  // The level course and its HUD; empty in a scene without the level course.
  engine::Ref<GamePlaySceneController> Course;
  GameplayHud Hud;
  engine::Ref<TutorialController> Tutorial;
  engine::Ref<PreLevelPowerUpController> PreLevelPowerUps;
  engine::Ref<CrownRushUfoController> CrownRushUfo;
  engine::Ref<engine::Transform> WinConfettiLeftSpawn;
  engine::Ref<engine::Transform> WinConfettiRightSpawn;
  // The board's limits the walls were built on; the board measures them again at every level
  // preparation, the same way.
  BoardBounds Bounds;

  // A user-interface touch area for `rect`: a layer-5 box on the game camera's canvas plane that
  // covers the rectangle's screen rectangle, so a touch that starts there never reaches the board.
  // It takes its size from the rectangle one fixed step after it starts and again whenever the
  // screen size changes. Null when the camera is gone or there is no rectangle.
  engine::GameObject* AddUiTouchArea(const std::string& name, engine::RectTransform* rect) const;
};

// Registers what the gameplay scene creates by name: the item templates ("PairMatchItems/..."), the
// boosts, the effect templates ("Particles/...") and the flying stars. Called once, with the engine
// running, by the gameplay's front door (RegisterGameplayContent), and by tests and tools that
// build the scene without the registry; calling it again registers them anew.
void RegisterGameplaySceneContent();

// Builds "GameplayScene" into the scene being built: the physics settings, the board camera tagged
// "MainCamera" with the controller of its pose, ground, ceiling and the four walls on the board's
// limits, the three rows of 7, 5 and 6 tiles (only the row of 7 active), the power-up touch
// blockers, the touch reader, the board, the level generator with its item container, the level
// controller, the effect pools, the board's look (GameplayBoardLook), and (unless the options
// leave it out) the level course with its HUD, the tutorial, the pre-level boosts, the UFO and
// the win confetti's spawn points. The scene's components wake once all of it stands. Needs the
// content registered.
GameplayScene BuildGameplayScene(const GameplaySceneOptions& options = {});

}  // namespace orvane
