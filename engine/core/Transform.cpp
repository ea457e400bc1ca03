/*
 * Keeps the hierarchy and turns local poses into world ones on demand. A setter writes local
 * fields and calls MarkChanged, which stamps the transform from a global counter; the matrix
 * getters compare the largest stamp up to the root with the one their cache was built at, and
 * rebuild when they differ. World setters convert through the parent and store local values.
 * Changes also leave marks on the rectangles above for the UI layout. Code that writes pose fields
 * must call MarkChanged afterwards, or cached matrices go stale.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"

namespace engine {

void Transform::MarkLayoutChanged() {
  if (isRect_) layoutMarks_ |= kLayoutChanged;
  if (parent_ != nullptr) parent_->MarkLayoutChangedBelow();
}

void Transform::MarkLayoutChangedBelow() {
  for (Transform* t = this; t != nullptr; t = t->parent_) {
    if (!t->isRect_) continue;
    // A rectangle driven by its children needs the stronger mark, since its own layout depends on
    // them. One that so far holds only "changed below" is therefore raised to "changed" and the
    // walk goes on upwards.
    const std::uint8_t need = (t->layoutMarks_ & kLayoutDrives) != 0 ? kLayoutChanged : kLayoutChangedBelow;
    // Whatever lies above a marked rectangle is marked already.
    if ((t->layoutMarks_ & (need | kLayoutChanged)) != 0) return;
    t->layoutMarks_ |= need;
  }
}

std::uint64_t Transform::lastChangeStamp_ = 0;

void Transform::MarkChanged() {
  changeStamp_ = ++lastChangeStamp_;
  // Subtrees without rectangles are skipped, so moving an ordinary object costs no walk over its
  // children.
  if (isRect_ || rectBelow_) MarkLayoutSubtreeChanged();
}

void Transform::MarkLayoutSubtreeChanged() {
  if (isRect_) MarkLayoutChanged();
  for (Transform* child : children_) {
    if (child->isRect_ || child->rectBelow_) child->MarkLayoutSubtreeChanged();
  }
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  MarkChanged();
}

void Transform::SetLocalRotation(const Quat& q) {
  // Kept at unit length because the matrix conversion expects it and repeated products would drift
  // away from it.
  localRotation_ = glm::normalize(q);
  MarkChanged();
}

void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  MarkChanged();
}

void Transform::SetLocalPositionAndRotation(const Vec3& p, const Quat& q) {
  localPosition_ = p;
  localRotation_ = glm::normalize(q);
  MarkChanged();
}

namespace {

Mat4 LocalMatrix(const Vec3& p, const Quat& r, const Vec3& s) {
  // Applies scale first, then rotation, then translation: with scale 2, no rotation and position
  // (1,0,0), the point (1,0,0) lands on (3,0,0).
  return glm::translate(Mat4(1.0f), p) * glm::mat4_cast(r) * glm::scale(Mat4(1.0f), s);
}

}  // namespace

Vec3 Transform::WorldPositionBelow(const Mat4& parentWorld, const Vec3& p, const Quat& r, const Vec3& s) {
  // Builds the same full product as LocalToWorldMatrix; a shorter formula could round differently
  // and break the exact match with GetPosition.
  return Vec3((parentWorld * LocalMatrix(p, r, s))[3]);
}

const Mat4& Transform::LocalToWorldMatrix() const {
  const std::uint64_t changes = ChangeCount();
  if (changes != worldChangeCount_) {
    const Mat4 local = LocalMatrix(localPosition_, localRotation_, localScale_);
    // The recursion refreshes stale ancestors first. The returned reference points at this cache,
    // so a later rebuild changes what the caller sees.
    world_ = parent_ ? parent_->LocalToWorldMatrix() * local : local;
    worldChangeCount_ = changes;
  }
  return world_;
}

const Mat4& Transform::WorldToLocalMatrix() const {
  // Must come before the comparison, because this call is what brings worldChangeCount_ up to
  // date.
  const Mat4& world = LocalToWorldMatrix();
  if (worldInverseChangeCount_ != worldChangeCount_) {
    worldInverse_ = glm::inverse(world);
    worldInverseChangeCount_ = worldChangeCount_;
  }
  return worldInverse_;
}

Vec3 Transform::GetPosition() const { return Vec3(LocalToWorldMatrix()[3]); }

void Transform::SetPosition(const Vec3& p) {
  localPosition_ = parent_ ? Vec3(parent_->WorldToLocalMatrix() * Vec4(p, 1.0f)) : p;
  MarkChanged();
}

Quat Transform::GetRotation() const {
  Quat q = localRotation_;
  // Ancestors multiply from the left, and only rotations take part, so scale cannot distort the
  // result.
  for (const Transform* t = parent_; t != nullptr; t = t->parent_) q = t->localRotation_ * q;
  return q;
}

void Transform::SetRotation(const Quat& q) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->GetRotation()) * q : q);
  MarkChanged();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  if (parent_) {
    localPosition_ = Vec3(parent_->WorldToLocalMatrix() * Vec4(p, 1.0f));
    localRotation_ = glm::normalize(glm::inverse(parent_->GetRotation()) * q);
  } else {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
  }
  MarkChanged();
}

Vec3 Transform::GetLossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* t = parent_; t != nullptr; t = t->parent_) s *= t->localScale_;
  return s;
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(LocalToWorldMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(WorldToLocalMatrix() * Vec4(p, 1.0f)); }
// Directions are only rotated and keep their length, whereas TransformPoint also applies scale and
// translation.
Vec3 Transform::TransformDirection(const Vec3& d) const { return GetRotation() * d; }
Vec3 Transform::InverseTransformDirection(const Vec3& d) const { return glm::inverse(GetRotation()) * d; }

void Transform::Translate(const Vec3& delta, bool worldSpace) {
  if (worldSpace) {
    SetPosition(GetPosition() + delta);
  } else {
    SetPosition(GetPosition() + TransformDirection(delta));
  }
}

void Transform::Rotate(const Vec3& eulerDegrees, bool worldSpace) {
  Quat r = EulerToQuat(eulerDegrees);
  if (worldSpace) {
    // Multiplying from the left turns about world axes; the local case multiplies from the right
    // and needs no parent rotation.
    SetRotation(r * GetRotation());
  } else {
    SetLocalRotation(localRotation_ * r);
  }
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  Quat r = AngleAxis(degrees, axis);
  Vec3 pos = point + r * (GetPosition() - point);
  SetPositionAndRotation(pos, r * GetRotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
  Vec3 dir = target - GetPosition();
  // A target at this position gives no direction to face, so the rotation stays as it is.
  if (glm::length(dir) < 1e-8f) return;
  SetRotation(LookRotation(dir, up));
}

void Transform::RemoveChild(Transform* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) children_.erase(it);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent == this || (parent != nullptr && parent->IsChildOf(this))) return;  // no cycles
  Vec3 worldPos;
  Quat worldRot;
  Vec3 worldScale;
  if (worldPositionStays) {
    // The world pose has to be read while the old parent is still linked; afterwards it would be
    // computed under the new one.
    worldPos = GetPosition();
    worldRot = GetRotation();
    worldScale = GetLossyScale();
  }
  if (parent_) {
    parent_->MarkLayoutChangedBelow();
    parent_->RemoveChild(this);
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    if (isRect_ || rectBelow_) {
      // Stops at the first ancestor already flagged, because those above it were flagged at the
      // same time or earlier.
      for (Transform* t = parent_; t != nullptr && !t->rectBelow_; t = t->parent_) t->rectBelow_ = true;
    }
  }
  if (worldPositionStays) {
    if (parent_) {
      localPosition_ = Vec3(parent_->WorldToLocalMatrix() * Vec4(worldPos, 1.0f));
      localRotation_ = glm::normalize(glm::inverse(parent_->GetRotation()) * worldRot);
      Vec3 ps = parent_->GetLossyScale();
      // Divides out the new parent's scale per axis: world scale 6 under parent scale 2 becomes 3.
      // An axis where the parent has scale 0 gets 0 instead of a division by zero.
      localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                         ps.z != 0 ? worldScale.z / ps.z : 0);
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  MarkChanged();
  // Comes last, so the game object is told once links, pose and stamp are all in place.
  if (GameObject* go = GetGameObject()) go->OnParentChanged();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size())) {
    throw std::out_of_range("Transform child index out of range");
  }
  return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& list = parent_->children_;
  list.erase(std::find(list.begin(), list.end(), this));
  // Clamped after the removal, so the index means the final place: moving A to 2 in A, B, C leaves
  // B, C, and inserting at 2 gives B, C, A. SetAsLastSibling relies on the clamp, as it passes the
  // full count.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
  parent_->MarkLayoutChangedBelow();
  MarkChanged();
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Transform* Transform::GetRoot() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    // A transform counts as a child of itself, which SetParent's cycle check also covers; a null
    // ancestor gives false.
    if (t == ancestor) return true;
  }
  return false;
}

// Takes the first live child with a matching name at each level and does not go back: "A/B" fails
// if the first A has no B, even when a second A has one. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->children_) {
      if (!child->IsDestroyed() && child->GetGameObject() && !child->GetGameObject()->IsDestroyed() &&
          child->GetGameObject()->GetName() == part) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(current);
}

void Transform::DetachChildren() {
  // SetParent removes entries from children_, so the loop runs over a copy.
  auto copy = children_;
  for (Transform* child : copy) child->SetParent(nullptr, true);
}

void RectTransform::Set(const Vec2& anchorMin, const Vec2& anchorMax, const Vec2& pivot, const Vec2& anchoredPosition,
                        const Vec2& sizeDelta) {
  anchorMin_ = anchorMin;
  anchorMax_ = anchorMax;
  pivot_ = pivot;
  anchoredPosition_ = anchoredPosition;
  sizeDelta_ = sizeDelta;
  // One call after the five writes bumps the layout version once instead of five times.
  MarkLayoutDirty();
}

}  // namespace engine
