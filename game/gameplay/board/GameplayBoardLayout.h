#pragma once
#include "engine/core/MathUtil.h"
#include "engine/physics/Physics.h"
#include "game/core/CommonUtil.h"
#include "game/core/UiBuilder.h"

namespace engine {
class Camera;
}

namespace orvane {

// The board's limits for one level, measured from the camera's view box.
struct BoardBounds {
  float gameAreaWidth = 0;
  float gameAreaHeight = 0;
  // World X of the side walls.
  float leftBorder = 0;
  float rightBorder = 0;
  // World Z of the top and bottom walls.
  float topBorder = 0;
  float bottomBorder = 0;
  // Where a stray item is put back.
  engine::Vec3 centerBorderPos{0};
};

// Where the board of a level stands and the numbers its rules place things with, in one place:
// the layers, the set size, the camera's rest pose, the offsets of the walls, the row and the
// touch blockers from the camera's view, the row's tile parent, the spawn grid, and the scene
// content around them. The gameplay scene builder, the match controller, the row, the level
// generator and the touch reader all read these; nothing else writes board numbers.
struct GameplayBoardLayout {
  // Layers (physics and rendering): the user interface (a touch that starts on it never reaches
  // the board), items on the pile, items taken into the row, and the touch blockers, which only
  // stop touches and never push items.
  static constexpr int kUiLayer = UiBuilder::kUiLayer;
  static constexpr int kItemLayer = 20;
  static constexpr int kActiveItemLayer = 21;
  static constexpr int kTouchBlockerLayer = 23;
  static constexpr int kUiLayerMask = engine::LayerBit(kUiLayer);
  static constexpr int kPairMatchItemLayerMask = engine::LayerBit(kItemLayer) | engine::LayerBit(kActiveItemLayer);
  static constexpr int kBlockLayerMask = engine::LayerBit(kTouchBlockerLayer);
  // How a touch finds what it lands on: the touch reader tests the user interface along the input
  // camera's ray for kUiRaycastDistance; the board then casts the game camera's ray for
  // kDetectDistance against the touch blockers and sweeps a sphere of kDetectSphereRadius along it
  // against the items.
  static constexpr float kUiRaycastDistance = 10.0f;
  static constexpr float kDetectDistance = 40.0f;
  static constexpr float kDetectSphereRadius = 0.02f;

  // Items of one type that merge.
  static constexpr int kPairItemCount = 3;

  // The board camera's rest pose: above the board, pitched 62 degrees down towards it. Its
  // orthographic size (OrthographicSizeFor) makes the view kViewWidth wide, and never less than
  // kMinOrthographicSize high, on every screen shape: wide enough for the spawn grid's widest
  // span, its jitter and an item on each side inside the side walls, high enough on wide screens
  // for the grid's depth between the top and bottom walls. So a pile dropped from the grid comes
  // to rest where the player sees it.
  static constexpr engine::Vec3 kCameraPosition{0.0f, 17.0f, 8.0f};
  static constexpr engine::Vec3 kCameraEulerAngles{62.0f, 0.0f, 0.0f};
  static constexpr float kViewWidth = 8.0f;
  static constexpr float kMinOrthographicSize = 6.6f;
  // Used when the screen reports no size.
  static constexpr float kFallbackAspectRatio = 1080.0f / 1920.0f;

  // The limits around the camera's view box (x0, y0)-(x1, y1), whose Y extent stands for the
  // board's depth along Z: the side walls stand beyond the view, the top wall on its far edge and
  // the bottom wall a share of the view's width above its near edge (the divisor depends on the
  // banner below the board), lifted by the safe area.
  static constexpr float kLeftBorderOffset = -0.85f;
  static constexpr float kRightBorderOffset = 0.85f;
  static constexpr float kTopBorderOffset = 0.0f;
  static constexpr float kBottomBorderOffsetWithBannerMultiplier = 4.5f;
  static constexpr float kBottomBorderOffsetWithAdaptiveBannerMultiplier = 4.17f;
  static constexpr float kBottomBorderOffsetWithoutBannerMultiplier = 14.25f;
  // The safe-area rectangle's lower anchor times this lifts the bottom limit.
  static constexpr float kSafeAreaBottomScale = 21.5f;
  static constexpr float kCenterBorderHeight = 2.0f;
  // The row stands this far in front of the bottom wall; the power-up blockers (and the HUD's
  // power-up buttons over them) this far inside the side walls, which leaves the buttons a margin
  // from the screen's edges.
  static constexpr float kMatchPointOffsetZ = 0.34f;
  static constexpr float kPowerUpBlockerOffsetX = 1.8f;

