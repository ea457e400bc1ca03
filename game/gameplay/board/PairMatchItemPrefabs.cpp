#include "game/gameplay/board/PairMatchItemPrefabs.h"

#include <cmath>
#include <glm/common.hpp>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/mesh/PrimitiveMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/gameplay/board/BoardPhysicsSettings.h"
#include "game/gameplay/board/GameplayBoardLayout.h"
#include "game/gameplay/board/PairMatchItem.h"

namespace orvane {

namespace {

// The drawn mesh of each shape part, and the part's object name and pose around the collider's
// centre.
struct PartMeshes {
  engine::PrimitiveType type = engine::PrimitiveType::Box;
  std::shared_ptr<const engine::Mesh> render;
  std::string name;
  engine::Vec3 localPosition{0};
  engine::Quat localRotation = engine::kQuatIdentity;
};

// What a template makes once and every instance shares: the part meshes and the collider.
struct ItemModel {
  std::vector<PartMeshes> parts;
  PairMatchItemColliderShape collider;
};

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
    out.push_back(std::move(meshes));
  }
  return out;
}

engine::PrimitiveType PartType(const PairMatchItemShapePart& part) {
  return engine::ParsePrimitiveType(part.primitive).value_or(engine::PrimitiveType::Box);
}

// Half the extents of a part's own box (round parts stand along their Y; a capsule is never
// shorter than its diameter).
engine::Vec3 PartHalfExtents(const PairMatchItemShapePart& part) {
  const engine::Vec3 half = glm::abs(part.size) * 0.5f;
  switch (PartType(part)) {
    case engine::PrimitiveType::Box: return half;
    case engine::PrimitiveType::Sphere: return engine::Vec3(half.x);
    case engine::PrimitiveType::Cylinder:
    case engine::PrimitiveType::Cone: return {half.x, half.y, half.x};
    case engine::PrimitiveType::Capsule: return {half.x, std::fmax(half.y, half.x), half.x};
  }
  return half;
}

// The longest extent of a part.
float PartLength(const PairMatchItemShapePart& part) {
  const engine::Vec3 half = PartHalfExtents(part);
  return 2.0f * std::fmax(half.x, std::fmax(half.y, half.z));
}

// The volume of a part's bounding box, which ranks the parts by how much of the item they are.
float PartBoxVolume(const PairMatchItemShapePart& part) {
  const engine::Vec3 half = PartHalfExtents(part);
  return half.x * half.y * half.z;
}

ItemModel MakeItemModel(const PairMatchItemConfig& config) {
  ItemModel model{MakePartMeshes(config), PairMatchItemCollider(config.Shape)};
  for (std::size_t i = 0; i < model.parts.size(); ++i) {
    const PairMatchItemShapePart& part = config.Shape.parts[i];
    model.parts[i].name = "Part" + std::to_string(i);
    model.parts[i].localPosition = part.offset - model.collider.center;
    model.parts[i].localRotation = engine::EulerToQuat(part.rotation);
  }
  return model;
}

