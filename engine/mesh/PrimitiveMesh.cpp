#include "engine/mesh/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/vec2.hpp>
#include <vector>

namespace engine {

namespace {

// One ring of a surface of revolution about Y: its distance from the axis, its height and the
// normal's component away from the axis and along Y.
struct Ring {
  float radius;
  float y;
  float normalOut;
  float normalY;
};

// Appends a surface of revolution through `rings`, listed from top to bottom. Triangles that
// would collapse at the axis (a pole, a tip, a cap's centre) are left out.
void AddRevolution(Mesh& mesh, const std::vector<Ring>& rings, int segments) {
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  const auto columns = static_cast<std::uint32_t>(segments + 1);
  // The turn of each column, the same for every ring (an item's model is many rings of one count).
  std::vector<glm::vec2> turns;
  turns.reserve(columns);
  for (int j = 0; j <= segments; ++j) {
    const float phi = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
    turns.emplace_back(std::cos(phi), std::sin(phi));
  }
  mesh.vertices.reserve(mesh.vertices.size() + rings.size() * columns);
  mesh.normals.reserve(mesh.normals.size() + rings.size() * columns);
  mesh.indices.reserve(mesh.indices.size() + (rings.empty() ? 0 : rings.size() - 1) * segments * 6);
  for (const Ring& ring : rings) {
    for (const glm::vec2& turn : turns) {
      const float c = turn.x;
      const float s = turn.y;
      mesh.vertices.emplace_back(ring.radius * c, ring.y, ring.radius * s);
      Vec3 n(ring.normalOut * c, ring.normalY, ring.normalOut * s);
      const float len = glm::length(n);
      mesh.normals.push_back(len > 0 ? n / len : kVec3Up);
    }
  }
  for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
    const bool topOnAxis = rings[i].radius <= 0.0f;
    const bool bottomOnAxis = rings[i + 1].radius <= 0.0f;
    if (topOnAxis && bottomOnAxis) continue;
    const auto row = static_cast<std::uint32_t>(i);
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
      const std::uint32_t a = base + row * columns + j;
      const std::uint32_t b = a + columns;
      const std::uint32_t c = b + 1;
      const std::uint32_t d = a + 1;
      if (!bottomOnAxis) {
        mesh.indices.push_back(a);
        mesh.indices.push_back(c);
        mesh.indices.push_back(b);
      }
      if (!topOnAxis) {
        mesh.indices.push_back(a);
        mesh.indices.push_back(d);
        mesh.indices.push_back(c);
      }
    }
  }
}

// Rings of a sphere of radius r split at the equator, the upper half raised by `stretch` and the
// lower half lowered by it (a capsule when stretch > 0).
std::vector<Ring> SphereRings(float r, int rings, float stretch) {
  std::vector<Ring> out;
  const int half = std::max(1, rings / 2);
  for (int k = 0; k <= half; ++k) {
    const float theta = glm::half_pi<float>() * static_cast<float>(k) / static_cast<float>(half);
    out.push_back({r * std::sin(theta), r * std::cos(theta) + stretch, std::sin(theta), std::cos(theta)});
  }
  for (int k = stretch > 0 ? 0 : 1; k <= half; ++k) {
    const float theta =
        glm::half_pi<float>() + glm::half_pi<float>() * static_cast<float>(k) / static_cast<float>(half);
    out.push_back({r * std::sin(theta), r * std::cos(theta) - stretch, std::sin(theta), std::cos(theta)});
  }
  out.front().radius = 0.0f;
  out.back().radius = 0.0f;
  return out;
}

int ClampSegments(int segments) { return std::max(3, segments); }

}  // namespace

std::optional<PrimitiveType> ParsePrimitiveType(std::string_view name) {
  if (name == "box") return PrimitiveType::Box;
  if (name == "sphere") return PrimitiveType::Sphere;
  if (name == "cylinder") return PrimitiveType::Cylinder;
  if (name == "capsule") return PrimitiveType::Capsule;
  if (name == "cone") return PrimitiveType::Cone;
  return std::nullopt;
}

