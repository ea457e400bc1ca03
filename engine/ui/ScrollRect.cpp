/*
 * Scrolls a content rectangle inside a view by writing the content's anchored position.
 * UpdateBounds measures both in the view's local space, and CalculateOffset turns the result into
 * the shift that brings the content back over the view. Drag events place the content directly
 * from the pointer. LateUpdate then handles what happens without a pointer, springing back or
 * gliding on, and during a drag measures the speed for the later glide. It ends by telling
 * listeners when the position or either set of bounds has changed.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RectLayout.h"

namespace engine {

namespace {

// How far content dragged `overStretching` past the edge of a view of `viewSize` actually moves:
// the further out, the stiffer.
float RubberDelta(float overStretching, float viewSize) {
  // Written as a negated test so that a NaN size is caught as well as zero and negative ones.
  if (!(viewSize > 0.0f)) return 0.0f;
  float sign = overStretching < 0.0f ? -1.0f : 1.0f;
  return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

// A critically damped spring from `current` towards `target`, reaching it in about `smoothTime`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The lower limit keeps the division below finite when the elasticity is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // A rational approximation of exp(-x). It stays between 0 and 1 for any positive step, so a long
  // frame cannot make the spring blow up.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  if ((target - current > 0.0f) == (output > target)) {  // overshot: stop at the target
    output = target;
    velocity = 0.0f;
  }
  return output;
}

}  // namespace

// NaN is handled first because std::clamp would let it through. At 0 a glide ends at once, and at
// 1 it never slows.
void ScrollRect::SetDecelerationRate(float rate) {
  decelerationRate_ = std::isnan(rate) ? 0.0f : std::clamp(rate, 0.0f, 1.0f);
}

// Without a viewport the object's own rectangle is the view; the result is null when it has none.
RectTransform* ScrollRect::ViewRect() const {
  if (RectTransform* v = viewport_.Get()) return v;
  GameObject* go = GetGameObject();
  return go != nullptr ? go->GetRectTransform() : nullptr;
}

// Both results are reset first, so a missing view or content leaves empty bounds instead of old
// values.
void ScrollRect::UpdateBounds(Bounds& view, Bounds& content) const {
  view = Bounds{};
  content = Bounds{};
  RectTransform* viewRect = ViewRect();
  RectTransform* contentRect = content_.Get();
  if (viewRect == nullptr) return;
  Rect v = RectLayout::GetRect(viewRect);
  view = Bounds{v.Min(), v.Max()};
  if (contentRect == nullptr) return;
  auto corners = RectLayout::GetWorldCorners(contentRect);
  RectLayout::GetWorldCorners(viewRect);  // brings the view's own placement up to date too
  content.min = Vec2(std::numeric_limits<float>::max());
  content.max = Vec2(std::numeric_limits<float>::lowest());
  for (const Vec3& c : corners) {
    // Going through world space into the view's space takes the content's own scale and rotation
    // into account.
    Vec2 p(viewRect->InverseTransformPoint(c));
    content.min = glm::min(content.min, p);
    content.max = glm::max(content.max, p);
  }
  const Vec2 pivot = contentRect->GetPivot();
  for (int axis = 0; axis < 2; ++axis) {
    // Content smaller than the view is padded to the view's size, divided by its pivot. A 300 high
    // content with pivot y = 1 in a 400 high view gets all 100 below it, so it rests against the
    // top.
    float excess = view.Size()[axis] - content.Size()[axis];
    if (excess > 0.0f) {
      content.min[axis] -= excess * pivot[axis];
      content.max[axis] += excess * (1.0f - pivot[axis]);
    }
  }
}

// Gives the correction needed after a move by `delta`, or zero while the content still covers the
// view. For a view from 0 to 400 and content from 0 to 1000, a delta of 30 opens a gap at the low
// end and the answer is -30.
Vec2 ScrollRect::CalculateOffset(const Bounds& view, const Bounds& content, Vec2 delta) const {
  Vec2 offset(0.0f, 0.0f);
  if (movementType_ == MovementType::Unrestricted) return offset;
  if (horizontal_) {
    float min = content.min.x + delta.x;
    float max = content.max.x + delta.x;
    if (min > view.min.x) {
      offset.x = view.min.x - min;
    } else if (max < view.max.x) {
      offset.x = view.max.x - max;
    }
  }
  if (vertical_) {
    float min = content.min.y + delta.y;
    float max = content.max.y + delta.y;
    if (max < view.max.y) {
      offset.y = view.max.y - max;
    } else if (min > view.min.y) {
      offset.y = view.min.y - min;
    }
  }
  return offset;
}

// An axis that is switched off keeps its present value, and a position that is not finite is
// dropped whole.
void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
  RectTransform* content = content_.Get();
  if (content == nullptr) return;
  const Vec2 current = content->GetAnchoredPosition();
  if (!horizontal_) position.x = current.x;
  if (!vertical_) position.y = current.y;
  if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
  if (position != current) content->SetAnchoredPosition(position);
}

// Stops a running glide before any drag has begun.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*eventData*/) { velocity_ = Vec2(0.0f, 0.0f); }

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  RectTransform* content = content_.Get();
  RectTransform* view = ViewRect();
  if (content == nullptr || view == nullptr) return;
  Vec2 local;
  // If the pointer cannot be mapped into the view, no drag starts and the following OnDrag calls
  // do nothing.
  if (!RectLayout::ScreenPointToLocalPointInRectangle(view, eventData.position, local)) return;
  pointerStartLocal_ = local;
  contentStartPosition_ = content->GetAnchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  RectTransform* content = content_.Get();
  RectTransform* view = ViewRect();
  if (!dragging_ || content == nullptr || view == nullptr) return;
  Vec2 local;
  if (!RectLayout::ScreenPointToLocalPointInRectangle(view, eventData.position, local)) return;
  Bounds viewBounds;
  Bounds contentBounds;
  UpdateBounds(viewBounds, contentBounds);
  // Measured from the start of the drag instead of the last event, so errors do not add up and a
  // finger that returns brings the content back with it.
  Vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
  // Past the edge the content follows the finger less and less (Elastic) or not at all (Clamped).
  Vec2 offset = CalculateOffset(viewBounds, contentBounds, position - content->GetAnchoredPosition());
  position += offset;
  // The offset has just put the content on the edge; Elastic gives part of the pull back. Dragged
  // 100 past the edge of a 400 view, the offset is -100 and RubberDelta returns about -48, so the
  // content stays about 48 outside.
  if (movementType_ == MovementType::Elastic) {
    if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, viewBounds.Size().x);
    if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, viewBounds.Size().y);
  }
  SetContentAnchoredPosition(position);
}

