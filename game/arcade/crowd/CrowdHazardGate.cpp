/*
 * Turns rows of hazard data into a gate of saws, guns, lasers, jaws, spikes, diamonds and blockers
 * across the course. BuildCrowdHazardGate goes through the rows, BuildCrowdHazard picks a builder
 * by kind, and the builder adds bodies, shapes, looks and a controller under the hazard's root,
 * then copies the row's numbers into the controller. Row positions are x and y in the gate's plane
 * and are set in world space. Guns, lasers and the still diamond name prefabs by key, so
 * RegisterCrowdHazardContent must have run before those are spawned.
 */
#include "game/arcade/crowd/CrowdHazardGate.h"

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/mesh/PrimitiveMesh.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/sprite/SpriteRenderer.h"
#include "game/arcade/crowd/CollidableCollisionWrapper.h"
#include "game/arcade/crowd/CollidablePath.h"
#include "game/arcade/crowd/CrowdTypes.h"
#include "game/arcade/crowd/DiamondSupportCircleMoveController.h"
#include "game/arcade/crowd/DiamondSupportStableController.h"
#include "game/arcade/crowd/DiamondSupportStraightMoveController.h"
#include "game/arcade/crowd/GunObstacleCircleMoveController.h"
#include "game/arcade/crowd/GunObstacleStraightMoveController.h"
#include "game/arcade/crowd/GunProjectileController.h"
#include "game/arcade/crowd/LaserBlockerController.h"
#include "game/arcade/crowd/LaserObstacleStraightMoveController.h"
#include "game/arcade/crowd/SawObstacleCircleMoveController.h"
#include "game/arcade/crowd/SawObstacleStraightMoveController.h"
#include "game/arcade/crowd/ShredderObstacleStraightMoveController.h"
#include "game/arcade/crowd/SpikeObstacleRevolveController.h"
#include "game/gameplay/board/ParticleSpawner.h"

