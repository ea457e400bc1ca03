/*
 * Runs a Box2D world for the engine's collider and rigidbody components. Components register when
 * enabled and are queued when a shape changes; Flush() turns the queue into fixtures, and
 * SyncTransforms() calls it before each step or query. Step() then moves Box2D on, writes poses
 * back to the transforms, finds trigger overlaps by its own search and delivers reports last, once
 * Box2D has finished and handlers may change the scene. The engine side uses degrees, Box2D
 * radians. The component methods at the end keep settings in their own fields and pass them to the
 * body while there is one.
 */
#include "engine/physics2d/PhysicsWorld2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/CollisionListener2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine {
namespace {

constexpr float kRadToDeg = 57.29577951308232f;
constexpr float kDegToRad = 0.017453292519943295f;

// Flush() uses this to pass over colliders that were switched off after they were queued, and
// bodies that may not take shapes.
bool IsLive(const Component* c) {
  return c != nullptr && c->IsActiveAndEnabled() && !c->GetGameObject()->IsDestroyed();
}

// Flush() stores the collider's address in the fixture definition's user data; this cast relies on
// nothing else being put there.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// The 2D pose of a transform: its world x and y, and its turn about z in degrees.
struct Pose2D {
  Vec2 position{0};
  float angle = 0.0f;
};

Pose2D ReadPose(const Transform* t) {
  const Vec3 p = t->GetPosition();
  const Quat q = t->GetRotation();
  // The turn about z of the rotation's projection on the plane.
  const Vec3 right = q * kVec3Right;
  // A quarter turn about z takes right to (0, 1), and atan2(1, 0) gives 90 degrees. Results lie
  // between -180 and 180.
  return {{p.x, p.y}, std::atan2(right.y, right.x) * kRadToDeg};
}

// Depth is kept, but the rotation becomes a pure turn about z, so a tilt about x or y is lost once
// a body drives the object.
void WritePose(Transform* t, const Vec2& position, float angleDegrees) {
  const float z = t->GetPosition().z;
  t->SetPositionAndRotation({position.x, position.y, z}, AngleAxis(angleDegrees, kVec3Forward));
}

b2Vec2 ToB2(const Vec2& v) { return {v.x, v.y}; }
Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

template <class Call>
void CallListeners(GameObject* go, const Call& call) {
  // Listeners added by a handler are heard from the next report on.
  const std::size_t count = go->Components().size();
  // A handler may also remove components, so the index is checked against the present size as well
  // as the size at the start.
  for (std::size_t i = 0; i < count && i < go->Components().size(); ++i) {
    Component* c = go->Components()[i].get();
    auto* listener = dynamic_cast<CollisionListener2D*>(c);
    if (listener == nullptr || !c->IsActiveAndEnabled()) continue;
    // Exceptions are caught for each listener, so one failing handler neither silences the others
    // nor breaks out of Step().
    try {
      call(*listener);
    } catch (const std::exception& e) {
      Debug::LogException(e);
    } catch (...) {
      Debug::LogException("Physics2D: a contact handler threw a non-standard exception.");
    }
  }
}

// Calls the listeners of a collider's object and, when it is another, of its body's object.
template <class Call>
void Deliver(Collider2D* receiver, const Call& call) {
  GameObject* own = receiver->GetGameObject();
  CallListeners(own, call);
  Rigidbody2D* rb = receiver->GetAttachedRigidbody();
  // The comparison with own keeps a collider on the body's own object from being reported twice to
  // the same listeners.
  if (rb != nullptr && rb->GetGameObject() != own && !rb->GetGameObject()->IsDestroyed()) {
    CallListeners(rb->GetGameObject(), call);
  }
}

}  // namespace

// Holds the Box2D world and serves as its contact listener and filter. Callbacks arrive while
// Box2D is stepping and must not change the world, so they only record events, which
// PhysicsWorld2D::Step() delivers later.
struct PhysicsWorld2D::Impl : public b2ContactListener, public b2ContactFilter {
  explicit Impl(Engine& e) : engine(&e), world(b2Vec2(0.0f, -9.81f)) {
    world.SetContactListener(this);
    world.SetContactFilter(this);
    // With sleeping off, a resting body reacts to new gravity or to ground that was moved away
    // without being woken.
    world.SetAllowSleeping(false);
    ignore.fill(0);
  }

