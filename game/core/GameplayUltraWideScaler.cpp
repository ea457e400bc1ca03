/*
 * Applies three independent adjustments once at start, each behind its own null check, so one
 * missing reference leaves the others in effect.
 */
#include "game/core/GameplayUltraWideScaler.h"

#include "game/core/CommonUtil.h"

namespace orvane {
namespace {
// Adds to the current position, so the offsets build on the scene's own layout.
void MoveY(engine::RectTransform* rt, float dy) {
  if (rt != nullptr) rt->SetAnchoredPosition(rt->GetAnchoredPosition() + engine::Vec2(0.0f, dy));
}
}  // namespace

void GameplayUltraWideScaler::Start() {
  if (!CommonUtil::IsUltraWide()) return;
  if (engine::Camera* camera = _sceneReferences._gameplayCamera.Get()) camera->fieldOfView = kUltraWideFieldOfView;
  MoveY(_sceneReferences._topPanel.Get(), kTopPanelOffsetY);
  MoveY(_sceneReferences._bottomPanel.Get(), kBottomPanelOffsetY);
}

}  // namespace orvane
