#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

// A scroll view: dragging moves the content rectangle inside the viewport (its own rectangle when
// no viewport is set), on the enabled axes. Released, the content keeps its velocity and slows
// down by the deceleration rate (the fraction of speed left after one second); moved past its
// edge it springs back within about `elasticity` seconds (Elastic), stops at the edge (Clamped)
// or goes anywhere (Unrestricted). Positions and velocities are in the content's anchored units;
// it runs in unscaled time, so it scrolls while the game is paused. onValueChanged reports the
// normalised position (0 left/bottom, 1 right/top) whenever the content moved or changed size.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  RectTransform* GetContent() const { return content_.Get(); }
  void SetContent(RectTransform* content) { content_ = Ref<RectTransform>(content); }
  RectTransform* GetViewport() const { return viewport_.Get(); }
  void SetViewport(RectTransform* viewport) { viewport_ = Ref<RectTransform>(viewport); }
  bool GetHorizontal() const { return horizontal_; }
  void SetHorizontal(bool on) { horizontal_ = on; }
  bool GetVertical() const { return vertical_; }
  void SetVertical(bool on) { vertical_ = on; }
  MovementType GetMovementType() const { return movementType_; }
  void SetMovementType(MovementType type) { movementType_ = type; }
  float GetElasticity() const { return elasticity_; }
  void SetElasticity(float seconds) { elasticity_ = seconds > 0.0f ? seconds : 0.0f; }
  bool GetInertia() const { return inertia_; }
  void SetInertia(bool on) { inertia_ = on; }
  float GetDecelerationRate() const { return decelerationRate_; }
  // Clamped to 0..1.
  void SetDecelerationRate(float rate);

  const Vec2& GetVelocity() const { return velocity_; }
  void SetVelocity(const Vec2& velocity) { velocity_ = velocity; }
  // Stops the content where it is.
  void StopMovement() { velocity_ = Vec2(0.0f, 0.0f); }
  bool IsDragging() const { return dragging_; }

  Vec2 GetNormalizedPosition() const;
  void SetNormalizedPosition(const Vec2& position);
  float GetHorizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value) { SetNormalized(value, 0); }
  float GetVerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value) { SetNormalized(value, 1); }

  Event<Vec2>& OnValueChanged() { return onValueChanged_; }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Bounds {
    Vec2 min{0.0f, 0.0f};
    Vec2 max{0.0f, 0.0f};
    Vec2 Size() const { return max - min; }
    bool operator==(const Bounds&) const = default;
  };
  RectTransform* ViewRect() const;
  // The content and view rectangles in the view's local space; content smaller than the view is
  // widened to it around the content's pivot.
  void UpdateBounds(Bounds& view, Bounds& content) const;
  // How far the content must move (after `delta`) to lie inside the view again.
  Vec2 CalculateOffset(const Bounds& view, const Bounds& content, Vec2 delta) const;
  float NormalizedOnAxis(int axis) const;
  void SetNormalized(float value, int axis);
  void SetContentAnchoredPosition(Vec2 position);

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movementType_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;

  Vec2 velocity_{0.0f, 0.0f};
  bool dragging_ = false;
  Vec2 pointerStartLocal_{0.0f, 0.0f};
  Vec2 contentStartPosition_{0.0f, 0.0f};
  bool havePrevious_ = false;
  Vec2 prevPosition_{0.0f, 0.0f};
  Bounds prevView_;
  Bounds prevContent_;
  Event<Vec2> onValueChanged_;
};

}  // namespace engine
