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

  // Items of one type that merge.
  static constexpr int kPairItemCount = 3;

  // The board camera's rest pose: above the board, pitched 62 degrees down towards it. Its
  // orthographic size is set so that the view is kViewWidth wide on every screen shape.
  static constexpr engine::Vec3 kCameraPosition{0.0f, 17.0f, 8.0f};
  static constexpr engine::Vec3 kCameraEulerAngles{62.0f, 0.0f, 0.0f};
  static constexpr float kViewWidth = 7.2f;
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
  // The row stands this far in front of the bottom wall; the power-up blockers this far inside the
  // side walls.
  static constexpr float kMatchPointOffsetZ = 0.34f;
  static constexpr float kPowerUpBlockerOffsetX = 1.4f;

  // The rows of tiles: their height, the width of the tile parent at scale 1 (a row scales it to
  // the game area's width divided by this) and the tiles of the three rows.
  static constexpr float kRowY = 1.0f;
  static constexpr float kTileParentWidth = 9.004f;
  static constexpr int kMatchPointTileCount = 7;
  static constexpr int kMatchPoint5TileCount = 5;
  static constexpr int kMatchPoint6TileCount = 6;

  // The grid board generation drops the items from: its centre, and its spans along X and Z, the
  // taller ones on screens narrower than kTallScreenAspectRatio.
  static constexpr engine::Vec3 kGridCenterPos{0.0f, 4.0f, 18.0f};
  static constexpr float kTallScreenAspectRatio = 0.6f;
  static constexpr engine::Vec2 kTallScreenGridSpan{6.8f, 10.2f};
  static constexpr engine::Vec2 kGridSpan{7.2f, 8.6f};

  // Scene content around the pile: the ground and the ceiling, how far ground, ceiling and walls
  // reach beyond the board (so its corners are always closed), and where they are centred.
  static constexpr float kGroundY = 0.0f;
  static constexpr float kCeilY = 9.0f;
  static constexpr float kWallLength = 40.0f;
  static constexpr float kBoardCenterZ = 17.0f;
  // The power-up touch blockers at the bottom corners: above the pile, below the camera.
  static constexpr float kPowerUpBlockerY = 4.5f;
  static constexpr engine::Vec3 kPowerUpBlockerSize{2.8f, 0.2f, 2.6f};
  // The canvas plane: where effects drawn over the board and the touch areas of the user
  // interface stand, this far in front of the board camera (within the 10 units the touch reader
  // tests).
  static constexpr float kCanvasPlaneDistance = 5.0f;
  // Where warmed pool instances are put: below the ground, out of sight.
  static constexpr engine::Vec3 kPoolContainerPosition{0.0f, -30.0f, 17.0f};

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