  // The rows of tiles: their height, the width of the tile parent at scale 1 (a row scales it to
  // the game area's width divided by this) and the tiles of the three rows. The height lifts the
  // row on the screen: seen from the board camera its tray's front edge stays above the tops of the
  // power-up buttons over the banner on every phone and on the tablet, whose wider view makes the
  // row the tallest.
  static constexpr float kRowY = 1.6f;
  static constexpr float kTileParentWidth = 9.004f;
  static constexpr int kMatchPointTileCount = 7;
  static constexpr int kMatchPoint5TileCount = 5;
  static constexpr int kMatchPoint6TileCount = 6;

  // The grid board generation drops the items from: its centre (the generator's initial setting,
  // and the one the gameplay scene gives it: the middle of the walls' faces along Z, less half the
  // grid's depth jitter, so the grid lies between them on every phone), and its spans along X and
  // Z, the taller ones on screens narrower than kTallScreenAspectRatio.
  static constexpr engine::Vec3 kGridCenterPos{0.0f, 4.0f, 18.0f};
  static constexpr engine::Vec3 kSceneGridCenterPos{0.0f, 4.0f, 17.3f};
  static constexpr float kTallScreenAspectRatio = 0.6f;
  static constexpr engine::Vec2 kTallScreenGridSpan{6.8f, 10.2f};
  static constexpr engine::Vec2 kGridSpan{7.2f, 8.6f};

  // Scene content around the pile: the ground and the ceiling, how far ground, ceiling and walls
  // reach beyond the board (so its corners are always closed), and where they are centred.
  static constexpr float kGroundY = 0.0f;
  static constexpr float kCeilY = 9.0f;
  static constexpr float kWallLength = 40.0f;
  static constexpr float kBoardCenterZ = 17.0f;
  // The wall objects stand on the board's limits, the side walls beyond the view's edges; their
  // colliders reach in, so their faces stand kSideWallFaceInsideView inside the view's side edges
  // (an item resting against a side wall is whole on screen) and kTopWallFaceInsideView inside its
  // far edge (an item high on the pile against the top wall stays in sight). The stray limits,
  // the walls' positions, lie inside the colliders.
  static constexpr float kSideWallFaceInsideView = 0.1f;
  static constexpr float kTopWallFaceInsideView = 0.6f;
  // The touch blockers under the power-up buttons are plates this thin along the view; their X is
  // the board's (kPowerUpBlockerOffsetX inside the side walls), their height and size on screen
  // the buttons' (PowerUpBlocker).
  static constexpr float kPowerUpBlockerThickness = 0.1f;
  // The canvas plane: where effects drawn over the board and the touch areas of the user
  // interface stand, this far in front of the board camera (within the 10 units the touch reader
  // tests).
  static constexpr float kCanvasPlaneDistance = 5.0f;
  // Where warmed pool instances are put: below the ground, out of sight.
  static constexpr engine::Vec3 kPoolContainerPosition{0.0f, -30.0f, 17.0f};

  // The board camera's orthographic size on a screen of `aspectRatio` (width / height).
  static float OrthographicSizeFor(float aspectRatio);
  // The divisor of the bottom limit: without ads 14.25; with them 4.17 for the adaptive banner's
  // variant (A/B value 1) and 4.5 otherwise.
  static float BottomBorderDivisor(bool isAdsRemoved, int adaptiveBannerLatestABStatus);
  // The board's limits for the camera's view box.
  static BoardBounds ArrangeBounds(const Bounds& cameraViewBox, float bottomBorderDivisor,
                                   float safeAreaBottomMultiplier);
  // The position on the canvas plane of `camera` that shows the same screen point as `world`;
  // `world` itself without a camera.
  static engine::Vec3 GameplayWorldPositionToCanvasWorldPosition(const engine::Camera* camera,
                                                                 const engine::Vec3& world);
};

}  // namespace orvane
