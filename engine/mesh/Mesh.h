#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/MathUtil.h"

namespace engine {

// Triangle geometry in the local space of its object: one normal per vertex, three indices per
// triangle. Triangles wind counter-clockwise seen from the side their normal points to (the face
// normal cross(b - a, c - a) points outwards). Shared between renderers and colliders as
// std::shared_ptr<const Mesh>, so it never changes once built.
struct Mesh {
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<std::uint32_t> indices;

  std::size_t TriangleCount() const { return indices.size() / 3; }
  // The smallest and largest corner of the box around every vertex; zero for an empty mesh.
  Vec3 BoundsMin() const;
  Vec3 BoundsMax() const;
  // True when there is one normal per vertex, whole triangles and every index names a vertex.
  bool IsValid() const;
};

}  // namespace engine