void BuildModel(engine::GameObject& root, const PairMatchItemConfig& config, const ItemModel& model) {
  root.SetLayer(GameplayBoardLayout::kItemLayer);
  // The root sits at the centre of the collider, so the body is its one shape; the parts are
  // placed around it.
  const PairMatchItemColliderShape& collider = model.collider;
  const std::vector<PartMeshes>& meshes = model.parts;
  engine::MeshRenderer* firstRenderer = nullptr;
  for (std::size_t i = 0; i < config.Shape.parts.size() && i < meshes.size(); ++i) {
    const PairMatchItemShapePart& part = config.Shape.parts[i];
    engine::GameObject* go = engine::GameObject::Create(meshes[i].name, root.GetTransform());
    go->SetLayer(GameplayBoardLayout::kItemLayer);
    go->GetTransform()->SetLocalPositionAndRotation(meshes[i].localPosition, meshes[i].localRotation);
    go->AddComponent<engine::MeshFilter>()->SetMesh(meshes[i].render);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->SetColor(part.color);
    if (firstRenderer == nullptr) firstRenderer = renderer;
  }

  engine::Collider* bodyCollider = nullptr;
  if (collider.kind == PairMatchItemColliderShape::Kind::Sphere) {
    auto* sphere = root.AddComponent<engine::SphereCollider>();
    sphere->SetRadius(collider.size.x / 2);
    sphere->SetMaterial(BoardPhysicsSettings::kRoundItemMaterial);
    bodyCollider = sphere;
  } else {
    auto* box = root.AddComponent<engine::BoxCollider>();
    box->SetSize(collider.size);
    box->SetMaterial(BoardPhysicsSettings::kItemMaterial);
    bodyCollider = box;
  }

  auto* rigidbody = root.AddComponent<engine::Rigidbody>();
  const float mass = config.Shape.mass;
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
  item->SetSceneReferences({firstRenderer, bodyCollider, rigidbody});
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

PairMatchItemColliderShape PairMatchItemCollider(const PairMatchItemShape& shape) {
  PairMatchItemColliderShape out;
  const std::vector<bool> colliding = PairMatchItemCollidingParts(shape);
  engine::Vec3 lo(std::numeric_limits<float>::max());
  engine::Vec3 hi(std::numeric_limits<float>::lowest());
  const PairMatchItemShapePart* main = nullptr;
  for (std::size_t i = 0; i < shape.parts.size(); ++i) {
    if (!colliding[i]) continue;
    const PairMatchItemShapePart& part = shape.parts[i];
    if (main == nullptr || PartBoxVolume(part) > PartBoxVolume(*main)) main = &part;
    // The corners of the part's own box, turned and placed as the part is (a ball needs no turn).
    const engine::Quat turn =
        PartType(part) == engine::PrimitiveType::Sphere ? engine::kQuatIdentity : engine::EulerToQuat(part.rotation);
    const engine::Vec3 box = PartHalfExtents(part);
    for (int corner = 0; corner < 8; ++corner) {
      const engine::Vec3 c((corner & 1) ? box.x : -box.x, (corner & 2) ? box.y : -box.y, (corner & 4) ? box.z : -box.z);
      const engine::Vec3 p = part.offset + turn * c;
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  const engine::Vec3 center = (lo + hi) * 0.5f;
  const engine::Vec3 size = hi - lo;
  if (main == nullptr || !std::isfinite(center.x + center.y + center.z + size.x + size.y + size.z)) return out;
  out.center = center;
  out.size = glm::max(size, engine::Vec3(BoardPhysicsSettings::kItemColliderMinExtent));
  // A round item whose bounds are close to a cube rolls and rests as a ball; everything else as
  // its box.
  const bool roundMain = PartType(*main) == engine::PrimitiveType::Sphere;
  const float longest = std::fmax(out.size.x, std::fmax(out.size.y, out.size.z));
  const float shortest = std::fmin(out.size.x, std::fmin(out.size.y, out.size.z));
  if (roundMain && longest <= BoardPhysicsSettings::kRoundItemMaxAspect * shortest) {
    out.kind = PairMatchItemColliderShape::Kind::Sphere;
    out.size = engine::Vec3((out.size.x + out.size.y + out.size.z) / 3.0f);
  }
  return out;
}

std::string PairMatchItemPrefabPath(const PairMatchItemConfig& pairMatchItemConfig) {
  return std::string(kPairMatchItemsResourcesRootFolder) + "/" + pairMatchItemConfig.PairMatchItemPrefabName;
}

void BuildPairMatchItemModel(engine::GameObject& root, const PairMatchItemConfig& pairMatchItemConfig) {
  const PairMatchItemConfig config = WithUsableShape(pairMatchItemConfig);
  BuildModel(root, config, MakeItemModel(config));
}

void RegisterPairMatchItemPrefabs() { RegisterPairMatchItemPrefabs(PairMatchItemCatalog::Current()); }

void RegisterPairMatchItemPrefabs(const PairMatchItemCatalog& catalog) {
  for (const PairMatchItemConfig& entry : catalog.Configs()) {
    // The meshes and the collider are made when the template is first built, then shared by
    // every instance.
    auto config = std::make_shared<const PairMatchItemConfig>(WithUsableShape(entry));
    auto model = std::make_shared<std::optional<ItemModel>>();
    const std::string path = PairMatchItemPrefabPath(entry);
    engine::Resources::RegisterPrefab(path, [config, model](engine::GameObject& root) {
      if (!model->has_value()) *model = MakeItemModel(*config);
      BuildModel(root, *config, **model);
    });
    // A level's items are destroyed and made again by the hundred, level after level, and every
    // template makes the same kinds of objects.
    engine::Resources::ReuseInstances(path, std::string(kPairMatchItemsResourcesRootFolder));
  }
}

}  // namespace orvane
