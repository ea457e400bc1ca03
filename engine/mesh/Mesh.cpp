/*
 * Computes the bounds by scanning the vertices on each call, and checks that the arrays fit
 * together.
 */
#include "engine/mesh/Mesh.h"

#include <glm/common.hpp>

namespace engine {

Vec3 Mesh::BoundsMin() const {
  if (vertices.empty()) return Vec3(0);
  // Starting from a real vertex, not zero, keeps the origin out of the box.
  Vec3 m = vertices.front();
  for (const Vec3& v : vertices) m = glm::min(m, v);
  return m;
}

Vec3 Mesh::BoundsMax() const {
  if (vertices.empty()) return Vec3(0);
  Vec3 m = vertices.front();
  for (const Vec3& v : vertices) m = glm::max(m, v);
  return m;
}

bool Mesh::IsValid() const {
  if (normals.size() != vertices.size() || indices.size() % 3 != 0) return false;
  for (std::uint32_t i : indices) {
    if (i >= vertices.size()) return false;
  }
  return true;
}

}  // namespace engine
