#pragma once
#include <string>
#include <string_view>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/gameplay/GameplayPoolController.h"
#include "game/gameplay/InputController.h"
#include "game/gameplay/MatchPoint.h"
#include "game/gameplay/PairMatchController.h"

namespace orvane {

// Where the board of the gameplay scene stands. Board generation drops the items on a grid centred
// at (0, 4, 18) that spans at most 7.2 units along X and 10.2 along Z; the camera, the walls and
// the rows frame that area.
struct GameplayBoardLayout {
  // The board camera's rest pose: above the board, pitched 62 degrees down towards it. Its
  // orthographic size is set so that the view is kViewWidth wide on every screen shape.
  static constexpr engine::Vec3 kCameraPosition{0.0f, 17.0f, 8.0f};
  static constexpr engine::Vec3 kCameraEulerAngles{62.0f, 0.0f, 0.0f};
  static constexpr float kViewWidth = 7.2f;
  // Used when the screen reports no size.
  static constexpr float kFallbackAspectRatio = 1080.0f / 1920.0f;

  static constexpr float kGroundY = 0.0f;
  static constexpr float kCeilY = 9.0f;
  // Ground, ceiling and walls reach this far beyond the board, so its corners are always closed.
  static constexpr float kWallLength = 40.0f;
  static constexpr float kBoardCenterZ = 17.0f;

  // The rows of tiles: height, and the width of the tile parent at scale 1 (the row scales it to
  // the game area's width divided by this).
  static constexpr float kRowY = 1.0f;
  static constexpr float kTileParentWidth = 9.004f;
  static constexpr int kMatchPointTileCount = 7;
  static constexpr int kMatchPoint5TileCount = 5;
  static constexpr int kMatchPoint6TileCount = 6;

  // The power-up touch blockers at the bottom corners: above the pile, below the camera.
  static constexpr float kPowerUpBlockerY = 4.5f;
  static constexpr engine::Vec3 kPowerUpBlockerSize{2.8f, 0.2f, 2.6f};

  // The canvas plane: where effects drawn over the board stand, this far in front of the camera.
  // User-interface touch areas lie on it, within the 10 units the touch reader tests.
  static constexpr float kCanvasPlaneDistance = 5.0f;

  // Where warmed pool instances are put: below the ground, out of sight.
  static constexpr engine::Vec3 kPoolContainerPosition{0.0f, -30.0f, 17.0f};
};

// The effect templates of the gameplay scene (prefab names for the object pool).
struct GameplayEffectPrefabs {
  static constexpr std::string_view kGreenExplodeParticle = "Particles/GreenExplodeParticle";
  static constexpr std::string_view kPurpleExplodeParticle = "Particles/PurpleExplodeParticle";
  static constexpr std::string_view kRedExplodeParticle = "Particles/RedExplodeParticle";
  static constexpr std::string_view kBloodParticle = "Particles/BloodParticle";
  static constexpr std::string_view kMergeParticle = "Particles/MergeParticle";
  static constexpr std::string_view kConfettiParticleFinish = "Particles/ConfettiParticleFinish";
  static constexpr std::string_view kConfettiParticleDiamond = "Particles/ConfettiParticleDiamond";
  static constexpr std::string_view kLaserEffectParticle = "Particles/LaserEffectParticle";
  static constexpr std::string_view kHammerHitParticle = "Particles/HammerHitParticle";
  static constexpr std::string_view kCollectGoldItemMenu = "Particles/CollectGoldItemMenu";
  static constexpr std::string_view kCollectGoldItemStore = "Particles/CollectGoldItemStore";
  static constexpr std::string_view kCollectGoldItemPiggyBank = "Particles/CollectGoldItemPiggyBank";

  // The twelve templates as the pool controller takes them.
  static GameplayPoolController::EffectTemplates All();
  // Registers every template (a pooled particle effect each); calling it again registers anew.
  static void Register();
};

// What BuildGameplayBoard made, for the scene's controllers to wire themselves to.
struct GameplayBoard {
  engine::Ref<engine::Camera> GameCamera;
  engine::Ref<InputController> Input;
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

  // The board's limits as the match controller computes them from the camera (world units; top
  // and bottom are Z).
  float LeftBorder = 0;
  float RightBorder = 0;
  float TopBorder = 0;
  float BottomBorder = 0;

  // The position on the canvas plane that shows the same screen point as `world`; `world` itself
  // when the camera is gone.
  engine::Vec3 GameplayWorldPositionToCanvasWorldPosition(const engine::Vec3& world) const;
  // The references the match controller takes (the safe-area rectangle belongs to the HUD).
  PairMatchController::SceneReferences GetPairMatchSceneReferences() const;
  // A user-interface touch area: a layer-5 collider on the canvas plane covering the screen
  // rectangle (pixels, origin bottom-left), so a touch that starts there never reaches the board.
  // Null when the camera is gone or the rectangle is empty.
  engine::GameObject* CreateUiTouchArea(const std::string& name, const engine::Vec2& screenMin,
                                        const engine::Vec2& screenMax) const;
};

// Builds the board content of "GameplayScene" into the scene being built: the physics settings,
// the board camera tagged "MainCamera", ground, ceiling and the four walls on the board's bounds,
// the three rows of 7, 5 and 6 tiles with their preview points (only the row of 7 active), the
// power-up touch blockers, the touch reader, the effect pools with their templates and the board's
// look (GameplayBoardLook).
GameplayBoard BuildGameplayBoard();

}  // namespace orvane
