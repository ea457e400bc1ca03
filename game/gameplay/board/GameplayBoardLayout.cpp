/*
 * Turns the camera's view and the banner state into the numbers a level's board is placed by. The
 * functions keep no state: the caller passes the divisor from BottomBorderDivisor into
 * ArrangeBounds together with the view box.
 */
#include "game/gameplay/board/GameplayBoardLayout.h"

#include <cmath>

#include "engine/core/Camera.h"

namespace orvane {

float GameplayBoardLayout::OrthographicSizeFor(float aspectRatio) {
  // The negated comparison also catches NaN, so the division below meets neither a zero, negative
  // nor non-finite ratio.
  if (!(aspectRatio > 0.0f) || !std::isfinite(aspectRatio)) aspectRatio = kFallbackAspectRatio;
  // The size is half the view's height. At 9:16 it is 4 / 0.5625, about 7.11; at 3:4 it would be
  // 5.33, so the minimum of 6.6 wins.
  return std::fmax(kViewWidth * 0.5f / aspectRatio, kMinOrthographicSize);
}

float GameplayBoardLayout::BottomBorderDivisor(bool isAdsRemoved, int adaptiveBannerLatestABStatus) {
  if (isAdsRemoved) return kBottomBorderOffsetWithoutBannerMultiplier;
  return adaptiveBannerLatestABStatus == 1 ? kBottomBorderOffsetWithAdaptiveBannerMultiplier
                                           : kBottomBorderOffsetWithBannerMultiplier;
}

BoardBounds GameplayBoardLayout::ArrangeBounds(const Bounds& cameraViewBox, float bottomBorderDivisor,
                                               float safeAreaBottomMultiplier) {
  const engine::Vec3 lo = cameraViewBox.Min();
  const engine::Vec3 hi = cameraViewBox.Max();
  BoardBounds b;
  b.gameAreaWidth = std::fabs(hi.x - lo.x);
  b.gameAreaHeight = std::fabs(hi.y - lo.y);
  b.leftBorder = lo.x + kLeftBorderOffset;
  b.rightBorder = hi.x + kRightBorderOffset;
  b.topBorder = hi.y + kTopBorderOffset;
  // A larger divisor puts the limit nearer the view's edge: for a width of 7.2, 4.5 lifts it by
  // 1.6 and 14.25 by about 0.51.
  b.bottomBorder = lo.y + b.gameAreaWidth / bottomBorderDivisor + safeAreaBottomMultiplier;
  b.centerBorderPos = {(b.leftBorder + b.rightBorder) / 2.0f, kCenterBorderHeight,
                       (b.topBorder + b.bottomBorder) / 2.0f};
  return b;
}

engine::Vec3 GameplayBoardLayout::GameplayWorldPositionToCanvasWorldPosition(const engine::Camera* camera,
                                                                             const engine::Vec3& world) {
  if (camera == nullptr || camera->IsDestroyed()) return world;
  // The point's own depth is dropped and the canvas plane's distance put in its place, which moves
  // it along the view without moving it on screen.
  const engine::Vec3 screen = camera->WorldToScreenPoint(world);
  return camera->ScreenToWorldPoint({screen.x, screen.y, kCanvasPlaneDistance});
}

}  // namespace orvane