namespace orvane {
namespace {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Vec2;
using engine::Vec3;

const Color kSteel = Color::FromBytes(185, 190, 200);
const Color kDanger = Color::FromBytes(225, 45, 45);
const Color kPath = Color::FromBytes(45, 45, 55);
const Color kGem = Color::FromBytes(60, 220, 255);
const Color kBeam = Color::FromBytes(255, 40, 60);

// Lifts a row's point into the world on the gate's plane. The result already holds the gate's z,
// so it belongs in SetPosition; used as a local position under the gate's root it would add that z
// twice.
Vec3 At(const Vec2& p) { return {p.x, p.y, CrowdHazardGate::kZ}; }

// Adds a coloured shape for looks alone: it has no collider, so changing one does not change what
// the hazard hits. The segment count matters for round shapes. The new object becomes the parent's
// last child, which SawLook relies on.
void Solid(GameObject& parent, const char* name, PrimitiveType type, const Vec3& size, const Vec3& local,
           const Vec3& euler, const Color& color, int segments = 16) {
  GameObject* go = GameObject::Create(name, parent.GetTransform());
  go->GetTransform()->SetLocalPosition(local);
  go->GetTransform()->SetLocalEulerAngles(euler);
  go->AddComponent<engine::MeshFilter>()->SetMesh(
      std::make_shared<engine::Mesh>(engine::PrimitiveMesh::Create(type, size, segments)));
  go->AddComponent<engine::MeshRenderer>()->SetColor(color);
}

// The sprite starts at its parent's origin with no size set; callers that need a place or a size
// set it on the returned renderer. The order decides which of several overlapping sprites is drawn
// on top.
engine::SpriteRenderer* Sprite(GameObject& parent, const char* name, const char* sprite, const Color& color,
                               int order = 0) {
  GameObject* go = GameObject::Create(name, parent.GetTransform());
  auto* s = go->AddComponent<engine::SpriteRenderer>();
  s->SetSprite(sprite);
  s->SetColor(color);
  s->SetSortingOrder(order);
  return s;
}

engine::Transform* Point(GameObject& parent, const char* name, const Vec3& position) {
  GameObject* go = GameObject::Create(name, parent.GetTransform());
  // A world position, set after parenting, so where the parent stands makes no difference to where
  // the marker lands.
  go->GetTransform()->SetPosition(position);
  return go->GetTransform();
}

// A kinematic body that hands its contacts to the hazard above it; a hazard kills by the tag
// "Car", a support is taken by the tag "Diamond" through its trigger.
engine::Rigidbody* Body(GameObject& root, const char* name, const Vec3& position, float aim, bool support) {
  GameObject* go = GameObject::Create(name, root.GetTransform());
  go->SetTag(support ? CrowdTags::kDiamond : CrowdTags::kCar);
  go->GetTransform()->SetPosition(position);
  // The aim is in degrees about z. Guns and emitters are modelled pointing along +x, so 0 faces
  // right, 90 up and 180 left.
  go->GetTransform()->SetRotation(CollidablePath::ZRotation(aim));
  auto* body = go->AddComponent<engine::Rigidbody>();
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  go->AddComponent<CollidableCollisionWrapper>();
  return body;
}

void SphereShape(engine::Rigidbody* body, float radius, bool trigger) {
  auto* sphere = body->GetGameObject()->AddComponent<engine::SphereCollider>();
  sphere->SetRadius(radius);
  sphere->SetIsTrigger(trigger);
}

void BoxShape(engine::Rigidbody* body, const Vec3& size) {
  body->GetGameObject()->AddComponent<engine::BoxCollider>()->SetSize(size);
}

void SawLook(engine::Rigidbody* body) {
  constexpr float kRadius = 0.55f;
  SphereShape(body, kRadius, false);
  GameObject& go = *body->GetGameObject();
  // A cylinder stands along y, so 90 degrees about x lays its axis along z and turns the disc to
  // face along the course.
  Solid(go, "Blade", PrimitiveType::Cylinder, {kRadius * 2.0f, 0.12f, 0}, {0, 0, 0}, {90, 0, 0}, kSteel, 20);
  for (int i = 0; i < 4; ++i) {
    Solid(go, "Tooth", PrimitiveType::Box, {0.22f, 0.22f, 0.1f}, {0, 0, 0}, {0, 0, 45.0f + 90.0f * i}, kSteel);
    // Moves the tooth just made, the last child, from the centre to the rim: i = 0 puts it at
    // (0.55, 0) and i = 1 at (0, 0.55). Nothing may be added between the two calls.
    go.GetTransform()
        ->GetChild(go.GetTransform()->GetChildCount() - 1)
        ->SetLocalPosition(CollidablePath::ZRotation(90.0f * i) * Vec3(kRadius, 0, 0));
  }
  Solid(go, "Hub", PrimitiveType::Cylinder, {0.3f, 0.16f, 0}, {0, 0, 0}, {90, 0, 0}, kDanger);
}

// The trigger's radius of 0.45 is a little more than the gem's own 0.35, so a diamond is taken
// slightly before it is touched. Six sides and a half turn about x make the cone look like a cut
// stone standing on its point.
void GemLook(engine::Rigidbody* body) {
  SphereShape(body, 0.45f, true);
  Solid(*body->GetGameObject(), "Gem", PrimitiveType::Cone, {0.7f, 0.8f, 0}, {0, 0, 0}, {180, 0, 0}, kGem, 6);
}

// The timing every moving hazard takes from its row; a circle's radius too.
template <class Controller>
void SetMoveTiming(Controller* c, const CrowdHazard& h) {
  c->_moveTotalTime = h.totalTime;
  c->_moveStartTime = h.startTime;
}
// Shared by the circling saw, gun and diamond. The braced list must follow the order of the
// controller's scene references: the centre first, then the sprite of the path.
template <class Controller>
void SetCircleMove(Controller* c, GameObject& root, const CrowdHazard& h, const Color& pathColor) {
  c->_moveRadius = h.radius;
  SetMoveTiming(c, h);
  c->SetSceneReferences({Point(root, "Center", At(h.centre)), Sprite(root, "Path", "Circle", pathColor)});
}
// Both ends are separate markers under the root instead of under the moving body, so they do not
// travel with it.
template <class Controller>
void SetStraightMove(Controller* c, GameObject& root, const CrowdHazard& h) {
  SetMoveTiming(c, h);
  c->SetSceneReferences(
      {Point(root, "Start", At(h.from)), Point(root, "End", At(h.to)), Sprite(root, "Path", "White", kPath)});
}

GameObject* BuildSawCircle(GameObject& root, const CrowdHazard& h) {
  // The body starts at the top of its circle: centre (-4.6, 2.1) with radius 1.5 puts it at (-4.6,
  // 3.6). The circling gun and diamond start the same way.
  engine::Rigidbody* body = Body(root, "Saw", At(h.centre + Vec2(0, h.radius)), 0, false);
  SawLook(body);
  auto* c = root.AddComponent<SawObstacleCircleMoveController>();
  c->_rigidbody = body;
  c->_rotateSpeed = h.rotateSpeed;
  SetCircleMove(c, root, h, kPath);
  return &root;
}

GameObject* BuildSawStraight(GameObject& root, const CrowdHazard& h) {
  engine::Rigidbody* body = Body(root, "Saw", At(h.from), 0, false);
  SawLook(body);
  auto* c = root.AddComponent<SawObstacleStraightMoveController>();
  c->_rigidbody = body;
  c->_rotateSpeed = h.rotateSpeed;
  SetStraightMove(c, root, h);
  return &root;
}

// Shapes the gun and returns its muzzle. The collider covers the housing, not the barrel.
engine::Transform* GunLook(engine::Rigidbody* body) {
  BoxShape(body, {0.8f, 0.45f, 0.45f});
  GameObject& go = *body->GetGameObject();
  Solid(go, "Housing", PrimitiveType::Box, {0.8f, 0.45f, 0.45f}, {0, 0, 0}, {0, 0, 0}, Color::FromBytes(60, 65, 80));
  Solid(go, "Barrel", PrimitiveType::Cylinder, {0.2f, 0.5f, 0}, {0.5f, 0, 0}, {0, 0, 90}, kDanger);
  GameObject* fire = GameObject::Create("FirePoint", go.GetTransform());
  // The barrel is 0.5 long around x 0.5, so its tip is at 0.75 and shots start there. As a child
  // of the body, the point turns with the aim.
  fire->GetTransform()->SetLocalPosition({0.75f, 0, 0});
  return fire->GetTransform();
}

// Takes the base class, so both kinds of gun are armed alike. The gun gets the key of its
// projectile, which must be the one registered in RegisterCrowdHazardContent.
void ArmGun(GunObstacleController* gun, engine::Rigidbody* body, engine::Transform* fire, const CrowdHazard& h) {
  gun->_rigidbody = body;
  gun->_gunFireStartTransform = fire;
  gun->_gunProjectilePrefab = CrowdHazardGate::kGunProjectilePrefab;
  gun->_gunProjectileFireOnStart = h.fireOnStart;
  gun->_gunProjectileFireIntervalTime = h.fireInterval;
}

GameObject* BuildGunCircle(GameObject& root, const CrowdHazard& h) {
  engine::Rigidbody* body = Body(root, "Gun", At(h.centre + Vec2(0, h.radius)), h.aim, false);
  engine::Transform* fire = GunLook(body);
  auto* c = root.AddComponent<GunObstacleCircleMoveController>();
  ArmGun(c, body, fire, h);
  SetCircleMove(c, root, h, kPath);
  return &root;
}

GameObject* BuildGunStraight(GameObject& root, const CrowdHazard& h) {
  engine::Rigidbody* body = Body(root, "Gun", At(h.from), h.aim, false);
  engine::Transform* fire = GunLook(body);
  auto* c = root.AddComponent<GunObstacleStraightMoveController>();
  ArmGun(c, body, fire, h);
  // The straight gun takes a turning speed from its row; the circling one above does not, so
  // setting it in such a row changes nothing.
  c->_rotateSpeed = h.rotateSpeed;
  SetStraightMove(c, root, h);
  return &root;
}

// The beam hangs on a chain of objects: emitter, LaserStart at the lens, LaserBody as a pivot,
// then the sprite. Because the chain is under the emitter, the beam follows its movement and its
// aim.
GameObject* BuildLaser(GameObject& root, const CrowdHazard& h) {
  engine::Rigidbody* body = Body(root, "Emitter", At(h.from), h.aim, false);
  BoxShape(body, {0.5f, 0.5f, 0.45f});
  GameObject& emitter = *body->GetGameObject();
  Solid(emitter, "Housing", PrimitiveType::Box, {0.5f, 0.5f, 0.45f}, {0, 0, 0}, {0, 0, 0},
        Color::FromBytes(60, 65, 80));
  Solid(emitter, "Lens", PrimitiveType::Cylinder, {0.24f, 0.12f, 0}, {0.28f, 0, 0}, {0, 0, 90}, kBeam);
  GameObject* start = GameObject::Create("LaserStart", emitter.GetTransform());
  start->GetTransform()->SetLocalPosition({0.3f, 0, 0});
  GameObject* pivot = GameObject::Create("LaserBody", start->GetTransform());
  engine::SpriteRenderer* beam = Sprite(*pivot, "Beam", "White", Color(1.0f, 0.16f, 0.24f, 0.85f), 1);
  // Half a unit up from the pivot, so a sprite one unit tall has its lower end on the pivot.
  // Scaling the pivot then lengthens the beam away from the lens instead of both ways.
  beam->GetTransform()->SetLocalPosition({0, 0.5f, 0});
  // Under the root, not the emitter, so it does not inherit the emitter's turning. Order 2 puts it
  // over the beam at 1 and the path at 0.
  engine::SpriteRenderer* endpoint = Sprite(root, "Endpoint", "Circle", kBeam, 2);
  endpoint->SetSize({0.35f, 0.35f});
  auto* c = root.AddComponent<LaserObstacleStraightMoveController>();
  c->_rigidbody = body;
  SetMoveTiming(c, h);
  c->_rotateSpeed = h.rotateSpeed;
  c->_laserMaxDistance = h.laserMaxDistance;
  c->_laserHitParticle = CrowdHazardGate::kHitParticlePrefab;
  c->SetSceneReferences({Point(root, "Start", At(h.from)), Point(root, "End", At(h.to)),
                         Sprite(root, "Path", "White", kPath), start->GetTransform(), beam, endpoint});
  return &root;
}

GameObject* BuildShredder(GameObject& root, const CrowdHazard& h) {
  const Vec2 along = h.to - h.from;
  // The jaws are turned along their travel: from (3.6, 0.4) to (3.6, 1.9) is straight up, so the
  // angle is 90. The box is 0.35 thick along that direction and 1.0 wide across it.
  const float angle = CollidablePath::ZAngle({along.x, along.y, 0});
  auto jaw = [&](const char* name) {
    engine::Rigidbody* body = Body(root, name, At(h.from), angle, false);
    BoxShape(body, {0.35f, 1.0f, 0.45f});
    Solid(*body->GetGameObject(), "Jaw", PrimitiveType::Box, {0.35f, 1.0f, 0.45f}, {0, 0, 0}, {0, 0, 0}, kDanger);
    return body;
  };
  engine::Rigidbody* main = jaw("MainJaw");
  engine::Rigidbody* mirror = jaw("MirrorJaw");
  auto* c = root.AddComponent<ShredderObstacleStraightMoveController>();
  c->_rigidbody = main;
  // Set by hand instead of through SetMoveTiming, because a shredder has separate tension and
  // release times; the row's totalTime is not read.
  c->_moveStartTime = h.startTime;
  c->_moveTensionTime = h.tensionTime;
  c->_moveReleaseTime = h.releaseTime;
  c->_moveReleaseFirst = h.releaseFirst;
  c->SetSceneReferences({mirror, Point(root, "MainStart", At(h.from)), Point(root, "MainEnd", At(h.to)),
                         Point(root, "MirrorStart", At(h.to)), Point(root, "MirrorEnd", At(h.to)),
                         Sprite(root, "MainPath", "White", kPath), Sprite(root, "MirrorPath", "White", kPath)});
  return &root;
}

GameObject* BuildSpike(GameObject& root, const CrowdHazard& h) {
  // The root is moved before it has children. Moving it afterwards would drag the body and the
  // centre marker along.
  root.GetTransform()->SetPosition(At(h.from));
  engine::Rigidbody* body = Body(root, "Spike", At(h.from), 0, false);
  BoxShape(body, {0.45f, 0.45f, 0.45f});
  // A turn of -90 about z points the cone along +x. With the shipped spike at (1.5, 4) and its
  // centre at (0, 4), that is outward from the centre.
  Solid(*body->GetGameObject(), "Point", PrimitiveType::Cone, {0.45f, 0.7f, 0}, {0, 0, 0}, {0, 0, -90}, kSteel, 8);
  Solid(*body->GetGameObject(), "Base", PrimitiveType::Box, {0.45f, 0.45f, 0.45f}, {0, 0, 0}, {0, 0, 0}, kDanger);
  auto* c = root.AddComponent<SpikeObstacleRevolveController>();
  c->_rigidbody = body;
  c->_revolveSpeed = h.revolveSpeed;
  c->_revolveStartAngle = h.revolveStartAngle;
  c->SetSceneReferences({Point(root, "Center", At(h.centre))});
  return &root;
}

GameObject* BuildDiamondCircle(GameObject& root, const CrowdHazard& h) {
  engine::Rigidbody* body = Body(root, "Support", At(h.centre + Vec2(0, h.radius)), 0, true);
  GemLook(body);
  auto* c = root.AddComponent<DiamondSupportCircleMoveController>();
  c->_rigidbody = body;
  SetCircleMove(c, root, h, Color(0.2f, 0.75f, 0.9f, 0.25f));
  return &root;
}

GameObject* BuildDiamondStraight(GameObject& root, const CrowdHazard& h) {
  engine::Rigidbody* body = Body(root, "Support", At(h.from), 0, true);
  GemLook(body);
  auto* c = root.AddComponent<DiamondSupportStraightMoveController>();
  c->_rigidbody = body;
  SetStraightMove(c, root, h);
  return &root;
}

// Stands still, so it takes no timing, path or scene references. Of the three diamonds it is the
// one given the confetti prefab.
GameObject* BuildDiamondStable(GameObject& root, const CrowdHazard& h) {
  engine::Rigidbody* body = Body(root, "Support", At(h.from), 0, true);
  GemLook(body);
  auto* c = root.AddComponent<DiamondSupportStableController>();
  c->_rigidbody = body;
  c->_confettiParticleSpawnerPrefab = CrowdHazardGate::kConfettiPrefab;
  return &root;
}

// Differs from the other hazards: there is no body or tag, and the sprite, collider and layer are
// on the root itself. Its collider is a 2D one, while the bodies of the other hazards have 3D
// shapes. The row's size goes to the controller, along with the sprite and the box.
GameObject* BuildBlocker(GameObject& root, const CrowdHazard& h) {
  root.SetLayer(LaserBlockerController::kLayer);
  root.GetTransform()->SetPosition(At(h.from));
  auto* sprite = root.AddComponent<engine::SpriteRenderer>();
  sprite->SetSprite("White");
  sprite->SetColor(Color::FromBytes(250, 200, 40));
  auto* box = root.AddComponent<engine::BoxCollider2D>();
  auto* c = root.AddComponent<LaserBlockerController>();
  c->_laserBlockerSize = h.size;
  c->SetSceneReferences({sprite, box});
  return &root;
}

// Fills in a prefab's root, so the tag, body and collider belong to the root itself. The tag is
// the one that makes hazards deadly.
void BuildProjectile(GameObject& root) {
  root.SetTag(CrowdTags::kCar);
  auto* body = root.AddComponent<engine::Rigidbody>();
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  root.AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.16f, 0.16f});
  GameObject* spriteObject = GameObject::Create("Sprite", root.GetTransform());
  // The scale matches the collider's 0.5 by 0.16. It is put on a child because on the root it
  // would also shrink the collider and the head's offset.
  spriteObject->GetTransform()->SetLocalScale({0.5f, 0.16f, 1.0f});
  auto* sprite = spriteObject->AddComponent<engine::SpriteRenderer>();
  sprite->SetSprite("White");
  sprite->SetColor(Color::FromBytes(255, 150, 30));
  GameObject* head = GameObject::Create("Head", root.GetTransform());
  // Half of the 0.5 length, which is the projectile's front end.
  head->GetTransform()->SetLocalPosition({0.25f, 0, 0});
  auto* projectile = root.AddComponent<GunProjectileController>();
  projectile->_rigidbody = body;
  projectile->_projectileHitParticle = CrowdHazardGate::kHitParticlePrefab;
  projectile->SetSceneReferences({sprite, head->GetTransform()});
}

