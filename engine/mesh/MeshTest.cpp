/*
 * Checks the geometry of the primitive solids, the parsing of their names, the target list of an
 * outline and the link from a renderer to its filter. The solids share one parameterised test: a
 * row gives the requested size and the extent the mesh should end up with, and the test walks the
 * triangles before it compares bounds and source. The component tests build real objects in a
 * headless world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/mesh/Outlinable.h"
#include "engine/mesh/PrimitiveMesh.h"
#include "testing/HeadlessWorld.h"

namespace engine {
namespace {

// `expectedExtent` is kept apart from `size` because negative and too short sizes are adjusted.
// `name` becomes part of the test's name, where googletest accepts letters, digits and
// underscores.
struct PrimitiveCase {
  std::string name;
  PrimitiveType type;
  Vec3 size;
  Vec3 expectedExtent;
};

class PrimitiveMeshTest : public ::testing::TestWithParam<PrimitiveCase> {};

// Every primitive is a closed convex solid around the origin: each triangle faces away from the
// centre, agrees with its vertex normals and has area; the bounds are the requested size.
TEST_P(PrimitiveMeshTest, FacesOutwardsAndFillsItsSize) {
  const PrimitiveCase& c = GetParam();
  // 16 divides by four, so round solids have columns at 0, 90, 180 and 270 degrees and reach their
  // full diameter along both X and Z; 18 would fall short along Z.
  const Mesh mesh = PrimitiveMesh::Create(c.type, c.size, 16);
  // Asserted first, because the loop below indexes the arrays without checks.
  ASSERT_TRUE(mesh.IsValid());
  ASSERT_GT(mesh.TriangleCount(), 0u);
  for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
    const Vec3 a = mesh.vertices[mesh.indices[3 * t]];
    const Vec3 b = mesh.vertices[mesh.indices[3 * t + 1]];
    const Vec3 d = mesh.vertices[mesh.indices[3 * t + 2]];
    const Vec3 face = glm::cross(b - a, d - a);
    // The cross product's length is twice the area. A triangle collapsed at a pole would give zero
    // and make the direction checks below meaningless.
    ASSERT_GT(glm::length(face), 1e-7f) << c.name << " triangle " << t << " has no area";
    // The solids surround the origin, so the vector to a triangle's centroid already points
    // outwards.
    EXPECT_GT(glm::dot(face, (a + b + d) / 3.0f), 0.0f) << c.name << " triangle " << t << " faces inwards";
    for (int k = 0; k < 3; ++k) {
      const Vec3 n = mesh.normals[mesh.indices[3 * t + k]];
      EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
      EXPECT_GT(glm::dot(n, face), 0.0f) << c.name << " normal disagrees with triangle " << t;
    }
  }
  const Vec3 extent = mesh.BoundsMax() - mesh.BoundsMin();
  EXPECT_NEAR(extent.x, c.expectedExtent.x, 1e-4f) << c.name;
  EXPECT_NEAR(extent.y, c.expectedExtent.y, 1e-4f) << c.name;
  EXPECT_NEAR(extent.z, c.expectedExtent.z, 1e-4f) << c.name;
  const Vec3 centre = (mesh.BoundsMax() + mesh.BoundsMin()) * 0.5f;
  EXPECT_NEAR(glm::length(centre), 0.0f, 1e-4f) << c.name;
  // The mesh names its source with the size it really has, for renderers that share one solid.
  ASSERT_TRUE(mesh.primitive.has_value()) << c.name;
  EXPECT_EQ(mesh.primitive->type, c.type) << c.name;
  // A box has no segments to record; 16 is above the minimum of three and comes back unchanged.
  EXPECT_EQ(mesh.primitive->segments, c.type == PrimitiveType::Box ? 0 : 16) << c.name;
  EXPECT_NEAR(glm::length(mesh.primitive->size - c.expectedExtent), 0.0f, 1e-4f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Primitives, PrimitiveMeshTest,
    ::testing::Values(PrimitiveCase{"box", PrimitiveType::Box, {1, 2, 3}, {1, 2, 3}},
                      PrimitiveCase{"negative_box", PrimitiveType::Box, {-1, 2, -0.5f}, {1, 2, 0.5f}},
                      PrimitiveCase{"sphere", PrimitiveType::Sphere, {0.8f, 0.8f, 0.8f}, {0.8f, 0.8f, 0.8f}},
                      PrimitiveCase{"cylinder", PrimitiveType::Cylinder, {0.5f, 2, 0.5f}, {0.5f, 2, 0.5f}},
                      PrimitiveCase{"capsule", PrimitiveType::Capsule, {0.5f, 2, 0.5f}, {0.5f, 2, 0.5f}},
                      PrimitiveCase{"short_capsule_is_a_sphere", PrimitiveType::Capsule, {1, 0.2f, 1}, {1, 1, 1}},
                      PrimitiveCase{"cone", PrimitiveType::Cone, {1, 1.5f, 1}, {1, 1.5f, 1}}),
    [](const ::testing::TestParamInfo<PrimitiveCase>& info) { return info.param.name; });

TEST(PrimitiveMeshNames, ParsesOnlyTheFiveLowerCaseNames) {
  EXPECT_EQ(ParsePrimitiveType("box"), PrimitiveType::Box);
  EXPECT_EQ(ParsePrimitiveType("sphere"), PrimitiveType::Sphere);
  EXPECT_EQ(ParsePrimitiveType("cylinder"), PrimitiveType::Cylinder);
  EXPECT_EQ(ParsePrimitiveType("capsule"), PrimitiveType::Capsule);
  EXPECT_EQ(ParsePrimitiveType("cone"), PrimitiveType::Cone);
  EXPECT_FALSE(ParsePrimitiveType("Box").has_value());
  EXPECT_FALSE(ParsePrimitiveType("").has_value());
  EXPECT_FALSE(ParsePrimitiveType("torus").has_value());
}

TEST(OutlinableTest, ListsEachRendererOnceAndForgetsDestroyedOnes) {
  testing_support::HeadlessWorld world;
  GameObject* item = GameObject::Create("Item");
  GameObject* part = GameObject::Create("Part", item->GetTransform());
  auto* first = item->AddComponent<MeshRenderer>();
  auto* second = part->AddComponent<MeshRenderer>();
  auto* outline = item->AddComponent<Outlinable>();
  outline->AddTarget(first);
  outline->AddTarget(second);
  outline->AddTarget(first);
  outline->AddTarget(nullptr);
  ASSERT_EQ(outline->GetTargets().size(), 2u);

  // The destroyed part's entry stays at index 1 and reads as null; the list does not shrink.
  Destroy(part);
  EXPECT_EQ(outline->GetTargets()[0].Get(), first);
  EXPECT_EQ(outline->GetTargets()[1].Get(), nullptr);
  outline->AddTarget(second);  // destroyed: not added again
  EXPECT_EQ(outline->GetTargets().size(), 2u);
}

TEST(MeshRendererTest, DrawsTheMeshOfItsObjectsFilter) {
  testing_support::HeadlessWorld world;
  GameObject* go = GameObject::Create("Model");
  auto* renderer = go->AddComponent<MeshRenderer>();
  EXPECT_EQ(renderer->GetMesh(), nullptr);
  auto mesh = std::make_shared<const Mesh>(PrimitiveMesh::Box({1, 1, 1}));
  go->AddComponent<MeshFilter>()->SetMesh(mesh);
  // Compares pointers: the renderer hands out the filter's own mesh, not an equal copy.
  EXPECT_EQ(renderer->GetMesh(), mesh);
}

}  // namespace
}  // namespace engine
