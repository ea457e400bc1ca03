#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/MathUtil.h"

namespace engine {

// The solids that models and colliders are assembled from.
enum class PrimitiveType { Box, Sphere, Cylinder, Capsule, Cone };

// What a mesh built by PrimitiveMesh was made from, so a renderer can draw every such mesh as one
// shared solid scaled to size. Sizes are full lengths, as PrimitiveMesh takes them.
struct PrimitiveSource {
  PrimitiveType type = PrimitiveType::Box;
  Vec3 size{1.0f, 1.0f, 1.0f};
  int segments = 0;
  int rings = 0;
};

// Triangle geometry in the local space of its object: one normal per vertex, three indices per
// triangle. Triangles wind counter-clockwise seen from the side their normal points to (the face
// normal cross(b - a, c - a) points outwards). Shared between renderers and colliders as
// std::shared_ptr<const Mesh>, so it never changes once built.
struct Mesh {
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<std::uint32_t> indices;
  // Set by PrimitiveMesh; empty for any other geometry.
  std::optional<PrimitiveSource> primitive;

  std::size_t TriangleCount() const { return indices.size() / 3; }
  // The smallest and largest corner of the box around every vertex; zero for an empty mesh.
  Vec3 BoundsMin() const;
  Vec3 BoundsMax() const;
  // True when there is one normal per vertex, whole triangles and every index names a vertex.
  bool IsValid() const;
};

}  // namespace engine
