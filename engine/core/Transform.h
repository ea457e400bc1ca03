#pragma once
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Prefetch.h"

namespace engine {

// Position, rotation and scale of a game object relative to its parent, and the hierarchy itself.
class Transform : public Component {
 public:
  Transform() = default;

  // Local pose.
  const Vec3& GetLocalPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p);
  const Quat& GetLocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q);
  const Vec3& GetLocalScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s);
  Vec3 GetLocalEulerAngles() const { return QuatToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }
  void SetLocalPositionAndRotation(const Vec3& p, const Quat& q);

  // World pose.
  Vec3 GetPosition() const;
  void SetPosition(const Vec3& p);
  Quat GetRotation() const;
  void SetRotation(const Quat& q);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 GetEulerAngles() const { return QuatToEuler(GetRotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
  // World scale, ignoring any skew from rotated, non-uniformly scaled parents.
  Vec3 GetLossyScale() const;

  const Mat4& LocalToWorldMatrix() const;
  // The world position a transform with the local pose (p, r, s) has below a parent whose
  // LocalToWorldMatrix is `parentWorld`: the same figures GetPosition gives, bit for bit.
  static Vec3 WorldPositionBelow(const Mat4& parentWorld, const Vec3& p, const Quat& r, const Vec3& s);
  // The inverse of LocalToWorldMatrix, kept until this transform or an ancestor changes (a body
  // below a standing parent turns its pose into the parent's frame at every step).
  const Mat4& WorldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const;
  Vec3 InverseTransformDirection(const Vec3& d) const;
  Vec3 Forward() const { return GetRotation() * kVec3Forward; }
  Vec3 Up() const { return GetRotation() * kVec3Up; }
  Vec3 Right() const { return GetRotation() * kVec3Right; }

  void Translate(const Vec3& delta, bool worldSpace = false);
  // Rotates by Euler angles in degrees, about local axes unless `worldSpace`.
  void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void LookAt(const Vec3& target, const Vec3& up = kVec3Up);

  // Hierarchy.
  Transform* GetParent() const { return parent_; }
  // Re-parents; with `worldPositionStays` the world pose is kept, else the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int GetChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  Transform* GetRoot();
  bool IsChildOf(const Transform* ancestor) const;
  // Finds a descendant by a path of child names separated by "/" ("Body/Arm/Hand").
  Transform* Find(std::string_view path) const;
  void DetachChildren();

  // Set whenever this transform or an ancestor changed; cleared by whoever consumes it.
  bool HasChanged() const { return ChangeCount() != clearedChangeCount_; }
  void ClearHasChanged() { clearedChangeCount_ = ChangeCount(); }
  // A number that grows with every change of this transform or of an ancestor (a change, including
  // a new parent, stamps the transform with a number larger than any given before, and this is the
  // largest stamp on the way up). Whoever keeps a copy of the world pose notes the number with it,
  // and only looks again once it differs. A change costs the changed transform alone, whatever
  // hangs below it; reading costs the walk up to the root.
  std::uint64_t ChangeCount() const {
    std::uint64_t stamp = changeStamp_;
    for (const Transform* t = parent_; t != nullptr; t = t->parent_) stamp = std::max(stamp, t->changeStamp_);
    return stamp;
  }
  // The stamp of the latest change of any transform: while it stays the same, no transform changed.
  static std::uint64_t LastChangeStamp() { return lastChangeStamp_; }
  // Asks the memory system for what ChangeCount reads first, ahead of a loop that needs it.
  void PrefetchChangeCount() const { Prefetch(&changeStamp_); }

  // Change marks for the UI layout, kept on rectangles only. A rectangle is marked "changed" when
  // its rect fields, its pose, its place among its siblings, its activity or what it shows changed
  // (its whole subtree is laid out again), and "changed below" when something in its subtree did
  // (only its marked children are looked at). A rectangle whose layout is driven by its children
  // (a layout group or a content size fitter: see SetDrivesLayout) takes "changed" for any change
  // below it. Every mark reaches every rectangle above it, so an unmarked rectangle has nothing
  // marked below it; the layout pass clears the marks of what it lays out.
  static constexpr std::uint8_t kLayoutChanged = 1;
  static constexpr std::uint8_t kLayoutChangedBelow = 2;
  // Marks this transform (when it is a rectangle) changed, and the rectangles above it.
  void MarkLayoutChanged();
  // Marks this transform's subtree as changed below (a child joined, left or moved), and the
  // rectangles above it.
  void MarkLayoutChangedBelow();
  std::uint8_t LayoutMarks() const { return layoutMarks_ & (kLayoutChanged | kLayoutChangedBelow); }
  void ClearLayoutMarks() { layoutMarks_ &= kLayoutDrives; }
  void SetDrivesLayout(bool drives) {
    layoutMarks_ = static_cast<std::uint8_t>(drives ? layoutMarks_ | kLayoutDrives : layoutMarks_ & ~kLayoutDrives);
  }
  bool IsRect() const { return isRect_; }
  // A slot where the UI layout keeps its record of this transform (the UI system owns the record).
  void* LayoutRecord() const { return layoutRecord_; }
  void SetLayoutRecord(void* record) { layoutRecord_ = record; }

 private:
  friend class GameObject;
  friend class Engine;
  void MarkChanged();
  // Gives the rectangles of this subtree the layout marks of a change of their pose.
  void MarkLayoutSubtreeChanged();
  void RemoveChild(Transform* child);

  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  // Next to parent_: ChangeCount reads both, for every body, at every physics step.
  std::uint64_t changeStamp_ = 0;
  std::vector<Transform*> children_;
  mutable Mat4 world_{1.0f};
  // The change number world_ was made at (none yet).
  mutable std::uint64_t worldChangeCount_ = kNoChangeCount;
  mutable Mat4 worldInverse_{1.0f};
  // The change number of the world_ that worldInverse_ inverts (none yet).
  mutable std::uint64_t worldInverseChangeCount_ = kNoChangeCount;
  std::uint64_t clearedChangeCount_ = kNoChangeCount;
  // Whether a rectangle ever hung below this transform: only then does a change walk the subtree
  // (for the layout marks).
  bool rectBelow_ = false;
  static constexpr std::uint64_t kNoChangeCount = ~std::uint64_t{0};
  // The last stamp given to a change, over all transforms.
  static std::uint64_t lastChangeStamp_;

 protected:
  static constexpr std::uint8_t kLayoutDrives = 4;
  std::uint8_t layoutMarks_ = 0;
  bool isRect_ = false;
  void* layoutRecord_ = nullptr;
};

// The rectangle of a user-interface element: anchors in the parent's rect, a pivot, an anchored
// position and a size delta. The UI layout turns these into the local position.
class RectTransform : public Transform {
 public:
  RectTransform() { isRect_ = true; }
  const Vec2& GetAnchorMin() const { return anchorMin_; }
  void SetAnchorMin(const Vec2& v) {
    anchorMin_ = v;
    MarkLayoutDirty();
  }
  const Vec2& GetAnchorMax() const { return anchorMax_; }
  void SetAnchorMax(const Vec2& v) {
    anchorMax_ = v;
    MarkLayoutDirty();
  }
  const Vec2& GetPivot() const { return pivot_; }
  void SetPivot(const Vec2& v) {
    pivot_ = v;
    MarkLayoutDirty();
  }
  const Vec2& GetAnchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(const Vec2& v) {
    anchoredPosition_ = v;
    MarkLayoutDirty();
  }
  const Vec2& GetSizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(const Vec2& v) {
    sizeDelta_ = v;
    MarkLayoutDirty();
  }
  // Sets anchors, pivot, position and size in one call.
  void Set(const Vec2& anchorMin, const Vec2& anchorMax, const Vec2& pivot, const Vec2& anchoredPosition,
           const Vec2& sizeDelta);

  // Bumped on every change of the rect fields; the UI layout reads it.
  unsigned LayoutVersion() const { return layoutVersion_; }

 private:
  void MarkLayoutDirty() {
    ++layoutVersion_;
    MarkLayoutChanged();
  }
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{0, 0};
  Vec2 sizeDelta_{100, 100};
  unsigned layoutVersion_ = 0;
};

}  // namespace engine