void BuildBurst(GameObject& root, const Color& color, int count, float size) {
  auto* ps = root.AddComponent<engine::ParticleSystem>();
  ps->duration = 0.3f;
  ps->startLifetime = 0.7f;
  // With no steady rate, the particles all come from the single burst at time 0.
  ps->rateOverTime = 0.0f;
  ps->bursts = {{0.0f, count}};
  ps->startSize = size;
  ps->startColor = color;
  root.AddComponent<ParticleSpawner>()->SetSceneReferences({ps});
}

}  // namespace

const CrowdHazardGate& CrowdHazardGate::Shipped() {
  // Built on the first call and shared afterwards; the language makes this first call safe from
  // several threads. Callers get a const reference and cannot change the rows.
  static const CrowdHazardGate gate = [] {
    using K = CrowdHazardKind;
    CrowdHazardGate g;
    // Takes the row by value, so h can be changed for the next one. What is not set again carries
    // over until h is reset with {}.
    auto add = [&g](CrowdHazard h) { g.hazards.push_back(h); };
    CrowdHazard h;
    // Saws orbiting down to the course at both edges, one sweeping over the heads, one pumping.
    h = {};
    h.kind = K::SawCircle, h.centre = {-4.6f, 2.1f}, h.radius = 1.5f, h.totalTime = 3.0f, h.rotateSpeed = -400.0f;
    add(h);
    // Keeps the kind, the radius of 1.5 and the time of 3.0 from the saw before. It mirrors that
    // saw in x, spins the other way and has a start time of 1.5, half its total.
    h.centre = {4.6f, 2.1f}, h.startTime = 1.5f, h.rotateSpeed = 400.0f;
    add(h);
    h = {};
    h.kind = K::SawStraight, h.from = {-5.0f, 4.5f}, h.to = {5.0f, 4.5f}, h.totalTime = 4.0f, h.rotateSpeed = -360.0f;
    add(h);
    // The lower end is at y 0.55, the blade's radius, so the saw's collider just comes down to y
    // 0.
    h.from = {-3.4f, 0.55f}, h.to = {-3.4f, 3.9f}, h.totalTime = 1.2f, h.rotateSpeed = 500.0f;
    add(h);
    // Jaws over the opening and at its right.
    h = {};
    h.kind = K::Shredder, h.from = {-3.0f, 5.6f}, h.to = {0.0f, 5.6f}, h.tensionTime = 1.0f, h.releaseTime = 0.5f;
    add(h);
    // The tension time of 1.0 and release time of 0.5 carry over from the first shredder.
    h.from = {3.6f, 0.4f}, h.to = {3.6f, 1.9f}, h.releaseFirst = false, h.startTime = 0.3f;
    add(h);
    h = {};
    h.kind = K::Spike, h.from = {1.5f, 4.0f}, h.centre = {0.0f, 4.0f}, h.revolveSpeed = 120.0f;
    add(h);
    // Diamonds within the crowd's reach.
    h = {};
    // The circle runs from y 1.3 to 3.1.
    h.kind = K::DiamondCircle, h.centre = {-1.2f, 2.2f}, h.radius = 0.9f, h.totalTime = 4.0f;
    add(h);
    h = {};
    h.kind = K::DiamondStraight, h.from = {0.6f, 1.2f}, h.to = {2.0f, 1.2f}, h.totalTime = 1.5f;
    add(h);
    h = {};
    h.kind = K::DiamondStable, h.from = {0.0f, 1.1f};
    add(h);
    // Guns: one on the left post firing across above the heads into the right post, one orbiting
    // above the top beam.
    h = {};
    h.kind = K::GunStraight, h.from = {-6.2f, 2.7f}, h.to = {-6.2f, 3.5f}, h.totalTime = 2.0f, h.fireInterval = 1.5f;
    add(h);
    h = {};
    // With radius 0.6 around y 7.6 the gun's centre comes down to 7.0, the upper edge of the top
    // beam, and the aim of 90 fires upwards, away from the gate.
    h.kind = K::GunCircle, h.centre = {0.0f, 7.6f}, h.radius = 0.6f, h.totalTime = 5.0f, h.aim = 90.0f;
    add(h);
    // Lasers: one across into the right post, one short beam from the right post that meets nothing.
    h = {};
    h.kind = K::Laser, h.from = {-6.3f, 1.1f}, h.to = {-6.3f, 1.9f}, h.totalTime = 2.5f, h.laserMaxDistance = 14.0f;
    add(h);
    h = {};
    // Both ends are the same point, so this laser stays in place. Its lens is 0.3 in front of the
    // emitter, so the beam starts at x 6.0, left of the right post's blocker, and with length 5
    // ends at x 1.0.
    h.kind = K::Laser, h.from = {6.3f, 4.0f}, h.to = {6.3f, 4.0f}, h.totalTime = 0.0f, h.aim = 180.0f,
    h.laserMaxDistance = 5.0f;
    add(h);
    // Blockers: the right post and the top beam.
    h = {};
    // At 3.6 tall around y 2.4 it covers y 0.6 to 4.2. That takes in the left gun's travel from
    // 2.7 to 3.5 and the long laser's from 1.1 to 1.9; moving either outside this span would let
    // it pass the post.
    h.kind = K::Blocker, h.from = {6.4f, 2.4f}, h.size = {0.4f, 3.6f};
    add(h);
    h.from = {0.0f, 6.8f}, h.size = {14.0f, 0.4f};
    add(h);
    return g;
  }();
  return gate;
}