  // Waits between the Box2D callback and delivery. The references can turn null in that time, so
  // both are checked before use.
  struct ContactEvent {
    bool begin = true;
    Ref<Collider2D> a;
    Ref<Collider2D> b;
    std::vector<ContactPoint2D> points;  // normals from a towards b
    // Read when the contact is recorded. For a new contact that is before Box2D has solved it, so
    // a bounce does not show yet.
    Vec2 velocityA{0};
    Vec2 velocityB{0};
  };
  // Two overlapping colliders of which at least one is a trigger. Order and equality use the
  // sequence numbers, not the addresses, so reports come in a repeatable order.
  struct TriggerPair {
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    std::uint64_t seqA = 0;
    std::uint64_t seqB = 0;
    bool operator<(const TriggerPair& o) const { return std::tie(seqA, seqB) < std::tie(o.seqA, o.seqB); }
    bool operator==(const TriggerPair& o) const { return seqA == o.seqA && seqB == o.seqB; }
  };
  struct TriggerEvent {
    bool enter = true;
    Ref<Collider2D> a;
    Ref<Collider2D> b;
  };

  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    // Triggers find their overlaps themselves after the step (Box2D reports no contact between two
    // bodies that are not dynamic, and the zones here are static or kinematic).
    if (fa->IsSensor() || fb->IsSensor()) return false;
    // Uses the layer copied at the last sync, not the object's present one; SyncTransforms()
    // notices a difference and has the contacts filtered again.
    return LayersCollide(ColliderOf(fa)->filteredLayer_, ColliderOf(fb)->filteredLayer_);
  }
  // Row la holds one bit for each layer it ignores. Masking with 31 keeps the index and the shift
  // in range, so layer 33 is treated as layer 1.
  bool LayersCollide(int la, int lb) const { return (ignore[la & 31] & (1u << (lb & 31))) == 0; }

  void BeginContact(b2Contact* contact) override { Record(contact, true); }
  void EndContact(b2Contact* contact) override { Record(contact, false); }

  void Record(b2Contact* contact, bool begin) {
    if (suppress > 0) return;
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    ContactEvent ev;
    ev.begin = begin;
    ev.a = ColliderOf(fa);
    ev.b = ColliderOf(fb);
    ev.velocityA = FromB2(fa->GetBody()->GetLinearVelocity());
    ev.velocityB = FromB2(fb->GetBody()->GetLinearVelocity());
    if (begin) {
      b2WorldManifold manifold;
      contact->GetWorldManifold(&manifold);
      // The manifold arrays have a fixed size, and only the first pointCount entries are filled.
      // Box2D's normal runs from fixture A to fixture B, as ContactEvent::points expects.
      const int count = contact->GetManifold()->pointCount;
      for (int i = 0; i < count; ++i) {
        ev.points.push_back({FromB2(manifold.points[i]), FromB2(manifold.normal)});
      }
    }
    contacts.push_back(std::move(ev));
  }

  b2Body* CreateBody(b2BodyType type, const Pose2D& pose) {
    b2BodyDef def;
    def.type = type;
    def.position = ToB2(pose.position);
    def.angle = pose.angle * kDegToRad;
    return world.CreateBody(&def);
  }
  void DestroyBody(b2Body* body) {
    ++suppress;
    world.DestroyBody(body);
    --suppress;
  }
  // A static collider owns its body, and destroying that takes the fixtures along; otherwise they
  // are removed one by one from the shared body. The pointers in fixtures_ must still be valid
  // here, which is why RigidbodyDisabled() empties the list before its body goes.
  void DropFixtures(Collider2D* c) {
    ++suppress;
    if (c->ownBody_ != nullptr) {
      world.DestroyBody(c->ownBody_);
      c->ownBody_ = nullptr;
    } else {
      for (b2Fixture* f : c->fixtures_) f->GetBody()->DestroyFixture(f);
    }
    --suppress;
    c->fixtures_.clear();
    c->attachedRigidbody_ = nullptr;
  }
  // The pairs hold raw pointers, so they must go before the collider does. No exit event is made;
  // if the collider comes back and still overlaps, it counts as a new enter.
  void DropTriggerPairs(const Collider2D* c) {
    std::erase_if(triggerPairs, [c](const TriggerPair& p) { return p.a == c || p.b == c; });
  }

  Engine* engine;
  int systemId = 0;
  b2World world;
  // Above zero while this code destroys or disables a body. Box2D ends the contacts on the spot
  // then, and Record() drops those ends instead of turning them into exit reports.
  int suppress = 0;
  // Kept symmetrical by IgnoreLayerCollision(), so the order of the two layers does not matter
  // when reading.
  std::array<std::uint32_t, 32> ignore{};
  std::vector<Collider2D*> colliders;  // enabled, in the order they joined
  // Waiting for Flush(). A slot is null when its collider was disabled in the meantime.
  std::vector<Collider2D*> pending;
  std::vector<Rigidbody2D*> rigidbodies;
  std::vector<ContactEvent> contacts;
  std::vector<TriggerPair> triggerPairs;  // sorted
  // Trades places with triggerPairs at each step, so both keep their storage.
  std::vector<TriggerPair> scratchPairs;
  std::vector<TriggerEvent> triggers;
  // Starts at 1 because 0 marks a collider that has no number yet.
  std::uint64_t nextSequence = 1;
  std::int64_t steps = 0;
};

// The step function captures this, so the destructor has to remove the system again.
PhysicsWorld2D::PhysicsWorld2D() : impl_(std::make_unique<Impl>(Engine::Instance())) {
  impl_->systemId = impl_->engine->AddSystem(
      FramePhase::Physics, [this] { Step(impl_->engine->GetTime().fixedDeltaTime); }, kPhysics2DSystemOrder);
}

// Components can outlive the world. Their pointers into it are cleared so that a later OnDisable()
// or setter does not reach for a body that has gone.
PhysicsWorld2D::~PhysicsWorld2D() {
  impl_->engine->RemoveSystem(impl_->systemId);
  for (Collider2D* c : impl_->colliders) {
    c->world_ = nullptr;
    c->fixtures_.clear();
    c->ownBody_ = nullptr;
    c->attachedRigidbody_ = nullptr;
    c->pending_ = false;
  }
  for (Collider2D* c : impl_->pending) {
    if (c != nullptr) c->pending_ = false;
  }
  for (Rigidbody2D* rb : impl_->rigidbodies) {
    rb->world_ = nullptr;
    rb->body_ = nullptr;
  }
  impl_->world.SetContactListener(nullptr);
}

