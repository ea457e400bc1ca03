/*
 * Keeps a canvas marker over a followed world object, with a colour and a crowd count. LateUpdate
 * does the gliding, using smoothing times and velocities that persist between frames.
 * SetReferenceTransform changes the object with a jump, ChangeReferenceTransform with a slow
 * glide. Without an object LateUpdate does nothing and the marker stays where it is.
 */
#include "game/arcade/crowd/LeaderIndicatorBarUI.h"

#include <algorithm>
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/SmoothDamp.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CommonUtil.h"

namespace orvane {

void LeaderIndicatorBarUI::Awake() {
  // Starts at the normal times, so the slower follow appears only after ChangeReferenceTransform.
  _currentSmoothTimeHitX = _smoothTimeNormalX;
  _currentSmoothTimeHitY = _smoothTimeNormalY;
  _currentSmoothTimeHitZ = _smoothTimeNormalZ;
}

engine::Vec3 LeaderIndicatorBarUI::Target() const {
  const engine::Transform* followed = _referenceTransform.Get();
  if (followed == nullptr) return _indicatorOffset;
  const engine::Vec2 canvas = CommonUtil::WorldPositionToCanvasPosition(
      _sceneReferences._referenceCanvas.Get(), followed->GetPosition(), _sceneReferences._referenceCamera.Get());
  return engine::Vec3(canvas.x, canvas.y, 0.0f) + _indicatorOffset;
}

void LeaderIndicatorBarUI::LateUpdate() {
  if (_referenceTransform.Get() == nullptr) return;
  engine::RectTransform* rect = GetGameObject()->GetRectTransform();
  if (rect == nullptr) return;
  const engine::Vec3 target = Target();
  const float relax = engine::Time::FixedDeltaTime() * 0.25f;
  // With a physics step of 0.02 each frame takes off 0.005, so going from 0.5 to 0.1 takes 80
  // frames, whatever the frame rate. std::clamp requires that the normal time is not above the hit
  // time.
  _currentSmoothTimeHitX = std::clamp(_currentSmoothTimeHitX - relax, _smoothTimeNormalX, _smoothTimeHitX);
  _currentSmoothTimeHitY = std::clamp(_currentSmoothTimeHitY - relax, _smoothTimeNormalY, _smoothTimeHitY);
  _currentSmoothTimeHitZ = std::clamp(_currentSmoothTimeHitZ - relax, _smoothTimeNormalZ, _smoothTimeHitZ);
  const float dt = engine::Time::DeltaTime();
  const engine::Vec2 at = rect->GetAnchoredPosition();
  // The velocity is carried from one frame to the next, and each axis needs its own for the motion
  // to stay smooth.
  const float x = engine::SmoothDampStep(at.x, target.x, _referenceVelocityX, _currentSmoothTimeHitX, dt);
  const float y = engine::SmoothDampStep(at.y, target.y, _referenceVelocityY, _currentSmoothTimeHitY, dt);
  // z is smoothed with the others but a canvas position has none to apply.
  engine::SmoothDampStep(0.0f, target.z, _referenceVelocityZ, _currentSmoothTimeHitZ, dt);
  rect->SetAnchoredPosition({x, y});
}

// The object comes last, so the marker is already active, coloured and counted when it jumps into
// place. A null object skips the jump.
void LeaderIndicatorBarUI::StartLeaderIndicator(engine::Transform* leaderTransformReference, int crowdAmount,
                                                engine::Color indicatorColor) {
  SetLeaderIndicatorStatus(true);
  ChangeColor(indicatorColor);
  SetCrowdAmount(crowdAmount);
  SetReferenceTransform(leaderTransformReference);
}

void LeaderIndicatorBarUI::StopLeaderIndicator() {
  SetLeaderIndicatorStatus(false);
  ResetColor();
  SetCrowdAmount(0);
  SetReferenceTransform(nullptr);
}

void LeaderIndicatorBarUI::SetLeaderIndicatorStatus(bool isActive) { GetGameObject()->SetActive(isActive); }

// Tints the images but leaves the stored initial colours alone, so ResetColor can undo it.
void LeaderIndicatorBarUI::ChangeColor(engine::Color color) {
  if (engine::Image* arrow = _sceneReferences._arrowImage.Get()) arrow->SetColor(color);
  if (engine::Image* bubble = _sceneReferences._crowdBackgroundImage.Get()) bubble->SetColor(color);
}

void LeaderIndicatorBarUI::ResetColor() {
  if (engine::Image* arrow = _sceneReferences._arrowImage.Get()) arrow->SetColor(_initialArrowColor);
  if (engine::Image* bubble = _sceneReferences._crowdBackgroundImage.Get()) bubble->SetColor(_initialBackgroundColor);
}

// Replaces the colours that ResetColor goes back to, then applies them, so the change outlasts
// StopLeaderIndicator.
void LeaderIndicatorBarUI::ChangeIndicatorColor(engine::Color indicatorColor) {
  _initialArrowColor = indicatorColor;
  _initialBackgroundColor = indicatorColor;
  ResetColor();
}

void LeaderIndicatorBarUI::SetCrowdAmount(int crowdAmount) {
  if (engine::Text* text = _sceneReferences._crowdAmountText.Get()) text->SetText(std::to_string(crowdAmount));
}

void LeaderIndicatorBarUI::SetReferenceTransform(engine::Transform* referenceTransform) {
  _referenceTransform = referenceTransform;
  if (referenceTransform != nullptr) MoveIndicatorSharp();
}

// Leaves the position and velocities as they are; only the smoothing times go up, and LateUpdate
// brings them down again.
void LeaderIndicatorBarUI::ChangeReferenceTransform(engine::Transform* referenceTransform) {
  _referenceTransform = referenceTransform;
  _currentSmoothTimeHitX = _smoothTimeHitX;
  _currentSmoothTimeHitY = _smoothTimeHitY;
  _currentSmoothTimeHitZ = _smoothTimeHitZ;
}

// The argument is ignored. Any other y set in _indicatorOffset is overwritten at each jump, while
// its x is kept.
void LeaderIndicatorBarUI::MoveIndicatorSharp(engine::Vec3 /*position*/) {
  _indicatorOffset.y = kOffsetY;
  engine::RectTransform* rect = GetGameObject()->GetRectTransform();
  if (rect == nullptr) return;
  const engine::Vec3 target = Target();
  rect->SetAnchoredPosition({target.x, target.y});
}

}  // namespace orvane