// Hands over builders, which run on a prefab's root when one is needed. The two bursts are wrapped
// in lambdas because BuildBurst takes a colour, count and size besides the root.
void RegisterCrowdHazardContent() {
  engine::Resources::RegisterPrefab(CrowdHazardGate::kGunProjectilePrefab, BuildProjectile);
  engine::Resources::RegisterPrefab(CrowdHazardGate::kHitParticlePrefab, [](GameObject& root) {
    BuildBurst(root, Color::FromBytes(255, 120, 60), 12, 0.15f);
  });
  engine::Resources::RegisterPrefab(CrowdHazardGate::kConfettiPrefab, [](GameObject& root) {
    BuildBurst(root, Color::FromBytes(255, 220, 90), 24, 0.2f);
  });
}

engine::GameObject* BuildCrowdHazard(const CrowdHazard& hazard, engine::Transform* parent) {
  // Indexed by the kind's number, so the names must stand in the order of the enum. A new kind
  // needs a name at its place here and a case in the switch.
  static constexpr const char* kNames[] = {"GunCircle",       "GunStraight",   "Laser",       "SawCircle",
                                           "SawStraight",     "Shredder",      "Spike",       "DiamondCircle",
                                           "DiamondStraight", "DiamondStable", "LaserBlocker"};
  GameObject* root = GameObject::Create(kNames[static_cast<int>(hazard.kind)], parent);
  switch (hazard.kind) {
    case CrowdHazardKind::GunCircle: return BuildGunCircle(*root, hazard);
    case CrowdHazardKind::GunStraight: return BuildGunStraight(*root, hazard);
    case CrowdHazardKind::Laser: return BuildLaser(*root, hazard);
    case CrowdHazardKind::SawCircle: return BuildSawCircle(*root, hazard);
    case CrowdHazardKind::SawStraight: return BuildSawStraight(*root, hazard);
    case CrowdHazardKind::Shredder: return BuildShredder(*root, hazard);
    case CrowdHazardKind::Spike: return BuildSpike(*root, hazard);
    case CrowdHazardKind::DiamondCircle: return BuildDiamondCircle(*root, hazard);
    case CrowdHazardKind::DiamondStraight: return BuildDiamondStraight(*root, hazard);
    case CrowdHazardKind::DiamondStable: return BuildDiamondStable(*root, hazard);
    case CrowdHazardKind::Blocker: return BuildBlocker(*root, hazard);
  }
  return root;
}

engine::GameObject* BuildCrowdHazardGate(const CrowdHazardGate& gate, engine::Transform* parent) {
  engine::Engine& engine = engine::Engine::Instance();
  // Opens a batch that EndBatch closes after the last post is made; a return added in between
  // would leave it open.
  engine.BeginBatch();
  GameObject* root = GameObject::Create("HazardGate", parent);
  root->GetTransform()->SetPosition({0, 0, CrowdHazardGate::kZ});
  for (const CrowdHazard& hazard : gate.hazards) BuildCrowdHazard(hazard, root->GetTransform());
  // The posts the guns, lasers and the top beam hang on.
  for (float x : {-6.9f, 6.9f}) {
    // Placed locally, so z 0 is the gate's plane. Each post is 7.0 tall around y 3.5 and stands
    // from 0 to 7. Having no collider, the posts stop nothing; the blocker rows do that.
    Solid(*root, "Post", PrimitiveType::Box, {0.5f, 7.0f, 0.5f}, {x, 3.5f, 0}, {0, 0, 0}, Color::FromBytes(70, 75, 90));
  }
  engine.EndBatch();
  return root;
}

}  // namespace orvane