PhysicsWorld2D& PhysicsWorld2D::Current() { return Engine::Instance().Service<PhysicsWorld2D>(); }

// Unlike Current(), this gives null when there is no engine, which a component destructor can meet
// during shutdown.
PhysicsWorld2D* PhysicsWorld2D::FindCurrent() {
  Engine* e = Engine::Current();
  return e != nullptr ? e->FindService<PhysicsWorld2D>() : nullptr;
}

Vec2 PhysicsWorld2D::GetGravity() const { return FromB2(impl_->world.GetGravity()); }

void PhysicsWorld2D::SetGravity(const Vec2& gravity) {
  if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
    Debug::LogError("Physics2D: gravity must be a finite vector.");
    return;
  }
  impl_->world.SetGravity(ToB2(gravity));
}

void PhysicsWorld2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
    Debug::LogError("Physics2D: layers are 0 to 31.");
    return;
  }
  // Called for both directions: for layers 9 and 2 it changes bit 2 of row 9 and bit 9 of row 2.
  auto set = [&](int a, int b) {
    if (ignore) {
      impl_->ignore[a] |= 1u << b;
    } else {
      impl_->ignore[a] &= ~(1u << b);
    }
  };
  set(layer1, layer2);
  set(layer2, layer1);
  // Contacts already there are filtered again.
  for (Collider2D* c : impl_->colliders) {
    // Refilter() only marks the contacts. Box2D asks ShouldCollide() again in its next step, which
    // also lets pairs form that were ignored before.
    for (b2Fixture* f : c->fixtures_) f->Refilter();
  }
}

bool PhysicsWorld2D::GetIgnoreLayerCollision(int layer1, int layer2) const {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  return !impl_->LayersCollide(layer1, layer2);
}

// The number is given once and kept when the collider is switched off and on, so its place in
// sorted query results stays the same.
void PhysicsWorld2D::ColliderEnabled(Collider2D* c) {
  if (c->sequence_ == 0) c->sequence_ = impl_->nextSequence++;
  if (std::find(impl_->colliders.begin(), impl_->colliders.end(), c) == impl_->colliders.end()) {
    impl_->colliders.push_back(c);
  }
  ColliderChanged(c);
}

// However many setters run before the next sync, the collider is queued once and rebuilt once.
void PhysicsWorld2D::ColliderChanged(Collider2D* c) {
  if (c->pending_) return;
  c->pending_ = true;
  impl_->pending.push_back(c);
}

void PhysicsWorld2D::ColliderDisabled(Collider2D* c) {
  impl_->DropFixtures(c);
  impl_->DropTriggerPairs(c);
  std::erase(impl_->colliders, c);
  if (c->pending_) {
    // The slot is blanked so that Flush() does not touch a collider that may be deleted by then.
    std::replace(impl_->pending.begin(), impl_->pending.end(), c, static_cast<Collider2D*>(nullptr));
    c->pending_ = false;
  }
}

// Runs again when the component is switched back on; the velocity saved by RigidbodyDisabled() is
// then given to the new body.
void PhysicsWorld2D::RigidbodyEnabled(Rigidbody2D* rb) {
  if (std::find(impl_->rigidbodies.begin(), impl_->rigidbodies.end(), rb) == impl_->rigidbodies.end()) {
    impl_->rigidbodies.push_back(rb);
  }
  if (rb->body_ == nullptr) {
    const Pose2D pose = ReadPose(rb->GetTransform());
    rb->body_ = impl_->CreateBody(b2_dynamicBody, pose);
    rb->syncedPosition_ = pose.position;
    rb->syncedAngle_ = pose.angle;
    rb->body_->SetLinearVelocity(ToB2(rb->velocity_));
    rb->body_->SetAngularVelocity(rb->angularVelocity_ * kDegToRad);
    // The new body has no fixtures yet, so this switches it off. The call at the end of Flush()
    // switches it on once shapes are attached.
    rb->ApplySettings();
  }
  // Colliders below it move onto its body at the next step.
  for (Collider2D* c : rb->GetGameObject()->GetComponentsInChildren<Collider2D>(true)) {
    // Colliders that were never enabled have no world and queue themselves later. A disabled one
    // may be queued here, and Flush() passes over it.
    if (c->world_ == this) ColliderChanged(c);
  }
}

// Colliders on this body lose their fixtures but stay registered. Queued again, they attach to a
// live body further up the hierarchy or become static.
void PhysicsWorld2D::RigidbodyDisabled(Rigidbody2D* rb) {
  for (Collider2D* c : impl_->colliders) {
    if (c->attachedRigidbody_ == rb) {
      c->fixtures_.clear();  // they go with the body
      c->attachedRigidbody_ = nullptr;
      impl_->DropTriggerPairs(c);
      ColliderChanged(c);
    }
  }
  if (rb->body_ != nullptr) {
    // Both velocities must be read before the body is destroyed; they are what a later enable
    // starts from.
    rb->velocity_ = FromB2(rb->body_->GetLinearVelocity());
    rb->angularVelocity_ = rb->body_->GetAngularVelocity() * kRadToDeg;
    impl_->DestroyBody(rb->body_);
    rb->body_ = nullptr;
  }
  std::erase(impl_->rigidbodies, rb);
}

