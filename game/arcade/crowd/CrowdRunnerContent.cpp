/*
 * Registers the builders of the crowd run's prefabs and assembles the scene the run is played in.
 * Each builder receives an empty root and adds colliders, components and simple coloured shapes to
 * it, then gives its game component references to the parts just made. The registration has to
 * come before anything creates these prefabs by name. The scene builder makes the camera, light
 * and ground first, then the crowd, traffic and endless floor, and last the level controller,
 * which is handed all of them. Navigation is built at the very end, when the floor stands.
 */
#include "game/arcade/crowd/CrowdRunnerContent.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/mesh/Light.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/mesh/PrimitiveMesh.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/particles/Material.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/sprite/WorldText.h"
#include "game/arcade/crowd/Bonus.h"
#include "game/arcade/crowd/CarController.h"
#include "game/arcade/crowd/CrowdAIController.h"
#include "game/arcade/crowd/CrowdController.h"
#include "game/arcade/crowd/CrowdCourses.h"
#include "game/arcade/crowd/CrowdEndlessFloor.h"
#include "game/arcade/crowd/CrowdHazardGate.h"
#include "game/arcade/crowd/CrowdRunLevelController.h"
#include "game/arcade/crowd/CrowdRunnerUi.h"
#include "game/arcade/crowd/Diamond.h"
#include "game/arcade/crowd/FinishLine.h"
#include "game/arcade/crowd/SkinBinder.h"
#include "game/arcade/crowd/SkinModels.h"
#include "game/arcade/crowd/SkinShopBuilder.h"
#include "game/arcade/crowd/TrafficController.h"
#include "game/arcade/crowd/VagabondGroup.h"

