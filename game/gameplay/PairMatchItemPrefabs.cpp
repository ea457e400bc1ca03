/*
 * Builds item models from catalogue configurations: a root with the rigidbody and the
 * PairMatchItem, and one child per shape part with a mesh and, if the part is long enough, a
 * collider. BuildPairMatchItemModel builds at once with meshes of its own, while
 * RegisterPairMatchItemPrefabs stores builders that keep their meshes between builds. Both go
 * through WithUsableShape first, so BuildModel gets at least one part. Parts, meshes and collision
 * flags are separate lists matched by index.
 */
#include "game/gameplay/PairMatchItemPrefabs.h"

#include <cmath>

#include <glm/common.hpp>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/mesh/PrimitiveMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/gameplay/BoardPhysicsSettings.h"
#include "game/gameplay/PairMatchItem.h"

namespace orvane {

namespace {

// The meshes of one shape part: what is drawn, and the coarser hull that stands in for round
// parts without a collider of their own (cylinders and cones).
struct PartMeshes {
  // Stays Box when the primitive's name is not recognised.
  engine::PrimitiveType type = engine::PrimitiveType::Box;
  std::shared_ptr<const engine::Mesh> render;
  // Null for boxes, spheres and capsules, whose colliders are set from the part's size alone.
  std::shared_ptr<const engine::Mesh> hull;
};

// Gives one entry per part in the same order. A part with an unknown primitive still gets its
// entry, since dropping it would shift the meshes of the parts after it.
std::vector<PartMeshes> MakePartMeshes(const PairMatchItemConfig& config) {
  std::vector<PartMeshes> out;
  for (const PairMatchItemShapePart& part : config.Shape.parts) {
    PartMeshes meshes;
    if (auto type = engine::ParsePrimitiveType(part.primitive)) {
      meshes.type = *type;
    } else {
      engine::Debug::LogWarning("PairMatchItem template " + config.PairMatchItemPrefabName + ": unknown primitive \"" +
                                part.primitive + "\" drawn as a box");
    }
    meshes.render = std::make_shared<const engine::Mesh>(engine::PrimitiveMesh::Create(meshes.type, part.size));
    if (meshes.type == engine::PrimitiveType::Cylinder || meshes.type == engine::PrimitiveType::Cone) {
      meshes.hull = std::make_shared<const engine::Mesh>(
          engine::PrimitiveMesh::Create(meshes.type, part.size, BoardPhysicsSettings::kItemHullSegments));
    }
    out.push_back(std::move(meshes));
  }
  return out;
}

// The longest extent of a part (sizes are full lengths; round parts take their diameter from x).
float PartLength(const PairMatchItemShapePart& part) {
  const engine::Vec3 s = glm::abs(part.size);
  // An unknown name is measured as a box, in line with the box that MakePartMeshes draws for it.
  switch (engine::ParsePrimitiveType(part.primitive).value_or(engine::PrimitiveType::Box)) {
    case engine::PrimitiveType::Box:
      return std::fmax(s.x, std::fmax(s.y, s.z));
    case engine::PrimitiveType::Sphere:
      return s.x;
    case engine::PrimitiveType::Cylinder:
    case engine::PrimitiveType::Cone:
    case engine::PrimitiveType::Capsule:
      // z is not read for these shapes: a cylinder of size (2, 5, 9) has length 5.
      return std::fmax(s.x, s.y);
  }
  return 0.0f;
}

engine::Collider* AddPartCollider(engine::GameObject& go, const PairMatchItemShapePart& part, const PartMeshes& meshes) {
  engine::Collider* collider = nullptr;
  switch (meshes.type) {
    case engine::PrimitiveType::Box: {
      auto* box = go.AddComponent<engine::BoxCollider>();
      box->SetSize(part.size);
      collider = box;
      break;
    }
    case engine::PrimitiveType::Sphere: {
      auto* sphere = go.AddComponent<engine::SphereCollider>();
      sphere->SetRadius(part.size.x * 0.5f);
      collider = sphere;
      break;
    }
    case engine::PrimitiveType::Capsule: {
      auto* capsule = go.AddComponent<engine::CapsuleCollider>();
      capsule->SetRadius(part.size.x * 0.5f);
      // Keeps the height from falling below the diameter: size (2, 1, 2) gives radius 1 and height
      // 2. Catalogue entries already satisfy this, but BuildPairMatchItemModel accepts any
      // configuration.
      capsule->SetHeight(std::fmax(std::fabs(part.size.y), std::fabs(part.size.x)));
      collider = capsule;
      break;
    }
    case engine::PrimitiveType::Cylinder:
    case engine::PrimitiveType::Cone: {
      auto* hull = go.AddComponent<engine::MeshCollider>();
      hull->SetMesh(meshes.hull);
      collider = hull;
      break;
    }
  }
  // Each case above sets the pointer; a new primitive type needs a case there, or this line
  // dereferences null.
  collider->SetMaterial(BoardPhysicsSettings::kItemMaterial);
  return collider;
}

void BuildModel(engine::GameObject& root, const PairMatchItemConfig& config, const std::vector<PartMeshes>& meshes) {
  root.SetLayer(BoardPhysicsSettings::kItemLayer);
  engine::MeshRenderer* firstRenderer = nullptr;
  std::vector<engine::Collider*> colliders;
  // Worked out for the whole shape before the loop, because each part is judged against the
  // longest one.
  const std::vector<bool> colliding = PairMatchItemCollidingParts(config.Shape);
  for (std::size_t i = 0; i < config.Shape.parts.size() && i < meshes.size(); ++i) {
    const PairMatchItemShapePart& part = config.Shape.parts[i];
    engine::GameObject* go = engine::GameObject::Create("Part" + std::to_string(i), root.GetTransform());
    go->SetLayer(BoardPhysicsSettings::kItemLayer);
    go->GetTransform()->SetLocalPositionAndRotation(part.offset, engine::EulerToQuat(part.rotation));
    go->AddComponent<engine::MeshFilter>()->SetMesh(meshes[i].render);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->SetColor(part.color);
    if (firstRenderer == nullptr) firstRenderer = renderer;
    if (colliding[i]) colliders.push_back(AddPartCollider(*go, part, meshes[i]));
  }

  auto* rigidbody = root.AddComponent<engine::Rigidbody>();
  const float mass = config.Shape.mass;
  // Catalogue entries have passed the same test; it matters for configurations handed directly to
  // BuildPairMatchItemModel.
  if (std::isfinite(mass) && mass > 0) {
    rigidbody->SetMass(mass);
  } else {
    engine::Debug::LogWarning("PairMatchItem template " + config.PairMatchItemPrefabName +
                              ": no usable mass, using the default");
    rigidbody->SetMass(BoardPhysicsSettings::kDefaultItemMass);
  }
  rigidbody->SetDrag(BoardPhysicsSettings::kItemDrag);
  rigidbody->SetAngularDrag(BoardPhysicsSettings::kItemAngularDrag);

  auto* item = root.AddComponent<PairMatchItem>();
  item->PairMatchItemType = config.PairMatchItemType;
  // `colliders` may be shorter than the part list, as it holds only the parts that collide; the
  // renderer is that of the first part.
  item->SetModelParts(firstRenderer, colliders, rigidbody);
}

// A configuration whose shape has no parts still gets a body that can be touched and can lie on
// the pile: one unit box.
PairMatchItemConfig WithUsableShape(PairMatchItemConfig config) {
  if (config.Shape.parts.empty()) {
    engine::Debug::LogWarning("PairMatchItem template " + config.PairMatchItemPrefabName +
                              ": the shape has no parts; using a unit box");
    config.Shape.parts.push_back(PairMatchItemShapePart{});
  }
  return config;
}

}  // namespace

// A part collides when its length reaches a set share of the longest part's length. Were the share
// 0.25, lengths 4, 1 and 0.5 would give true, true, false. With a share of at most 1 the longest
// part passes its own test, which leaves the item something to be touched by.
std::vector<bool> PairMatchItemCollidingParts(const PairMatchItemShape& shape) {
  float longest = 0.0f;
  for (const PairMatchItemShapePart& part : shape.parts) longest = std::fmax(longest, PartLength(part));
  std::vector<bool> out;
  out.reserve(shape.parts.size());
  for (const PairMatchItemShapePart& part : shape.parts) {
    out.push_back(PartLength(part) >= BoardPhysicsSettings::kItemColliderMinLengthShare * longest);
  }
  return out;
}

std::string PairMatchItemPrefabPath(const PairMatchItemConfig& pairMatchItemConfig) {
  return std::string(kPairMatchItemsResourcesRootFolder) + "/" + pairMatchItemConfig.PairMatchItemPrefabName;
}

void BuildPairMatchItemModel(engine::GameObject& root, const PairMatchItemConfig& pairMatchItemConfig) {
  const PairMatchItemConfig config = WithUsableShape(pairMatchItemConfig);
  BuildModel(root, config, MakePartMeshes(config));
}

// Without a running engine the current catalogue is empty, so nothing is registered.
void RegisterPairMatchItemPrefabs() { RegisterPairMatchItemPrefabs(PairMatchItemCatalog::Current()); }

// Only stores a builder under each path. Each builder holds its own copy of the configuration, so
// the catalogue need not outlive this call.
void RegisterPairMatchItemPrefabs(const PairMatchItemCatalog& catalog) {
  for (const PairMatchItemConfig& entry : catalog.Configs()) {
    // The meshes are made when the template is first built, then shared by every instance.
    auto config = std::make_shared<const PairMatchItemConfig>(WithUsableShape(entry));
    // Held by shared pointer so that copies of the builder fill and read the same list, and so
    // that the lambda, which is not mutable, can still fill it.
    auto meshes = std::make_shared<std::vector<PartMeshes>>();
    engine::Resources::RegisterPrefab(PairMatchItemPrefabPath(entry), [config, meshes](engine::GameObject& root) {
      // An empty list can stand for "not made yet" because WithUsableShape guarantees at least one
      // part, and so at least one entry once the meshes are made.
      if (meshes->empty()) *meshes = MakePartMeshes(*config);
      BuildModel(root, *config, *meshes);
    });
  }
}

}  // namespace orvane