// Rebuilds each queued collider from nothing: old fixtures off, owning body found, pose worked
// out, new fixtures made.
void PhysicsWorld2D::Flush() {
  if (impl_->pending.empty()) return;
  std::vector<Collider2D*> pending;
  // The queue is emptied first, so a change made during the rebuild waits for the next flush.
  pending.swap(impl_->pending);
  for (Collider2D* c : pending) {
    if (c == nullptr) continue;
    // Cleared before the live check; otherwise a skipped collider could never be queued again.
    c->pending_ = false;
    if (!IsLive(c)) continue;
    impl_->DropFixtures(c);
    impl_->DropTriggerPairs(c);
    Rigidbody2D* rb = nullptr;
    // The search starts at the collider's own object, and the nearest usable body wins. A disabled
    // rigidbody on the way is passed over and the search goes on upwards.
    for (Transform* t = c->GetTransform(); t != nullptr; t = t->GetParent()) {
      auto* candidate = t->GetGameObject()->GetComponent<Rigidbody2D>();
      if (candidate != nullptr && IsLive(candidate) && candidate->body_ != nullptr) {
        rb = candidate;
        break;
      }
    }
    const Pose2D pose = ReadPose(c->GetTransform());
    const Vec3 lossy = c->GetTransform()->GetLossyScale();
    // Signs are dropped so that a mirrored object still gives positive sizes. An offset of 1 at
    // scale -2 becomes 2, not -2.
    const Vec2 scale{std::fabs(lossy.x), std::fabs(lossy.y)};
    b2Body* body = nullptr;
    b2Transform local;
    const Vec2 offset{c->offset_.x * scale.x, c->offset_.y * scale.y};
    if (rb != nullptr) {
      body = rb->body_;
      // The body goes where its object is now first: the object may have moved since the body
      // was made, and the shape is placed relative to it.
      const Pose2D bodyPose = ReadPose(rb->GetTransform());
      if (bodyPose.position != rb->syncedPosition_ || bodyPose.angle != rb->syncedAngle_) {
        body->SetTransform(ToB2(bodyPose.position), bodyPose.angle * kDegToRad);
        rb->syncedPosition_ = bodyPose.position;
        rb->syncedAngle_ = bodyPose.angle;
      }
      // The collider's pose in the body's frame.
      const b2Rot bodyRot(bodyPose.angle * kDegToRad);
      const b2Vec2 delta = ToB2(pose.position - bodyPose.position);
      const b2Rot ownRot(pose.angle * kDegToRad);
      const b2Vec2 offsetWorld = b2Mul(ownRot, ToB2(offset));
      // Brings the world offset back into the body's axes. With the body at (1, 0) and the
      // collider at (1, 2), both turned 90 degrees and no offset, delta is (0, 2) and the local
      // position (2, 0) with angle 0.
      local.Set(b2MulT(bodyRot, delta + offsetWorld), (pose.angle - bodyPose.angle) * kDegToRad);
      c->attachedRigidbody_ = rb;
    } else {
      // The static body stands at the collider's own pose, so only the scaled offset is left for
      // the shape.
      body = impl_->CreateBody(b2_staticBody, pose);
      c->ownBody_ = body;
      c->syncedPosition_ = pose.position;
      c->syncedAngle_ = pose.angle;
      local.Set(ToB2(offset), 0.0f);
    }
    // Set before the fixtures are made, because ShouldCollide() goes by this copy.
    c->filteredLayer_ = c->GetGameObject()->GetLayer();
    b2FixtureDef def;
    // Mass follows area: a 2 by 1 box on a dynamic body adds 2.
    def.density = 1.0f;
    def.friction = c->material_.friction;
    def.restitution = c->material_.bounciness;
    // Box2D by default gives no bounce to impacts slower than 1 unit a second; this lowers the
    // limit so that slow ones bounce too.
    def.restitutionThreshold = 0.01f;
    def.isSensor = c->isTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    c->CreateFixtures(*body, local, scale, def);
  }
  // A body may have gained its first shape or lost its last one, which decides whether it takes
  // part in the simulation.
  for (Rigidbody2D* rb : impl_->rigidbodies) rb->ApplySettings();
}

// Takes over what game code changed since the last sync. Poses are compared exactly with the last
// synced ones, so only moved objects have their bodies placed anew, and a placed body keeps its
// velocity.
void PhysicsWorld2D::SyncTransforms() {
  Flush();
  for (Rigidbody2D* rb : impl_->rigidbodies) {
    if (rb->body_ == nullptr) continue;
    const Pose2D pose = ReadPose(rb->GetTransform());
    if (pose.position != rb->syncedPosition_ || pose.angle != rb->syncedAngle_) {
      rb->body_->SetTransform(ToB2(pose.position), pose.angle * kDegToRad);
      rb->syncedPosition_ = pose.position;
      rb->syncedAngle_ = pose.angle;
    }
  }
  for (Collider2D* c : impl_->colliders) {
    const int layer = c->GetGameObject()->GetLayer();
    if (layer != c->filteredLayer_) {
      c->filteredLayer_ = layer;
      for (b2Fixture* f : c->fixtures_) f->Refilter();
    }
    // Colliders on a rigidbody have no body of their own and travel with the one updated above.
    if (c->ownBody_ == nullptr) continue;
    const Pose2D pose = ReadPose(c->GetTransform());
    if (pose.position != c->syncedPosition_ || pose.angle != c->syncedAngle_) {
      c->ownBody_->SetTransform(ToB2(pose.position), pose.angle * kDegToRad);
      c->syncedPosition_ = pose.position;
      c->syncedAngle_ = pose.angle;
    }
  }
}