Mesh PrimitiveMesh::Box(const Vec3& size) {
  Mesh mesh;
  mesh.vertices.reserve(24);
  mesh.normals.reserve(24);
  mesh.indices.reserve(36);
  const Vec3 h = glm::abs(size) * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.0f, -1.0f}) {
      Vec3 n(0), u(0), v(0);
      n[axis] = sign;
      // u x v = n keeps the corners below counter-clockwise seen from outside.
      const int ua = (axis + 1) % 3;
      const int va = (axis + 2) % 3;
      u[sign > 0 ? ua : va] = 1.0f;
      v[sign > 0 ? va : ua] = 1.0f;
      const Vec3 centre = n * h;
      const Vec3 du = u * h;
      const Vec3 dv = v * h;
      const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
      for (const Vec3& corner : {centre - du - dv, centre + du - dv, centre + du + dv, centre - du + dv}) {
        mesh.vertices.push_back(corner);
        mesh.normals.push_back(n);
      }
      mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
  }
  mesh.primitive = PrimitiveSource{PrimitiveType::Box, glm::abs(size), 0, 0};
  return mesh;
}

Mesh PrimitiveMesh::Sphere(float diameter, int segments, int rings) {
  Mesh mesh;
  AddRevolution(mesh, SphereRings(std::fabs(diameter) * 0.5f, std::max(2, rings), 0.0f), ClampSegments(segments));
  mesh.primitive =
      PrimitiveSource{PrimitiveType::Sphere, Vec3(std::fabs(diameter)), ClampSegments(segments), std::max(2, rings)};
  return mesh;
}

Mesh PrimitiveMesh::Capsule(float diameter, float height, int segments, int rings) {
  const float r = std::fabs(diameter) * 0.5f;
  const float stretch = std::max(0.0f, std::fabs(height) * 0.5f - r);
  Mesh mesh;
  AddRevolution(mesh, SphereRings(r, std::max(2, rings), stretch), ClampSegments(segments));
  mesh.primitive = PrimitiveSource{PrimitiveType::Capsule, Vec3(2 * r, 2 * (r + stretch), 2 * r),
                                   ClampSegments(segments), std::max(2, rings)};
  return mesh;
}

Mesh PrimitiveMesh::Cylinder(float diameter, float height, int segments) {
  const float r = std::fabs(diameter) * 0.5f;
  const float y = std::fabs(height) * 0.5f;
  segments = ClampSegments(segments);
  Mesh mesh;
  AddRevolution(mesh, {{0, y, 0, 1}, {r, y, 0, 1}}, segments);
  AddRevolution(mesh, {{r, y, 1, 0}, {r, -y, 1, 0}}, segments);
  AddRevolution(mesh, {{r, -y, 0, -1}, {0, -y, 0, -1}}, segments);
  mesh.primitive = PrimitiveSource{PrimitiveType::Cylinder, Vec3(2 * r, 2 * y, 2 * r), segments, 0};
  return mesh;
}

Mesh PrimitiveMesh::Cone(float diameter, float height, int segments) {
  const float r = std::fabs(diameter) * 0.5f;
  const float h = std::fabs(height);
  segments = ClampSegments(segments);
  Mesh mesh;
  // The side's normal is perpendicular to the slant from the tip (0, h/2) to the rim (r, -h/2).
  AddRevolution(mesh, {{0, h * 0.5f, h, r}, {r, -h * 0.5f, h, r}}, segments);
  AddRevolution(mesh, {{r, -h * 0.5f, 0, -1}, {0, -h * 0.5f, 0, -1}}, segments);
  mesh.primitive = PrimitiveSource{PrimitiveType::Cone, Vec3(2 * r, h, 2 * r), segments, 0};
  return mesh;
}

Mesh PrimitiveMesh::Create(PrimitiveType type, const Vec3& size, int segments) {
  switch (type) {
    case PrimitiveType::Box: return Box(size);
    case PrimitiveType::Sphere: return Sphere(size.x, segments, segments / 2);
    case PrimitiveType::Cylinder: return Cylinder(size.x, size.y, segments);
    case PrimitiveType::Capsule: return Capsule(size.x, size.y, segments, segments / 2);
    case PrimitiveType::Cone: return Cone(size.x, size.y, segments);
  }
  return Box(size);
}

}  // namespace engine
