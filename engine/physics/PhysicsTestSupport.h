#pragma once
// Builders shared by the physics tests: bodies, static boxes and a closed box to drop things into.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace testing_support {

using namespace engine;

inline GameObject* StaticBox(const std::string& name, const Vec3& position, const Vec3& size, int layer = 0) {
  GameObject* go = GameObject::Create(name);
  go->SetLayer(layer);
  go->GetTransform()->SetPosition(position);
  go->AddComponent<BoxCollider>()->SetSize(size);
  return go;
}

inline Rigidbody* DynamicBox(const std::string& name, const Vec3& position, const Vec3& size = {1, 1, 1}, int layer = 0,
                             float mass = 1.0f) {
  GameObject* go = GameObject::Create(name);
  go->SetLayer(layer);
  go->GetTransform()->SetPosition(position);
  go->AddComponent<BoxCollider>()->SetSize(size);
  auto* rb = go->AddComponent<Rigidbody>();
  rb->SetMass(mass);
  return rb;
}

inline Rigidbody* DynamicSphere(const std::string& name, const Vec3& position, float radius, int layer = 0) {
  GameObject* go = GameObject::Create(name);
  go->SetLayer(layer);
  go->GetTransform()->SetPosition(position);
  go->AddComponent<SphereCollider>()->SetRadius(radius);
  return go->AddComponent<Rigidbody>();
}

// The inner size of a closed box: a ground at y = 0, a ceiling, and four walls, each `thickness`
// thick, around x in [-halfX, halfX], y in [0, height], z in [-halfZ, halfZ].
struct Enclosure {
  float halfX = 4;
  float halfZ = 4;
  float height = 12;
  float thickness = 1;

  void Build() const {
    const float t = thickness;
    StaticBox("Ground", {0, -t / 2, 0}, {2 * halfX + 2 * t, t, 2 * halfZ + 2 * t});
    StaticBox("Ceiling", {0, height + t / 2, 0}, {2 * halfX + 2 * t, t, 2 * halfZ + 2 * t});
    StaticBox("Left", {-halfX - t / 2, height / 2, 0}, {t, height, 2 * halfZ});
    StaticBox("Right", {halfX + t / 2, height / 2, 0}, {t, height, 2 * halfZ});
    StaticBox("Back", {0, height / 2, halfZ + t / 2}, {2 * halfX, height, t});
    StaticBox("Front", {0, height / 2, -halfZ - t / 2}, {2 * halfX, height, t});
  }
  // Inside the inner space, or at most `slack` deep in a wall.
  bool Contains(const Vec3& p, float slack = 0) const {
    return p.x > -halfX - slack && p.x < halfX + slack && p.y > -slack && p.y < height + slack &&
           p.z > -halfZ - slack && p.z < halfZ + slack;
  }
};

}  // namespace testing_support