void PhysicsWorld2D::Step(float deltaTime) {
  SyncTransforms();
  // Written as a negated comparison so that NaN is refused too. Transforms are synced even then,
  // but no time passes and no reports go out.
  if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime)) return;
  for (Rigidbody2D* rb : impl_->rigidbodies) {
    // Notes where each body is before the step; frozen axes are put back to these values.
    if (rb->body_ != nullptr) rb->syncedPosition_ = FromB2(rb->body_->GetPosition());
  }
  // The solver runs 8 velocity and 3 position iterations.
  impl_->world.Step(deltaTime, 8, 3);
  ++impl_->steps;
  // Poses back to the transforms; frozen axes held where they were before the step.
  for (Rigidbody2D* rb : impl_->rigidbodies) {
    b2Body* body = rb->body_;
    if (body == nullptr || !body->IsEnabled()) continue;
    b2Vec2 p = body->GetPosition();
    b2Vec2 v = body->GetLinearVelocity();
    const bool freezeX = HasConstraint(rb->constraints_, RigidbodyConstraints2D::FreezePositionX);
    const bool freezeY = HasConstraint(rb->constraints_, RigidbodyConstraints2D::FreezePositionY);
    // Box2D can fix a body's rotation but not a single axis, so the move is undone afterwards. At
    // velocity 4 and a step of 0.02 a body at x 1 drifts to 1.08 and is set back to 1 with its x
    // velocity cleared.
    if (freezeX || freezeY) {
      if (freezeX) {
        p.x = rb->syncedPosition_.x;
        v.x = 0.0f;
      }
      if (freezeY) {
        p.y = rb->syncedPosition_.y;
        v.y = 0.0f;
      }
      body->SetTransform(p, body->GetAngle());
      body->SetLinearVelocity(v);
    }
    Transform* t = rb->GetTransform();
    WritePose(t, FromB2(p), body->GetAngle() * kRadToDeg);
    // The pose is read back because the trip through the transform can round it. Storing the
    // body's own values could look like a move to SyncTransforms(), which would then place the
    // body again.
    const Pose2D written = ReadPose(t);
    rb->syncedPosition_ = written.position;
    rb->syncedAngle_ = written.angle;
  }

  // Triggers: what overlaps each of them now.
  auto& now = impl_->scratchPairs;
  now.clear();
  for (Collider2D* s : impl_->colliders) {
    if (!s->isTrigger_) continue;
    for (b2Fixture* f : s->fixtures_) {
      // Fixtures of a disabled body have no entry in Box2D's broad phase, so GetAABB(0) below
      // would have nothing to return.
      if (!f->GetBody()->IsEnabled()) continue;
      struct Query : b2QueryCallback {
        Impl* impl;
        Collider2D* s;
        b2Fixture* f;
        std::vector<Impl::TriggerPair>* out;
        bool ReportFixture(b2Fixture* g) override {
          Collider2D* c = ColliderOf(g);
          // Returning true goes on with the query. Shapes on the trigger's own body are no
          // visitors.
          if (c == s || g->GetBody() == f->GetBody()) return true;
          // At least one side needs a rigidbody; two static colliders do not report each other.
          if (s->GetAttachedRigidbody() == nullptr && c->GetAttachedRigidbody() == nullptr) return true;
          if (!impl->LayersCollide(s->filteredLayer_, c->filteredLayer_)) return true;
          // The query compares bounding boxes only, so the real shapes are tested here.
          if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, f->GetBody()->GetTransform(),
                             g->GetBody()->GetTransform())) {
            return true;
          }
          Impl::TriggerPair p{s, c, s->sequence_, c->sequence_};
          // Two triggers find each other from both sides. Putting the lower number first makes the
          // finds equal: triggers 3 and 7 give (3, 7) twice, and one is dropped below. Against a
          // plain collider the trigger stays first.
          if (c->isTrigger_ && c->sequence_ < s->sequence_) p = {c, s, c->sequence_, s->sequence_};
          out->push_back(p);
          return true;
        }
      } query;
      query.impl = impl_.get();
      query.s = s;
      query.f = f;
      query.out = &now;
      impl_->world.QueryAABB(&query, f->GetAABB(0));
    }
  }
  // Sorting serves unique() here and the binary searches below, and again at the next step when
  // this list is the old one.
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end()), now.end());
  // A pair that is only in the new list has entered and one that is only in the old list has left;
  // a pair in both is silent. Enters are queued ahead of exits.
  for (const Impl::TriggerPair& p : now) {
    if (!std::binary_search(impl_->triggerPairs.begin(), impl_->triggerPairs.end(), p)) {
      impl_->triggers.push_back({true, p.a, p.b});
    }
  }
  for (const Impl::TriggerPair& p : impl_->triggerPairs) {
    if (!std::binary_search(now.begin(), now.end(), p)) impl_->triggers.push_back({false, p.a, p.b});
  }
  impl_->triggerPairs.swap(now);

  // Reports. Handlers may enable, disable or destroy colliders; what is gone by its turn is skipped.
  std::vector<Impl::ContactEvent> contacts;
  // Moved to a local list, so the loop walks events that no handler can add to or clear.
  contacts.swap(impl_->contacts);
  for (const auto& ev : contacts) {
    Collider2D* a = ev.a.Get();
    Collider2D* b = ev.b.Get();
    if (a == nullptr || b == nullptr) continue;
    auto report = [&](Collider2D* receiver, Collider2D* other, const Vec2& vReceiver, const Vec2& vOther,
                      float normalSign) {
      Collision2D collision;
      collision.collider = other;
      collision.rigidbody = other->GetAttachedRigidbody();
      collision.gameObject = other->GetGameObject();
      collision.relativeVelocity = vOther - vReceiver;
      // Stored normals run from a to b, but the receiver wants them pointing at itself. Hence -1
      // when a receives and 1 when b does: a normal of (1, 0) reaches a as (-1, 0).
      for (const ContactPoint2D& p : ev.points) collision.contacts.push_back({p.point, p.normal * normalSign});
      Deliver(receiver, [&](CollisionListener2D& l) {
        if (ev.begin) {
          l.OnCollisionEnter2D(collision);
        } else {
          l.OnCollisionExit2D(collision);
        }
      });
    };
    report(a, b, ev.velocityA, ev.velocityB, -1.0f);
    // Looked up again, since a handler on the first side may have destroyed either collider.
    if (ev.a.Get() != nullptr && ev.b.Get() != nullptr) report(b, a, ev.velocityB, ev.velocityA, 1.0f);
  }
  std::vector<Impl::TriggerEvent> triggers;
  triggers.swap(impl_->triggers);
  for (const auto& ev : triggers) {
    for (int side = 0; side < 2; ++side) {
      Collider2D* receiver = side == 0 ? ev.a.Get() : ev.b.Get();
      Collider2D* other = side == 0 ? ev.b.Get() : ev.a.Get();
      // With one side gone neither direction can be reported, so the loop ends.
      if (receiver == nullptr || other == nullptr) break;
      Deliver(receiver, [&](CollisionListener2D& l) {
        if (ev.enter) {
          l.OnTriggerEnter2D(other);
        } else {
          l.OnTriggerExit2D(other);
        }
      });
    }
  }
}

