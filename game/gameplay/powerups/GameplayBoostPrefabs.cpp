/*
 * Builds the boost templates in code and registers each builder under its resource name. A builder
 * receives an empty root, adds child objects for the visible parts and anchor points, then
 * attaches the component that drives them. For the UFOs and the magnet, the references to those
 * children are collected in a local struct and moved into the component as the last step, once
 * every child exists.
 */
#include "game/gameplay/powerups/GameplayBoostPrefabs.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/mesh/PrimitiveMesh.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/gameplay/board/MagnetItem.h"
#include "game/gameplay/rush/UfoItem.h"

namespace orvane {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

// Creates a visible child. The mesh is taken by value and moved into a shared constant one, so
// each part owns its own geometry.
GameObject* Solid(const std::string& name, engine::Transform* parent, engine::Mesh mesh, const Vec3& localPosition,
                  const Color& color) {
  GameObject* go = GameObject::Create(name, parent);
  go->GetTransform()->SetLocalPosition(localPosition);
  go->AddComponent<engine::MeshFilter>()->SetMesh(std::make_shared<const engine::Mesh>(std::move(mesh)));
  go->AddComponent<engine::MeshRenderer>()->SetColor(color);
  return go;
}

// Creates a child without a mesh, used as a position marker, a parent for collected items or a
// host for particles.
GameObject* Point(const std::string& name, engine::Transform* parent, const Vec3& localPosition) {
  GameObject* go = GameObject::Create(name, parent);
  go->GetTransform()->SetLocalPosition(localPosition);
  return go;
}

// A saucer with a dome, lights around its rim and a beam below; bigger and warmer by tier.
void BuildUfo(GameObject& root, float size, const Color& hull) {
  // Every dimension and offset is multiplied by size, so the parts keep their proportions. At size
  // 1.4 the hull measures become 4.48 and 0.7, and the beam sits 2.8 below the root. The emission
  // rates further down are not scaled and are equal in all tiers.
  engine::Transform* t = root.GetTransform();
  Solid("Hull", t, engine::PrimitiveMesh::Cylinder(3.2f * size, 0.5f * size), Vec3(0), hull);
  Solid("Dome", t, engine::PrimitiveMesh::Sphere(1.6f * size), {0, 0.4f * size, 0}, Color(0.6f, 0.9f, 1.0f, 0.8f));
  auto* ufo = root.AddComponent<UfoItem>();
  UfoItem::SceneReferences parts;
  parts._ufoAnimator["shouldStagger"] = false;
  parts._collectTransform = Point("CollectTransform", t, {0, -0.2f * size, 0})->GetTransform();
  parts._collectItemsParentTransform = Point("CollectItems", t, Vec3(0))->GetTransform();
  GameObject* light = Point("Light", t, Vec3(0));
  auto* lightParticles = light->AddComponent<engine::ParticleSystem>();
  lightParticles->rateOverTime = 6.0f;
  lightParticles->loop = true;
  lightParticles->playOnAwake = true;
  parts._lightParticleSystem = lightParticles;
  GameObject* beam = Point("BeamUp", t, {0, -2.0f * size, 0});
  auto* beamParticles = beam->AddComponent<engine::ParticleSystem>();
  beamParticles->rateOverTime = 30.0f;
  beamParticles->loop = true;
  beamParticles->playOnAwake = true;
  // One material goes to both the beam's particle system and the item's references, so a tint
  // changed through the item shows on the beam. The tint starts with an alpha of zero.
  auto material = std::make_shared<engine::Material>("UfoBeam");
  material->SetColor("_TintColor", Color(0.7f, 1.0f, 0.8f, 0.0f));
  beamParticles->material = material;
  parts._beamUpParticleSystem = beamParticles;
  parts._beamUpParticleSystemRenderer = material;
  ufo->SetSceneReferences(std::move(parts));
}

void BuildMagnet(GameObject& root) {
  engine::Transform* t = root.GetTransform();
  const Color red(0.85f, 0.15f, 0.15f, 1.0f);
  const Color steel(0.8f, 0.8f, 0.85f, 1.0f);
  // The numbers make the boxes join into a horseshoe. The bridge spans x from -1.5 to 1.5, and the
  // arms, centred at 1.1 either side and 0.8 wide, end flush with it. The arms reach down to y =
  // -1.2, where the poles begin. The poles end at -1.6, which leaves the collect points 0.4 below
  // them, so moving one part means adjusting the others.
  Solid("Bridge", t, engine::PrimitiveMesh::Box({3.0f, 0.6f, 0.8f}), {0, 0.6f, 0}, red);
  Solid("LeftArm", t, engine::PrimitiveMesh::Box({0.8f, 1.6f, 0.8f}), {-1.1f, -0.4f, 0}, red);
  Solid("RightArm", t, engine::PrimitiveMesh::Box({0.8f, 1.6f, 0.8f}), {1.1f, -0.4f, 0}, red);
  Solid("LeftPole", t, engine::PrimitiveMesh::Box({0.8f, 0.4f, 0.8f}), {-1.1f, -1.4f, 0}, steel);
  Solid("RightPole", t, engine::PrimitiveMesh::Box({0.8f, 0.4f, 0.8f}), {1.1f, -1.4f, 0}, steel);
  auto* magnet = root.AddComponent<MagnetItem>();
  MagnetItem::SceneReferences parts;
  parts._leftCollectTransform = Point("LeftCollect", t, {-1.1f, -2.0f, 0})->GetTransform();
  parts._rightCollectTransform = Point("RightCollect", t, {1.1f, -2.0f, 0})->GetTransform();
  parts._collectItemsParentTransform = Point("CollectItems", t, Vec3(0))->GetTransform();
  magnet->SetSceneReferences(std::move(parts));
}

void BuildExtraTime(GameObject& root) {
  // This builder needs a root with a RectTransform, unlike the other templates, which use only the
  // plain transform.
  root.GetRectTransform()->SetSizeDelta({220, 220});
  auto* image = root.AddComponent<engine::Image>();
  image->SetSprite("ExtraTimeIcon");
  // The picture is no raycast target, so touches on it reach the UI underneath.
  image->SetRaycastTarget(false);
}

}  // namespace

void GameplayBoostPrefabs::Register() {
  // The lambdas fix the size and hull colour of each tier, since a registered builder receives
  // nothing but the root. The tiers grow from 1.0 through 1.2 to 1.4 and share all other
  // construction.
  engine::Resources::RegisterPrefab(std::string(kUfo1Prefab),
                                    [](GameObject& root) { BuildUfo(root, 1.0f, Color(0.55f, 0.6f, 0.7f, 1.0f)); });
  engine::Resources::RegisterPrefab(std::string(kUfo2Prefab),
                                    [](GameObject& root) { BuildUfo(root, 1.2f, Color(0.75f, 0.55f, 0.85f, 1.0f)); });
  engine::Resources::RegisterPrefab(std::string(kUfo3Prefab),
                                    [](GameObject& root) { BuildUfo(root, 1.4f, Color(0.95f, 0.7f, 0.25f, 1.0f)); });
  engine::Resources::RegisterPrefab(std::string(kMagnetPrefab), BuildMagnet);
  engine::Resources::RegisterPrefab(std::string(kExtraTimePrefab), BuildExtraTime, true);
}

}  // namespace orvane
