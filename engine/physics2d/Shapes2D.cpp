// The shapes of the 2D colliders.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CapsuleCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"

namespace engine {
namespace {

// The floor that Extent puts under each size, and also the straight length at or below which a
// capsule is built as one circle.
constexpr float kMinExtent = 0.001f;

// Whether the points, in order either way round, make a convex polygon of some area that Box2D
// keeps as given (no point within its weld distance of another).
bool IsSolidConvex(const b2Vec2* vs, int count) {
  float area = 0.0f;
  int sign = 0;
  for (int i = 0; i < count; ++i) {
    const b2Vec2 a = vs[i];
    const b2Vec2 b = vs[(i + 1) % count];
    const b2Vec2 c = vs[(i + 2) % count];
    // Both sides are squared, so neighbours closer than twice b2_linearSlop fail.
    if (b2DistanceSquared(a, b) < 4.0f * b2_linearSlop * b2_linearSlop) return false;
    const float turn = b2Cross(b - a, c - b);
    // A corner that hardly turns sets no sign, so a point in the middle of a straight edge is
    // accepted. The other corners must all turn the same way.
    if (std::fabs(turn) > 1e-9f) {
      const int s = turn > 0 ? 1 : -1;
      if (sign != 0 && s != sign) return false;
      sign = s;
    }
    // Summed over the edges this is twice the signed area: the unit square centred on the origin
    // adds 0.5 four times, and half of 2 is 1.
    area += b2Cross(a, b);
  }
  // No sign at all means that the points lie on one line.
  return sign != 0 && std::fabs(area) * 0.5f > b2_linearSlop * b2_linearSlop;
}

// Makes any float a usable size: -2 gives 2, while 0, NaN and infinity give kMinExtent.
float Extent(float v) { return std::isfinite(v) ? std::max(kMinExtent, std::fabs(v)) : kMinExtent; }

}  // namespace

void BoxCollider2D::SetSize(const Vec2& size) {
  size_ = {Extent(size.x), Extent(size.y)};
  ShapeChanged();
}

void BoxCollider2D::CreateFixtures(b2Body& body, const b2Transform& local, const Vec2& scale, b2FixtureDef& def) {
  b2PolygonShape shape;
  // SetAsBox takes half extents. The floor is applied again because the scale can shrink a valid
  // size: 0.01 at scale 0.01 is 0.0001, which is raised to 0.001.
  shape.SetAsBox(Extent(size_.x * scale.x) * 0.5f, Extent(size_.y * scale.y) * 0.5f, local.p, local.q.GetAngle());
  // The definition only points at this local shape, so the fixture must be added before the method
  // returns.
  def.shape = &shape;
  AddFixture(body, def);
}

void CircleCollider2D::SetRadius(float radius) {
  radius_ = Extent(radius);
  ShapeChanged();
}

void CircleCollider2D::CreateFixtures(b2Body& body, const b2Transform& local, const Vec2& scale, b2FixtureDef& def) {
  b2CircleShape shape;
  shape.m_p = local.p;
  // A circle cannot stretch into an ellipse, so the larger scale wins: radius 0.5 at scale (2, 3)
  // gives 1.5.
  shape.m_radius = Extent(radius_ * std::max(scale.x, scale.y));
  def.shape = &shape;
  AddFixture(body, def);
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
  // The count must be checked before the copy below, because vs has a fixed size.
  if (points.size() < 3 || points.size() > static_cast<std::size_t>(b2_maxPolygonVertices)) {
    Debug::LogError("Physics2D: a polygon collider takes 3 to 8 points; the old points stay.");
    return;
  }
  for (const Vec2& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      Debug::LogError("Physics2D: a polygon point must be finite; the old points stay.");
      return;
    }
  }
  b2Vec2 vs[b2_maxPolygonVertices];
  for (std::size_t i = 0; i < points.size(); ++i) vs[i] = {points[i].x, points[i].y};
  if (!IsSolidConvex(vs, static_cast<int>(points.size()))) {
    Debug::LogError("Physics2D: the polygon's points make no convex shape of some area; the old points stay.");
    return;
  }
  // Reached only when every check has passed, so a refusal neither changes the points nor reports
  // a change.
  points_ = std::move(points);
  ShapeChanged();
}

void PolygonCollider2D::CreateFixtures(b2Body& body, const b2Transform& local, const Vec2& scale, b2FixtureDef& def) {
  b2Vec2 vs[b2_maxPolygonVertices];
  for (std::size_t i = 0; i < points_.size(); ++i) {
    // The scale is applied along the collider's own axes, before the turn and shift into the
    // body's frame.
    vs[i] = b2Mul(local, b2Vec2(points_[i].x * scale.x, points_[i].y * scale.y));
  }
  // Points that passed SetPoints can still fail here: a scale of 0 on x makes two corners of the
  // default square coincide. The collider then adds no fixture, but points_ is kept.
  if (!IsSolidConvex(vs, static_cast<int>(points_.size()))) {
    Debug::LogError("Physics2D: the polygon collider of \"" + GetGameObject()->GetName() +
                    "\" is too small at its scale; it is left out.");
    return;
  }
  b2PolygonShape shape;
  shape.Set(vs, static_cast<int>(points_.size()));
  def.shape = &shape;
  AddFixture(body, def);
}

void CapsuleCollider2D::SetSize(const Vec2& size) {
  size_ = {Extent(size.x), Extent(size.y)};
  ShapeChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
  direction_ = direction;
  ShapeChanged();
}

// Joins a box and two end circles. A vertical size of (1, 3) at scale 1 gives radius 0.5 and
// straight length 2, so a box 1 wide and 2 high with circles centred 1 above and below the middle.
void CapsuleCollider2D::CreateFixtures(b2Body& body, const b2Transform& local, const Vec2& scale, b2FixtureDef& def) {
  const Vec2 size{Extent(size_.x * scale.x), Extent(size_.y * scale.y)};
  const bool vertical = direction_ == CapsuleDirection2D::Vertical;
  const float width = vertical ? size.x : size.y;
  const float length = vertical ? size.y : size.x;
  const float radius = width * 0.5f;
  // A length shorter than the width would go negative; held at 0, it leaves a circle as wide as
  // the capsule.
  const float straight = std::max(0.0f, length - width);
  // The axis of the capsule in the body's frame.
  const b2Vec2 axis = b2Mul(local.q, vertical ? b2Vec2(0.0f, 1.0f) : b2Vec2(1.0f, 0.0f));
  if (straight > kMinExtent) {
    const Vec2 half = vertical ? Vec2{radius, straight * 0.5f} : Vec2{straight * 0.5f, radius};
    b2PolygonShape box;
    box.SetAsBox(half.x, half.y, local.p, local.q.GetAngle());
    def.shape = &box;
    AddFixture(body, def);
  }
  for (float end : {-0.5f, 0.5f}) {
    b2CircleShape circle;
    circle.m_p = local.p + (end * straight) * axis;
    circle.m_radius = radius;
    def.shape = &circle;
    AddFixture(body, def);
    // With almost no straight part the second circle would lie on top of the first, so one is
    // enough.
    if (straight <= kMinExtent) break;
  }
}

}  // namespace engine
