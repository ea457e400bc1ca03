#pragma once
#include <optional>
#include <string_view>

#include "engine/mesh/Mesh.h"

namespace engine {

// "box", "sphere", "cylinder", "capsule" or "cone" (exact, lower case); nothing for other names.
std::optional<PrimitiveType> ParsePrimitiveType(std::string_view name);

// Builds the meshes of the primitive solids, centred on the origin. Sizes are full lengths;
// round solids stand along local Y. Negative sizes count as their magnitude, and fewer than three
// segments as three. Every mesh built here names its source (Mesh::primitive).
class PrimitiveMesh {
 public:
  static constexpr int kDefaultSegments = 24;

  // A box with the given extents along X, Y and Z (hard edges: four vertices per face).
  static Mesh Box(const Vec3& size);
  // A sphere of the given diameter; `rings` bands from pole to pole.
  static Mesh Sphere(float diameter, int segments = kDefaultSegments, int rings = kDefaultSegments / 2);
  // A cylinder with flat caps.
  static Mesh Cylinder(float diameter, float height, int segments = kDefaultSegments);
  // A capsule whose total height includes both caps; a height below the diameter is the diameter.
  static Mesh Capsule(float diameter, float height, int segments = kDefaultSegments, int rings = kDefaultSegments / 2);
  // A cone with its base at -height/2 and its tip at +height/2.
  static Mesh Cone(float diameter, float height, int segments = kDefaultSegments);

  // One primitive from a size vector: a box takes all three extents; the round solids take their
  // diameter from X and (except the sphere) their height from Y.
  static Mesh Create(PrimitiveType type, const Vec3& size, int segments = kDefaultSegments);
};

}  // namespace engine