namespace {

// Gathers what a ray crosses, in whatever order Box2D finds it; LinecastAll() sorts afterwards.
struct AllHits : b2RayCastCallback {
  int mask = 0;
  float length = 0.0f;
  std::vector<RaycastHit2D>* out = nullptr;
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider2D* c = ColliderOf(f);
    // -1 tells Box2D to ignore this fixture and carry on.
    if ((mask & (1 << (c->GetGameObject()->GetLayer() & 31))) == 0) return -1.0f;
    for (RaycastHit2D& h : *out) {
      // A collider can have several fixtures, and only its nearest hit is kept. One the cast
      // started inside is already listed at fraction 0, so nothing replaces it.
      if (h.collider.Get() == c) {
        if (fraction < h.fraction) h = {c, FromB2(point), FromB2(normal), fraction * length, fraction};
        return 1.0f;
      }
    }
    out->push_back({c, FromB2(point), FromB2(normal), fraction * length, fraction});
    // 1 keeps the ray at full length; returning the fraction would cut it off and lose hits
    // further out.
    return 1.0f;
  }
};

}  // namespace

// Looks first for colliders around the start and then along the line. Triggers count as hits too,
// as nothing here checks for them.
std::vector<RaycastHit2D> PhysicsWorld2D::LinecastAll(const Vec2& start, const Vec2& end, int layerMask) {
  SyncTransforms();
  std::vector<RaycastHit2D> hits;
  const Vec2 d = end - start;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  if (!std::isfinite(length) || !std::isfinite(start.x) || !std::isfinite(start.y)) return hits;
  // Colliders the cast starts inside: hit at distance 0.
  struct Inside : b2QueryCallback {
    b2Vec2 point;
    int mask = 0;
    Vec2 normal{0};
    std::vector<RaycastHit2D>* out = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      Collider2D* c = ColliderOf(f);
      if ((mask & (1 << (c->GetGameObject()->GetLayer() & 31))) == 0 || !f->TestPoint(point)) return true;
      for (const RaycastHit2D& h : *out) {
        if (h.collider.Get() == c) return true;
      }
      out->push_back({c, FromB2(point), normal, 0.0f, 0.0f});
      return true;
    }
  } inside;
  inside.point = ToB2(start);
  inside.mask = layerMask;
  // A cast without length has no direction, so its normal is zero.
  inside.normal = length > 0.0f ? -d / length : Vec2{0};
  inside.out = &hits;
  b2AABB box;
  // The tiny box only picks candidates; TestPoint() decides.
  box.lowerBound = inside.point - b2Vec2(0.001f, 0.001f);
  box.upperBound = inside.point + b2Vec2(0.001f, 0.001f);
  // Box2D's ray cast does not report a solid shape that contains the start, hence this query
  // beforehand.
  impl_->world.QueryAABB(&inside, box);
  // Box2D does not accept a ray of zero length.
  if (length > 0.0f) {
    AllHits all;
    all.mask = layerMask;
    all.length = length;
    all.out = &hits;
    impl_->world.RayCast(&all, ToB2(start), ToB2(end));
  }
  // Stable, so hits at the same fraction, such as several at the start, stay in the order they
  // were found.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
  return hits;
}