namespace orvane {
namespace {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Vec3;

constexpr float kFloorBackZ = -76.0f;
// Ground left beyond the farthest course point, so that a crowd crossing the finish still has
// floor under it.
constexpr float kFloorPastFinish = 30.0f;

// Adds a child with a mesh and a plain colour, placed relative to the parent. It gets no collider,
// so shapes made here are only seen; whatever must be touched or stood on needs its own collider.
// The renderer is returned so that callers can reach the child, for instance to turn it.
engine::MeshRenderer* Solid(GameObject& parent, const std::string& name, PrimitiveType type, const Vec3& size,
                            const Vec3& local, const Color& color, int segments = 12) {
  GameObject* go = GameObject::Create(name, parent.GetTransform());
  go->GetTransform()->SetLocalPosition(local);
  go->AddComponent<engine::MeshFilter>()->SetMesh(
      std::make_shared<engine::Mesh>(engine::PrimitiveMesh::Create(type, size, segments)));
  auto* renderer = go->AddComponent<engine::MeshRenderer>();
  renderer->SetColor(color);
  return renderer;
}

std::shared_ptr<engine::Material> RoleMaterial(const char* name, const Color& color, const Color& emission) {
  auto m = std::make_shared<engine::Material>(name);
  m->SetColor("_Color", color);
  m->SetColor("_EmissionColor", emission);
  return m;
}

struct RoleMaterials {
  std::shared_ptr<engine::Material> leader =
      RoleMaterial("CrowdLeader", Color::FromBytes(40, 120, 235), Color(0, 0, 0.2f, 1));
  std::shared_ptr<engine::Material> leaderDie =
      RoleMaterial("CrowdLeaderDie", Color::FromBytes(90, 30, 30), Color(0, 0, 0, 1));
  std::shared_ptr<engine::Material> follower =
      RoleMaterial("CrowdFollower", Color::FromBytes(70, 150, 245), Color(0, 0, 0.1f, 1));
  std::shared_ptr<engine::Material> vagabond =
      RoleMaterial("CrowdVagabond", Color::FromBytes(170, 170, 175), Color(0, 0, 0, 1));
};
// Built on the first call and then shared by all members, so recolouring one of these materials
// would show on every member that wears it.
const RoleMaterials& Materials() {
  static const RoleMaterials materials;
  return materials;
}

// The root sits at the member's feet: the capsule is 2 high with its centre at 1, so it spans y 0
// to 2.
void BuildMember(GameObject& root) {
  auto* body = root.AddComponent<engine::Rigidbody>();
  body->SetMass(1.0f);
  // Collisions may push a member but not tip it over.
  body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
  auto* capsule = root.AddComponent<engine::CapsuleCollider>();
  capsule->SetCenter({0, 1.0f, 0});
  capsule->SetRadius(0.35f);
  capsule->SetHeight(2.0f);
  capsule->SetMaterial({0.0f, 0.0f});
  auto* agent = root.AddComponent<engine::NavMeshAgent>();
  // Wider than the capsule's 0.35, so agents keep their distance before their bodies touch.
  agent->SetRadius(0.45f);
  agent->SetHeight(2.0f);
  GameObject* holder = GameObject::Create("SkinHolder", root.GetTransform());
  auto* binder = root.AddComponent<SkinBinder>();
  binder->SetSceneReferences({holder->GetTransform()});
  binder->_isHighPoly = true;
  auto* member = root.AddComponent<CrowdAIController>();
  const RoleMaterials& m = Materials();
  member->_leaderMaterial = m.leader;
  member->_leaderDieMaterial = m.leaderDie;
  member->_followerMaterial = m.follower;
  member->_vagabondMaterial = m.vagabond;
}

void BuildRing(GameObject& root) {
  root.SetTag(CrowdTags::kVagabondGroup);
  auto* ring = root.AddComponent<VagabondGroup>();
  auto* trigger = root.AddComponent<engine::SphereCollider>();
  trigger->SetIsTrigger(true);
  // The radius comes from the component's default, so the component must be added first. Changing
  // _vagabondRadius on a finished ring resizes neither this trigger nor the mark below, whose
  // diameter is twice this same radius.
  trigger->SetRadius(ring->_vagabondRadius + 0.9f);
  trigger->SetCenter({0, 1.0f, 0});
  Solid(root, "RingMark", PrimitiveType::Cylinder, {(ring->_vagabondRadius + 0.9f) * 2.0f, 0.04f, 0}, {0, 0.03f, 0},
        Color::FromBytes(250, 210, 80), 24);
}

void BuildDiamond(GameObject& root) {
  root.SetTag(CrowdTags::kDiamond);
  auto* trigger = root.AddComponent<engine::SphereCollider>();
  trigger->SetIsTrigger(true);
  trigger->SetRadius(0.9f);
  // The gem lies along its z axis, which the diamond spins about (upright in the world).
  auto* meshRenderer =
      Solid(root, "Mesh", PrimitiveType::Cone, {1.0f, 1.1f, 0}, {0, 0, 0}, Color::FromBytes(60, 220, 255), 6);
  // The cone stands along y as made; the quarter turn about x lays it along z.
  meshRenderer->GetTransform()->SetLocalEulerAngles({90, 0, 0});
  GameObject* confettiObject = GameObject::Create("Confetti", root.GetTransform());
  auto* confetti = confettiObject->AddComponent<engine::ParticleSystem>();
  confetti->duration = 0.3f;
  confetti->startLifetime = 0.8f;
  confetti->rateOverTime = 0.0f;
  // With a steady rate of 0, all 24 pieces come out at once at time 0. They live 0.8 seconds,
  // longer than the 0.3 of the system's own duration.
  confetti->bursts = {{0.0f, 24}};
  confetti->startSize = 0.2f;
  confetti->startColor = Color::FromBytes(255, 220, 90);
  GameObject* textObject = GameObject::Create("AmountText", root.GetTransform());
  textObject->GetTransform()->SetLocalPosition({0, 1.2f, 0});
  auto* text = textObject->AddComponent<engine::WorldText>();
  text->SetSize(0.8f);
  text->SetColor(Color::FromBytes(255, 255, 255));
  // Starts inactive, so a diamond lying on the course shows no amount.
  textObject->SetActive(false);
  auto* diamond = root.AddComponent<Diamond>();
  // The references are filled by position, so their order must follow the fields of Diamond's
  // struct.
  diamond->SetSceneReferences({meshRenderer, trigger, confetti, text});
}

void BuildBonus(GameObject& root) {
  root.SetTag(CrowdTags::kBonus);
  auto* trigger = root.AddComponent<engine::BoxCollider>();
  trigger->SetIsTrigger(true);
  trigger->SetSize({1.4f, 2.0f, 1.4f});
  // The handle spans y -0.45 to 0.65 and the head below 0.525 to 0.875, so they overlap and look
  // like one hammer.
  Solid(root, "Handle", PrimitiveType::Cylinder, {0.18f, 1.1f, 0}, {0, 0.1f, 0}, Color::FromBytes(150, 95, 50));
  Solid(root, "Head", PrimitiveType::Box, {0.8f, 0.35f, 0.35f}, {0, 0.7f, 0}, Color::FromBytes(250, 200, 40));
  root.AddComponent<Bonus>();
}

void BuildFinishLine(GameObject& root) {
  root.SetTag(CrowdTags::kFinishLine);
  auto* trigger = root.AddComponent<engine::BoxCollider>();
  trigger->SetIsTrigger(true);
  // One unit wider than the course on each side, so a member running along the edge still crosses
  // it. Its depth of 1 matches the two rows of checks, which cover z -0.5 to 0.5.
  trigger->SetSize({CrowdCourses::kHalfWidth * 2.0f + 2.0f, 3.0f, 1.0f});
  trigger->SetCenter({0, 1.5f, 0});
  for (int i = 0; i < 14; ++i) {
    for (int row = 0; row < 2; ++row) {
      // Neighbours differ by one in column or row, so the colours alternate both ways. The 14
      // columns are centred from x -6.5 to 6.5 and cover -7 to 7.
      const bool dark = (i + row) % 2 == 0;
      Solid(root, "Check", PrimitiveType::Box, {1.0f, 0.02f, 0.5f}, {-6.5f + i, 0.02f, -0.25f + 0.5f * row},
            dark ? Color::FromBytes(30, 30, 30) : Color::FromBytes(245, 245, 245));
    }
  }
  Solid(root, "PostL", PrimitiveType::Cylinder, {0.3f, 4.0f, 0}, {-7.2f, 2.0f, 0}, Color::FromBytes(230, 60, 60));
  Solid(root, "PostR", PrimitiveType::Cylinder, {0.3f, 4.0f, 0}, {7.2f, 2.0f, 0}, Color::FromBytes(230, 60, 60));
  Solid(root, "Banner", PrimitiveType::Box, {14.4f, 0.8f, 0.2f}, {0, 4.0f, 0}, Color::FromBytes(250, 210, 80));
  auto particles = [&](const char* name, float x) {
    GameObject* go = GameObject::Create(name, root.GetTransform());
    go->GetTransform()->SetLocalPosition({x, 4.2f, 0});
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->duration = 1.5f;
    ps->startLifetime = 1.2f;
    ps->rateOverTime = 40.0f;
    ps->startSize = 0.25f;
    ps->startColor = Color::FromBytes(255, 120, 200);
    return ps;
  };
  auto* left = particles("LeftParticles", -7.2f);
  auto* right = particles("RightParticles", 7.2f);
  std::vector<engine::Ref<GameObject>> diamonds;
  for (int i = 0; i < 5; ++i) {
    GameObject* d = GameObject::Create("LineDiamond", root.GetTransform());
    // Gives x -4, -2, 0, 2 and 4, in a row above the banner, whose top is at 4.4.
    d->GetTransform()->SetLocalPosition({-4.0f + 2.0f * i, 5.0f, 0});
    Solid(*d, "Gem", PrimitiveType::Cone, {0.7f, 0.7f, 0}, {0, 0, 0}, Color::FromBytes(60, 220, 255), 6);
    // The finish line gets a reference to each gem, so it can hide them without searching its
    // children.
    diamonds.emplace_back(d);
  }
  root.AddComponent<FinishLine>()->SetSceneReferences({left, right, std::move(diamonds)});
}

void BuildCar(GameObject& root, const Color& paint) {
  root.SetTag(CrowdTags::kCar);
  auto* body = root.AddComponent<engine::Rigidbody>();
  // The car is moved by code: neither gravity nor the members it hits can shift it, while its
  // solid box still collides with them.
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  auto* box = root.AddComponent<engine::BoxCollider>();
  box->SetSize({1.8f, 1.4f, 3.8f});
  box->SetCenter({0, 0.7f, 0});
  Solid(root, "Chassis", PrimitiveType::Box, {1.8f, 0.7f, 3.8f}, {0, 0.55f, 0}, paint);
  Solid(root, "Cabin", PrimitiveType::Box, {1.6f, 0.6f, 1.9f}, {0, 1.2f, 0.2f}, Color::FromBytes(190, 225, 245));
  for (int i = 0; i < 4; ++i) {
    GameObject* wheel = GameObject::Create("Wheel", root.GetTransform());
    // The lowest bit of i picks the side and i < 2 the end: 0 is (-0.95, -1.2), 1 is (0.95, -1.2),
    // 2 is (-0.95, 1.2) and 3 is (0.95, 1.2) in x and z. The height is half the tyre's 0.7
    // diameter, so the tyres touch the road.
    wheel->GetTransform()->SetLocalPosition({i % 2 == 0 ? -0.95f : 0.95f, 0.35f, i < 2 ? -1.2f : 1.2f});
    // Lays the cylinder's axis across the car; the tyre inherits the turn from this holder.
    wheel->GetTransform()->SetLocalEulerAngles({0, 0, 90});
    Solid(*wheel, "Tyre", PrimitiveType::Cylinder, {0.7f, 0.3f, 0}, {0, 0, 0}, Color::FromBytes(25, 25, 25));
  }
  root.AddComponent<CarController>();
}

}  // namespace

void RegisterCrowdRunnerContent() {
  RegisterSkinModels();
  CrowdRunnerUi::RegisterPrefabs();
  engine::Resources::RegisterPrefab("Arcade/Crowd/CrowdAI", BuildMember);
  engine::Resources::RegisterPrefab(CrowdRunLevelController::kVagabondGroupPrefab, BuildRing);
  engine::Resources::RegisterPrefab(CrowdRunLevelController::kDiamondPrefab, BuildDiamond);
  engine::Resources::RegisterPrefab(CrowdRunLevelController::kBonusPrefab, BuildBonus);
  engine::Resources::RegisterPrefab(CrowdRunLevelController::kFinishLinePrefab, BuildFinishLine);
  const Color paints[] = {Color::FromBytes(220, 50, 50), Color::FromBytes(50, 90, 220), Color::FromBytes(240, 190, 40)};
  // The count must stay in step with both paints and kCrowdCarPrefabs, which are read by the same
  // index.
  for (int i = 0; i < 3; ++i) {
    const Color paint = paints[i];
    // The paint is captured by value because the builder outlives this function and its array.
    engine::Resources::RegisterPrefab(kCrowdCarPrefabs[i], [paint](GameObject& root) { BuildCar(root, paint); });
  }
  RegisterCrowdHazardContent();
}

void BuildCrowdRunnerScene(const engine::Scene& /*scene*/) {
  // Loaded here only to find how far the floor must reach.
  const CrowdCourses courses = CrowdCourses::LoadShipped();
  // As long as the longest course may be (the endless course lays its own floor as it goes).
  const float farZ = std::max(courses.FarthestZ(), CrowdCourses::kLongestZ) + kFloorPastFinish;

  GameObject* cameraObject = GameObject::Create("CrowdRunnerCamera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->fieldOfView = 55.0f;
  camera->farClipPlane = 400.0f;
  camera->backgroundColor = Color::FromBytes(140, 200, 240);
  // From 13 up and pitched 38 degrees down, the middle of the view meets the ground about 13 / tan
  // 38 = 16.6 ahead, near z -58.
  cameraObject->GetTransform()->SetPosition({0, 13, -75});
  cameraObject->GetTransform()->SetRotation(engine::EulerToQuat({38, 0, 0}));
  GameObject* sun = GameObject::Create("Sun");
  sun->GetTransform()->SetRotation(engine::EulerToQuat({50, -30, 0}));
  sun->AddComponent<engine::Light>();

  // This root stays at the origin. The floor is placed in world coordinates and the curbs and
  // grass in local ones, so moving the root before they are placed would pull them apart.
  GameObject* world = GameObject::Create("CrowdRunner");
  const float length = farZ - kFloorBackZ;
  GameObject* floor = GameObject::Create("Floor", world->GetTransform());
  floor->SetLayer(CrowdLayers::kGround);
  // Centred halfway along its length: a farZ of 224 would give a length of 300 and a centre at z
  // 74. Half the thickness below zero puts the top at y 0, the height of the lanes.
  floor->GetTransform()->SetPosition({0, -0.5f, kFloorBackZ + length * 0.5f});
  const Vec3 floorSize{CrowdCourses::kHalfWidth * 2.0f + 1.2f, 1.0f, length};
  floor->AddComponent<engine::MeshFilter>()->SetMesh(
      std::make_shared<engine::Mesh>(engine::PrimitiveMesh::Box(floorSize)));
  floor->AddComponent<engine::MeshRenderer>()->SetColor(Color::FromBytes(120, 125, 135));
  floor->AddComponent<engine::BoxCollider>()->SetSize(floorSize);
  floor->AddComponent<engine::NavMeshSurface>();
  // Gathers all of the fixed ground for the endless floor; a new ground piece has to be added here
  // too.
  std::vector<engine::Ref<GameObject>> bakedFloor{floor};
  for (int side = 0; side < 2; ++side) {
    engine::MeshRenderer* curb =
        Solid(*world, "Curb", PrimitiveType::Box, {0.6f, 0.5f, length},
              {(side == 0 ? -1.0f : 1.0f) * (floorSize.x * 0.5f + 0.3f), 0.25f, kFloorBackZ + length * 0.5f},
              Color::FromBytes(235, 235, 235));
    bakedFloor.emplace_back(curb->GetGameObject());
  }
  // Its top lies at y -0.6, below the floor's, so the two surfaces don't flicker through each
  // other. The extra 40 of length reaches 20 past each end of the floor.
  engine::MeshRenderer* grass = Solid(*world, "Grass", PrimitiveType::Box, {120.0f, 0.2f, length + 40.0f},
                                      {0, -0.7f, kFloorBackZ + length * 0.5f}, Color::FromBytes(110, 180, 90));
  bakedFloor.emplace_back(grass->GetGameObject());

  GameObject* course = GameObject::Create("Course", world->GetTransform());
  GameObject* crowdObject = GameObject::Create("Crowd", world->GetTransform());
  auto* crowd = crowdObject->AddComponent<CrowdController>();
  // The first and last colours are the same, so the gradient can repeat without a jump.
  crowd->_boosterGradient.SetKeys({{Color::FromBytes(255, 80, 80), 0.0f},
                                   {Color::FromBytes(255, 220, 60), 0.33f},
                                   {Color::FromBytes(80, 220, 255), 0.66f},
                                   {Color::FromBytes(255, 80, 80), 1.0f}},
                                  {});
  crowd->_verticalSpeedLerpStart = 0.0f;
  GameObject* cars = GameObject::Create("Cars", world->GetTransform());
  GameObject* trafficObject = GameObject::Create("Traffic", world->GetTransform());
  auto* traffic = trafficObject->AddComponent<TrafficController>();
  traffic->SetSceneReferences({cars->GetTransform()});
  for (const char* car : kCrowdCarPrefabs) traffic->_carPrefabs.emplace_back(car);
  // No cars are to come while the run waits for the first touch; the level controller releases the
  // traffic with the crowd.
  traffic->StopCarSpawn();

  // The endless course's own ground, laid when that course starts.
  GameObject* endlessFloorObject = GameObject::Create("EndlessFloor", world->GetTransform());
  auto* endlessFloor = endlessFloorObject->AddComponent<CrowdEndlessFloor>();
  endlessFloor->SetSceneReferences({std::move(bakedFloor)});

  auto* level = world->AddComponent<CrowdRunLevelController>();
  const CrowdRunnerUi ui = CrowdRunnerUi::Build(camera);
  // Filled by position in the order of SceneReferences, so a field added or moved there must be
  // matched here.
  level->SetSceneReferences({camera, crowd, traffic, course->GetTransform(), ui.bonusBar, ui.bonusRoom,
                             ui.leaderIndicator, ui.nickname, ui.gameProgress, ui.levelProgress, endlessFloor});
  // Comes after the references are set, because the level's camera and other getters have nothing
  // to return before that.
  BuildSkinShop(level);
  // Must follow the floor and its surface, or there would be no ground for the members' agents to
  // walk on.
  engine::NavMesh::Current().Build();
}

}  // namespace orvane
