/*
 * Turns a mesh into a Bullet convex hull. CreateShape scales the vertices, merges those that
 * coincide, and builds a hull from the rest, replacing it with a reduced one when it has too many
 * points. It returns null when no usable shape is left, and SetMesh calls ShapeChanged after
 * storing the mesh.
 */
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {

namespace {
// Hulls with more points than this are reduced; narrow-phase cost grows with the point count.
constexpr int kMaxHullPoints = 64;
constexpr float kHullMargin = 0.02f;
// Points closer than this are one point.
constexpr float kWeldDistance = 1e-5f;
}  // namespace

void MeshCollider::SetMesh(std::shared_ptr<const Mesh> mesh) {
  mesh_ = std::move(mesh);
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vec3& scale) const {
  std::shared_ptr<const Mesh> mesh = mesh_;
  if (!mesh) {
    if (const MeshFilter* filter = GetComponent<MeshFilter>()) mesh = filter->GetMesh();
  }
  if (!mesh || mesh->vertices.size() < 4) return nullptr;

  // Meshes repeat positions along seams and at tips; the hull wants each point once (repeated
  // points upset Bullet's penetration tests).
  std::vector<std::array<long long, 3>> keys;
  keys.reserve(mesh->vertices.size());
  for (const Vec3& v : mesh->vertices) {
    // Counts in weld distances, so rounding merges near points: 0.500001 and 0.500002 both become
    // 50000.
    const Vec3 p = v * scale / kWeldDistance;
    // Rounding to long long is defined only for values in its range, so infinite, NaN and huge
    // coordinates are left out.
    const bool usable = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::fabs(p.x) < 1e15f &&
                        std::fabs(p.y) < 1e15f && std::fabs(p.z) < 1e15f;
    if (!usable) continue;
    keys.push_back({std::llround(p.x), std::llround(p.y), std::llround(p.z)});
  }
  // Sorting brings equal keys together, which std::unique needs.
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  std::vector<Vec3> points;
  points.reserve(keys.size());
  for (const auto& k : keys) {
    points.emplace_back(static_cast<float>(k[0]) * kWeldDistance, static_cast<float>(k[1]) * kWeldDistance,
                        static_cast<float>(k[2]) * kWeldDistance);
  }
  // Checked again after merging: a mesh scaled to zero on every axis has one point left.
  if (points.size() < 4) return nullptr;
  auto hull = std::make_unique<btConvexHullShape>();
  // Passing false puts off the bounds, which are worked out once after the last point.
  for (const Vec3& p : points) hull->addPoint(detail::ToBt(p), false);
  hull->recalcLocalAabb();
  hull->setMargin(kHullMargin);
  if (hull->getNumPoints() > kMaxHullPoints) {
    btShapeHull reduced(hull.get());
    // If the reduction fails or leaves too few points, the full hull is used.
    if (reduced.buildHull(kHullMargin) && reduced.numVertices() >= 4) {
      auto small = std::make_unique<btConvexHullShape>();
      for (int i = 0; i < reduced.numVertices(); ++i) small->addPoint(reduced.getVertexPointer()[i], false);
      small->recalcLocalAabb();
      small->setMargin(kHullMargin);
      return small;
    }
  }
  return hull;
}

}  // namespace engine