// The direction is brought to length 1 first, so (2, 0) and (1, 0) reach equally far. A NaN in
// either argument or a negative distance gives no hits.
std::vector<RaycastHit2D> PhysicsWorld2D::RaycastAll(const Vec2& origin, const Vec2& direction, float distance,
                                                     int layerMask) {
  const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  if (!(len > 0.0f) || !std::isfinite(len) || !(distance >= 0.0f)) return {};
  // An endless cast reaches far past any play field.
  const float reach = std::isfinite(distance) ? distance : 1.0e6f;
  std::vector<RaycastHit2D> hits = LinecastAll(origin, origin + direction / len * reach, layerMask);
  // Worked out from the requested reach, not from the length measured between the rounded end
  // points.
  for (RaycastHit2D& h : hits) h.distance = h.fraction * reach;
  return hits;
}

// The list is cleared even when the arguments are refused, so old results never remain. Sizes must
// be above zero.
std::size_t PhysicsWorld2D::OverlapBoxNonAlloc(const Vec2& point, const Vec2& size, float angle, int layerMask,
                                               std::vector<Collider2D*>& out) {
  SyncTransforms();
  out.clear();
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !(size.x > 0.0f) || !(size.y > 0.0f) ||
      !std::isfinite(size.x) || !std::isfinite(size.y) || !std::isfinite(angle)) {
    return 0;
  }
  b2PolygonShape box;
  // SetAsBox() takes half sizes: 4 by 0.2 becomes 2 and 0.1. Centre and turn are built into the
  // shape, so it is tested with an identity transform.
  box.SetAsBox(size.x * 0.5f, size.y * 0.5f, ToB2(point), angle * kDegToRad);
  b2Transform identity;
  identity.SetIdentity();
  b2AABB aabb;
  box.ComputeAABB(&aabb, identity, 0);
  struct Query : b2QueryCallback {
    const b2PolygonShape* box = nullptr;
    b2Transform identity;
    int mask = 0;
    std::vector<Collider2D*>* out = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      Collider2D* c = ColliderOf(f);
      if ((mask & (1 << (c->GetGameObject()->GetLayer() & 31))) == 0) return true;
      // A collider with several fixtures is listed once; checking this first also saves the shape
      // test.
      if (std::find(out->begin(), out->end(), c) != out->end()) return true;
      if (b2TestOverlap(box, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform())) out->push_back(c);
      return true;
    }
  } query;
  query.box = &box;
  query.identity = identity;
  query.mask = layerMask;
  query.out = &out;
  impl_->world.QueryAABB(&query, aabb);
  // The broad phase gives no useful order. Sorting by number makes OverlapBox() return the
  // collider that was first enabled earliest.
  std::sort(out.begin(), out.end(),
            [](const Collider2D* a, const Collider2D* b) { return a->sequence_ < b->sequence_; });
  return out.size();
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapBoxAll(const Vec2& point, const Vec2& size, float angle,
                                                       int layerMask) {
  std::vector<Collider2D*> out;
  OverlapBoxNonAlloc(point, size, angle, layerMask, out);
  return out;
}

Collider2D* PhysicsWorld2D::OverlapBox(const Vec2& point, const Vec2& size, float angle, int layerMask) {
  std::vector<Collider2D*> out = OverlapBoxAll(point, size, angle, layerMask);
  return out.empty() ? nullptr : out.front();
}

std::int64_t PhysicsWorld2D::StepCount() const { return impl_->steps; }

// Includes the static bodies made for colliders without a rigidbody.
std::size_t PhysicsWorld2D::BodyCount() const { return static_cast<std::size_t>(impl_->world.GetBodyCount()); }

// --- Components -------------------------------------------------------------------------------

Collider2D::~Collider2D() {
  // A disabled collider is no longer in the world's lists, so world_ is not cleared when that
  // world goes. Comparing it with the current world avoids a call through an old pointer.
  if (world_ != nullptr && PhysicsWorld2D::FindCurrent() == world_) world_->ColliderDisabled(this);
}

void Collider2D::OnEnable() {
  world_ = &PhysicsWorld2D::Current();
  world_->ColliderEnabled(this);
}

void Collider2D::OnDisable() {
  if (world_ != nullptr) world_->ColliderDisabled(this);
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider2D::SetOffset(const Vec2& offset) {
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
    Debug::LogError("Physics2D: a collider offset must be finite.");
    return;
  }
  offset_ = offset;
  ShapeChanged();
}

// Friction and bounciness are copied into the fixtures, so a new material takes effect with the
// rebuild.
void Collider2D::SetMaterial(const PhysicsMaterial2D& material) {
  material_ = material;
  ShapeChanged();
}

// A disabled collider only keeps the new value; enabling it queues the rebuild.
void Collider2D::ShapeChanged() {
  if (world_ != nullptr && IsActiveAndEnabled()) world_->ColliderChanged(this);
}