// The velocity is kept, since LateUpdate uses it for the glide.
void ScrollRect::OnEndDrag(PointerEventData& /*eventData*/) { dragging_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = Vec2(0.0f, 0.0f);
}

void ScrollRect::LateUpdate() {
  RectTransform* content = content_.Get();
  if (content == nullptr || ViewRect() == nullptr) return;
  Bounds view;
  Bounds bounds;
  UpdateBounds(view, bounds);
  // Unscaled time lets scrolling go on while the game's time scale is zero.
  const float dt = Time::UnscaledDeltaTime();
  // A frame without time is skipped, as the speed measurement below divides by dt.
  if (dt > 0.0f) {
    Vec2 offset = CalculateOffset(view, bounds, Vec2(0.0f, 0.0f));
    if (!dragging_ && (offset != Vec2(0.0f, 0.0f) || velocity_ != Vec2(0.0f, 0.0f))) {
      const Vec2 current = content->GetAnchoredPosition();
      Vec2 position = current;
      for (int axis = 0; axis < 2; ++axis) {
        // An axis outside its limits springs back, while the other may still glide; each is
        // decided separately.
        if (movementType_ == MovementType::Elastic && offset[axis] != 0.0f) {
          float speed = velocity_[axis];
          position[axis] = SmoothDamp(current[axis], current[axis] + offset[axis], speed, elasticity_, dt);
          if (std::fabs(speed) < 1.0f) speed = 0.0f;
          velocity_[axis] = speed;
        } else if (inertia_) {
          // Raising the rate to the power of dt makes the slowdown independent of the frame rate:
          // with a rate of 0.25, one second leaves a quarter of the speed, and so do two steps of
          // half a second.
          velocity_[axis] *= std::pow(decelerationRate_, dt);
          if (std::fabs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
          position[axis] += velocity_[axis] * dt;
        } else {
          velocity_[axis] = 0.0f;
        }
      }
      if (movementType_ == MovementType::Clamped) position += CalculateOffset(view, bounds, position - current);
      SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_ && havePrevious_) {
      Vec2 measured = (content->GetAnchoredPosition() - prevPosition_) / dt;
      // Blending smooths uneven pointer movement. A frame of 0.02 s moves the velocity a fifth of
      // the way to the measured one, and frames of 0.1 s or more take it over completely.
      velocity_ += (measured - velocity_) * std::min(1.0f, dt * 10.0f);
    }
  }
  // The content may have moved above, so the earlier bounds are out of date.
  UpdateBounds(view, bounds);
  const Vec2 position = content->GetAnchoredPosition();
  if (!havePrevious_ || view != prevView_ || bounds != prevContent_ || position != prevPosition_) {
    // The state is stored before the listeners run, so a listener that moves the content causes
    // another notification next frame. The first pass always notifies.
    havePrevious_ = true;
    prevView_ = view;
    prevContent_ = bounds;
    prevPosition_ = position;
    onValueChanged_.Invoke(GetNormalizedPosition());
  }
}

float ScrollRect::NormalizedOnAxis(int axis) const {
  Bounds view;
  Bounds content;
  UpdateBounds(view, content);
  float hidden = content.Size()[axis] - view.Size()[axis];
  // With nothing hidden the division would be by almost zero, so the answer is one of the two
  // ends.
  if (hidden <= 1e-4f) return view.min[axis] > content.min[axis] ? 1.0f : 0.0f;
  // 0 means the low edges meet and 1 the high edges. With 1000 of content in a 400 view, 600 is
  // hidden; a content edge 150 below the view's gives 0.25.
  return (view.min[axis] - content.min[axis]) / hidden;
}

float ScrollRect::GetHorizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
float ScrollRect::GetVerticalNormalizedPosition() const { return NormalizedOnAxis(1); }
Vec2 ScrollRect::GetNormalizedPosition() const { return {NormalizedOnAxis(0), NormalizedOnAxis(1)}; }

void ScrollRect::SetNormalizedPosition(const Vec2& position) {
  SetNormalized(position.x, 0);
  SetNormalized(position.y, 1);
}

void ScrollRect::SetNormalized(float value, int axis) {
  RectTransform* content = content_.Get();
  if (content == nullptr) return;
  if (!std::isfinite(value)) {
    Debug::LogWarning("ScrollRect: a normalised position that is not a number is ignored.");
    return;
  }
  Bounds view;
  Bounds bounds;
  UpdateBounds(view, bounds);
  float hidden = bounds.Size()[axis] - view.Size()[axis];
  // The inverse of NormalizedOnAxis. Values outside 0 to 1 are accepted and put the content past
  // its edge, from where LateUpdate brings it back unless the movement is unrestricted.
  float contentMin = view.min[axis] - value * hidden;
  Vec2 anchored = content->GetAnchoredPosition();
  float wanted = anchored[axis] + contentMin - bounds.min[axis];
  if (std::fabs(anchored[axis] - wanted) > 0.01f) {
    anchored[axis] = wanted;
    // Set directly, not through SetContentAnchoredPosition, so code can also move an axis that is
    // closed to dragging. Clearing this axis's velocity keeps an old glide from carrying the
    // content away again.
    content->SetAnchoredPosition(anchored);
    velocity_[axis] = 0.0f;
  }
}

}  // namespace engine