// Each fixture must be listed here, because refiltering and removal go through fixtures_.
void Collider2D::AddFixture(b2Body& body, b2FixtureDef& def) { fixtures_.push_back(body.CreateFixture(&def)); }

Rigidbody2D::~Rigidbody2D() {
  // After a normal disable body_ is already null, and nothing is left to do.
  if (world_ != nullptr && PhysicsWorld2D::FindCurrent() == world_ && body_ != nullptr) world_->RigidbodyDisabled(this);
}

void Rigidbody2D::OnEnable() {
  world_ = &PhysicsWorld2D::Current();
  world_->RigidbodyEnabled(this);
}

void Rigidbody2D::OnDisable() {
  if (world_ != nullptr) world_->RigidbodyDisabled(this);
}

// Sends the stored settings to the body. It may be called repeatedly, and setters use it before a
// body exists, when it does nothing.
void Rigidbody2D::ApplySettings() {
  if (body_ == nullptr) return;
  body_->SetType(bodyType_ == RigidbodyType2D::Kinematic ? b2_kinematicBody : b2_dynamicBody);
  body_->SetGravityScale(gravityScale_);
  body_->SetLinearDamping(drag_);
  body_->SetBullet(continuous_);
  body_->SetFixedRotation(HasConstraint(constraints_, RigidbodyConstraints2D::FreezeRotation));
  // A body without shapes is kept out of the simulation, and Step() then leaves its transform
  // alone.
  const bool enabled = simulated_ && body_->GetFixtureList() != nullptr;
  if (body_->IsEnabled() != enabled) {
    // Disabling ends the body's contacts at once; the counter keeps them from being reported as
    // exits.
    world_->impl_->suppress++;
    body_->SetEnabled(enabled);
    world_->impl_->suppress--;
    if (!enabled) {
      for (Collider2D* c : world_->impl_->colliders) {
        // Overlaps of a body that is switched off are forgotten without an exit as well.
        if (c->attachedRigidbody_ == this) world_->impl_->DropTriggerPairs(c);
      }
    }
  }
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  bodyType_ = type;
  ApplySettings();
}

void Rigidbody2D::SetSimulated(bool simulated) {
  simulated_ = simulated;
  ApplySettings();
}

void Rigidbody2D::SetGravityScale(float scale) {
  if (!std::isfinite(scale)) {
    Debug::LogError("Physics2D: a gravity scale must be finite.");
    return;
  }
  gravityScale_ = scale;
  ApplySettings();
}

void Rigidbody2D::SetDrag(float drag) {
  // Negative and non-finite drag both become 0, without an error message.
  drag_ = std::isfinite(drag) ? std::max(0.0f, drag) : 0.0f;
  ApplySettings();
}

float Rigidbody2D::GetMass() const { return body_ != nullptr ? body_->GetMass() : 0.0f; }

void Rigidbody2D::SetContinuous(bool continuous) {
  continuous_ = continuous;
  ApplySettings();
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
  constraints_ = constraints;
  ApplySettings();
}

// While a body exists its own velocity counts, as contacts and forces change it; velocity_ is the
// value a new body starts with.
Vec2 Rigidbody2D::GetVelocity() const { return body_ != nullptr ? FromB2(body_->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::SetVelocity(const Vec2& velocity) {
  if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y)) {
    Debug::LogError("Physics2D: a velocity must be a finite vector; it stays as it was.");
    return;
  }
  velocity_ = velocity;
  if (body_ != nullptr) body_->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody2D::GetAngularVelocity() const {
  return body_ != nullptr ? body_->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) {
    Debug::LogError("Physics2D: an angular velocity must be finite; it stays as it was.");
    return;
  }
  angularVelocity_ = degreesPerSecond;
  if (body_ != nullptr) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody2D::AddForce(const Vec2& force) {
  // Kinematic bodies take no forces, and a bad value is dropped silently.
  if (body_ == nullptr || bodyType_ != RigidbodyType2D::Dynamic || !std::isfinite(force.x) || !std::isfinite(force.y)) {
    return;
  }
  // Box2D clears forces after a step, so a lasting push has to be added again for each one.
  body_->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(const Vec2& force, const Vec2& position) {
  if (body_ == nullptr || bodyType_ != RigidbodyType2D::Dynamic || !std::isfinite(force.x) || !std::isfinite(force.y) ||
      !std::isfinite(position.x) || !std::isfinite(position.y)) {
    return;
  }
  // A force away from the centre of mass also turns the body, unless its rotation is frozen.
  body_->ApplyForce(ToB2(force), ToB2(position), true);
}

void Rigidbody2D::AddTorque(float torque) {
  if (body_ == nullptr || bodyType_ != RigidbodyType2D::Dynamic || !std::isfinite(torque)) return;
  body_->ApplyTorque(torque, true);
}

// With a body this is the simulated position; a transform moved by game code shows here only after
// the next step or query has synced it.
Vec2 Rigidbody2D::GetPosition() const {
  return body_ != nullptr ? FromB2(body_->GetPosition()) : ReadPose(GetTransform()).position;
}

// False until the first flush has attached a shape, even if the component is enabled.
bool Rigidbody2D::IsInSimulation() const { return body_ != nullptr && body_->IsEnabled(); }

}  // namespace engine
