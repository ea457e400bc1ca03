#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BodyFields.h"
#include "engine/physics/BodyLookup.h"
#include "engine/physics/ClosestCast.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionListener.h"
#include "engine/physics/ContactRouting.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/KindFilter.h"
#include "engine/physics/OverlapCallback.h"
#include "engine/physics/PairCache.h"
#include "engine/physics/PartnerLists.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using detail::BodyKind;
using detail::BodyOf;
using detail::CastCandidate;
using detail::CastResult;
using detail::ClosestCast;
using detail::ColliderAt;
using detail::DynamicsWorld;
using detail::FromBt;
using detail::kMinExtent;
using detail::OverlapCallback;
using detail::PairCache;
using detail::PartnersOf;
using detail::PhysicsBody;
using detail::PrefetchActivation;
using detail::RouteContactEnded;
using detail::RouteContactStarted;
using detail::ToBt;

namespace {

// Rays and sweeps are cut at this length so that "infinite" queries stay finite for Bullet.
constexpr float kMaxQueryDistance = 1.0e5f;
constexpr int kDefaultSolverIterations = 10;
// A group of touching bodies falls asleep once all of them have moved slower than their sleeping
// thresholds for this long. Bullet's own two seconds keep a large pile awake long after it rests,
// as every small shift anywhere in it starts the wait again.
constexpr btScalar kSleepDelay = 0.5f;
const Vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Enabled, on an active object, and not being destroyed (an object under destruction still reads
// active while its components are disabled one by one).
bool IsLive(const Component* c) {
  return c != nullptr && c->IsActiveAndEnabled() && !c->GetGameObject()->IsDestroyed();
}

// Moved by the simulation: a dynamic body that is not kinematic. Read off Bullet's own flags, which
// follow the Rigidbody's kinematic switch at once, so the pair filter need not visit the component.
bool IsMoving(const PhysicsBody& b) {
  return b.kind == BodyKind::Dynamic && b.body != nullptr && !b.body->isStaticOrKinematicObject();
}

// Bullet's damping multiplies the velocity by (1 - d)^dt each step; drag divides it by
// (1 + drag × dt). This is the d that gives the same factor at the given step.
btScalar DampingFor(float drag, float dt) {
  if (!(drag > 0) || !(dt > 0)) return 0;
  const double factor = 1.0 / (1.0 + static_cast<double>(drag) * dt);
  return static_cast<btScalar>(std::clamp(1.0 - std::pow(factor, 1.0 / dt), 0.0, 1.0));
}

// Every layer collides with every layer until told otherwise.
constexpr std::uint32_t kAllBits = 0xFFFFFFFFu;

}  // namespace

// ---------------------------------------------------------------------------------------------

struct PhysicsWorld::Impl final : detail::ContactSink {
  // Decides which bodies the broadphase pairs up: their layers must collide, and at least one of
  // them must be moved by the simulation (or, for a trigger, belong to a Rigidbody).
  struct PairFilter : btOverlapFilterCallback {
    explicit PairFilter(const Impl* o) : owner(o) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      const PhysicsBody* a = BodyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
      const PhysicsBody* b = BodyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
      if (a == nullptr || b == nullptr) {
        return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
               (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
      }
      return owner->ShouldCollide(*a, *b);
    }
    const Impl* owner;
  };

  // Two colliders by their sequence numbers, the lower first.
  struct PairKey {
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    bool operator<(const PairKey& o) const { return first != o.first ? first < o.first : second < o.second; }
    bool operator==(const PairKey& o) const = default;
  };
  struct PairKeyHash {
    std::size_t operator()(const PairKey& k) const {
      return std::hash<std::uint64_t>()(k.first * 0x9E3779B97F4A7C15ull ^ k.second);
    }
  };
  // Two colliders in contact (or that were at the last report): how many Bullet manifolds hold
  // points between them, and whether the listeners were last told they touch.
  struct PairRecord {
    Ref<Collider> a;
    Ref<Collider> b;
    bool trigger = false;
    int manifolds = 0;
    bool reported = false;
    const btPersistentManifold* manifold = nullptr;  // one manifold of the pair, for contact points
    bool aIsBody0 = true;
  };

  enum class EventKind { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
  struct Event {
    EventKind kind;
    Ref<Collider> receiver;
    Ref<Collider> other;
    Collision collision;
  };

  explicit Impl(Engine& e) : engine(&e) {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(ToBt(kDefaultGravity));
    world.getSolverInfo().m_numIterations = kDefaultSolverIterations;
    // Sleeping bodies keep their boxes; whatever moves one refreshes it (SyncTransforms).
    world.setForceUpdateAllAabbs(false);
    gDeactivationTime = kSleepDelay;
    gContactStartedCallback = &RouteContactStarted;
    gContactEndedCallback = &RouteContactEnded;
    collides.fill(kAllBits);
    dampingStep = e.GetTime().fixedDeltaTime;
    pairs.reserve(4096);
  }

  bool ShouldCollide(const PhysicsBody& a, const PhysicsBody& b) const {
    if (a.syncedLayer < 0 || a.syncedLayer > 31 || b.syncedLayer < 0 || b.syncedLayer > 31) return false;
    if ((collides[static_cast<std::size_t>(a.syncedLayer)] & (1u << b.syncedLayer)) == 0) return false;
    const bool aTrigger = a.kind == BodyKind::Trigger;
    const bool bTrigger = b.kind == BodyKind::Trigger;
    if (aTrigger && bTrigger) return false;
    if (aTrigger || bTrigger) {
      const PhysicsBody& t = aTrigger ? a : b;
      const PhysicsBody& o = aTrigger ? b : a;
      if (t.rigidbody != nullptr && t.rigidbody == o.rigidbody) return false;
      return t.rigidbody != nullptr || o.kind == BodyKind::Dynamic;
    }
    return IsMoving(a) || IsMoving(b);
  }

  // --- bodies -------------------------------------------------------------------------------

  // Records of bodies that left are kept for the next bodies (a level's items leave and come
  // again by the hundred), with the room their lists had.
  PhysicsBody* NewBody(BodyKind kind, GameObject* object) {
    std::unique_ptr<PhysicsBody> owned;
    if (!spareRecords.empty()) {
      owned = std::move(spareRecords.back());
      spareRecords.pop_back();
    } else {
      owned = std::make_unique<PhysicsBody>();
    }
    owned->kind = kind;
    owned->sequence = ++nextSequence;
    owned->object = object;
    owned->transform = object->GetTransform();
    PhysicsBody* b = owned.get();
    b->index = bodies.size();
    bodies.push_back(std::move(owned));
    if (kind == BodyKind::Trigger) triggers.push_back(b);
    return b;
  }

  // Takes the body out of the list at once (its place is left empty until the next step closes
  // the gaps, so removing many bodies stays linear and the others keep their order).
  void DestroyBody(PhysicsBody* b) {
    RemoveFromWorld(*b);
    Undirty(*b);
    if (b->kind == BodyKind::Trigger) std::erase(triggers, b);
    std::unique_ptr<PhysicsBody> owned = std::move(bodies[b->index]);
    ++emptySlots;
    if (spareRecords.size() >= kMaxSpares) return;
    // Back to a fresh record, its lists emptied but keeping their room.
    std::vector<Collider*> colliders = std::move(owned->colliders);
    std::vector<std::shared_ptr<btCollisionShape>> shapes = std::move(owned->shapes);
    std::vector<detail::PhysicsPartner> partners = std::move(owned->partners);
    colliders.clear();
    shapes.clear();
    partners.clear();
    *owned = PhysicsBody{};
    owned->colliders = std::move(colliders);
    owned->shapes = std::move(shapes);
    owned->partners = std::move(partners);
    spareRecords.push_back(std::move(owned));
  }

  // A Bullet body for `info`, made in the memory of one that left the world when there is one.
  std::unique_ptr<btRigidBody> MakeBtBody(const btRigidBody::btRigidBodyConstructionInfo& info) {
    if (spareBtBodies.empty()) return std::make_unique<btRigidBody>(info);
    btRigidBody* memory = spareBtBodies.back().release();
    spareBtBodies.pop_back();
    memory->~btRigidBody();
    return std::unique_ptr<btRigidBody>(::new (memory) btRigidBody(info));
  }

  void KeepBtBody(std::unique_ptr<btRigidBody> body) {
    if (body && spareBtBodies.size() < kMaxSpares) spareBtBodies.push_back(std::move(body));
  }

  void CloseGaps() {
    if (emptySlots == 0) return;
    std::erase_if(bodies, [](const std::unique_ptr<PhysicsBody>& p) { return p == nullptr; });
    for (std::size_t i = 0; i < bodies.size(); ++i) bodies[i]->index = i;
    emptySlots = 0;
  }

  void MarkDirty(PhysicsBody* b) {
    if (b->inDirty) return;
    b->inDirty = true;
    b->dirtySlot = dirty.size();
    dirty.push_back(b);
  }

  void Undirty(PhysicsBody& b) {
    if (!b.inDirty) return;
    b.inDirty = false;
    // Its place is left empty (Flush skips it), so taking many bodies out stays linear.
    if (b.dirtySlot < dirty.size() && dirty[b.dirtySlot] == &b) dirty[b.dirtySlot] = nullptr;
  }

  // Wakes every body that touches `object`, so that nothing is left resting on a body that leaves,
  // changes or jumps. Looks only at the manifolds of the object's own broadphase pairs.
  void WakeTouching(const btCollisionObject* object) {
    const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    const std::vector<detail::PhysicsPartner>* partners = proxy != nullptr ? PartnersOf(proxy) : nullptr;
    if (partners == nullptr) return;
    for (const detail::PhysicsPartner& partner : *partners) {
      // A partner that is static, or awake with its sleep timer at zero, would not change when
      // woken; skipping it saves the search for the pair (a board destroyed in one frame wakes
      // each item at its first neighbour's removal).
      const auto* partnerObject = static_cast<const btCollisionObject*>(partner.proxy->m_clientObject);
      if (partnerObject != nullptr &&
          (partnerObject->isStaticObject() ||
           (partnerObject->getActivationState() == ACTIVE_TAG && partnerObject->getDeactivationTime() == 0))) {
        continue;
      }
      btBroadphasePair* pair = pairCache.findPair(const_cast<btBroadphaseProxy*>(proxy), partner.proxy);
      if (pair == nullptr || pair->m_algorithm == nullptr) continue;
      manifolds.resize(0);
      pair->m_algorithm->getAllContactManifolds(manifolds);
      for (int i = 0; i < manifolds.size(); ++i) {
        const btPersistentManifold* m = manifolds[i];
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* other = nullptr;
        if (m->getBody0() == object)
          other = m->getBody1();
        else if (m->getBody1() == object)
          other = m->getBody0();
        if (other != nullptr && !other->isStaticObject()) const_cast<btCollisionObject*>(other)->activate(true);
      }
    }
  }

  void SaveVelocities(PhysicsBody& b) {
    if (b.kind != BodyKind::Dynamic || !b.body || b.rigidbody == nullptr) return;
    b.rigidbody->velocity_ = FromBt(b.body->getLinearVelocity());
    b.rigidbody->angularVelocity_ = FromBt(b.body->getAngularVelocity());
  }

  void RemoveFromWorld(PhysicsBody& b) {
    if (!b.body) return;
    SaveVelocities(b);
    WakeTouching(b.body.get());
    world.removeRigidBody(b.body.get());
    KeepBtBody(std::move(b.body));
    b.compound.reset();
    b.shapes.clear();
  }

  // (Re)creates the Bullet body of `b` from its colliders at its object's current pose; a body
  // without colliders leaves the simulation. Velocities carry over.
  void Build(PhysicsBody& b) {
    Undirty(b);
    // A dynamic body rebuilt in place keeps how its object moves; when its centre of mass moves in
    // the object, the velocity carried over is that of the new centre.
    const bool rebuilt = b.kind == BodyKind::Dynamic && b.InWorld();
    const btVector3 oldCentre = b.offsetFromObject ? b.colliderOffset.getOrigin() : btVector3(0, 0, 0);
    RemoveFromWorld(b);
    b.SetColliderOffset(false, btTransform::getIdentity());
    if (b.colliders.empty()) return;

    Transform* t = b.transform;
    const Vec3 position = t->GetPosition();
    const Quat rotation = t->GetRotation();
    const Quat inverse = glm::inverse(rotation);
    const bool single = b.colliders.size() == 1;
    if (!single) b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.colliders.size()));
    b.collidersOnObject = true;
    for (Collider* c : b.colliders) {
      Transform* ct = c->GetTransform();
      b.collidersOnObject = b.collidersOnObject && ct == t;
      c->builtTransform_ = ct;
      const Vec3 scale = ct->GetLossyScale();
      c->builtScale_ = scale;
      c->builtLocalPosition_ = ct->GetLocalPosition();
      c->builtLocalRotation_ = ct->GetLocalRotation();
      c->builtLocalScale_ = ct->GetLocalScale();
      const Vec3 safeScale = glm::max(glm::abs(scale), Vec3(kMinExtent));
      std::shared_ptr<btCollisionShape> shape = ShapeFor(*c, safeScale);
      // The collider's pose in the body's frame (which has the body's position and rotation but no
      // scale). Colliders on the body's object or on its children take it from their local values,
      // which is exact; deeper ones from the world poses.
      Quat localRotation;
      Vec3 localPosition;
      if (ct == t) {
        localRotation = kQuatIdentity;
        localPosition = Vec3(0);
      } else if (ct->GetParent() == t) {
        localRotation = ct->GetLocalRotation();
        localPosition = ct->GetLocalPosition() * t->GetLossyScale();
      } else {
        localRotation = inverse * ct->GetRotation();
        localPosition = inverse * (ct->GetPosition() - position);
      }
      if (c->GetCenter() != Vec3(0)) localPosition += localRotation * (c->GetCenter() * scale);
      const btTransform local(ToBt(localRotation), ToBt(localPosition));
      if (!single) {
        b.compound->addChildShape(local, shape.get());
      } else if (localPosition != Vec3(0) || localRotation != kQuatIdentity) {
        b.SetColliderOffset(true, local);
      }
      b.shapes.push_back(std::move(shape));
    }
    btCollisionShape* bodyShape = single ? b.shapes.front().get() : b.compound.get();
    const btTransform objectPose(ToBt(rotation), ToBt(position));
    const btTransform bodyPose = b.ToBody(objectPose);

    const PhysicsMaterial& material = b.colliders.front()->GetMaterial();
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, bodyShape, btVector3(0, 0, 0));
    info.m_startWorldTransform = bodyPose;
    info.m_friction = material.friction;
    info.m_restitution = material.bounciness;
    info.m_rollingFriction = material.rollingFriction;
    info.m_spinningFriction = material.rollingFriction;
    b.body = MakeBtBody(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(detail::kBodyTag);
    b.sink = this;
    b.syncedChangeCount = t->ChangeCount();
    b.syncedPosition = position;
    b.syncedRotation = rotation;
    b.syncedLayer = b.object->GetLayer();

    switch (b.kind) {
      case BodyKind::Static:
        world.addRigidBody(b.body.get());
        WakeTouching(b.body.get());
        break;
      case BodyKind::Trigger:
        b.body->setCollisionFlags((b.body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                  btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addRigidBody(b.body.get());
        b.body->forceActivationState(DISABLE_DEACTIVATION);
        break;
      case BodyKind::Dynamic: {
        ApplyMotionType(b);
        world.addRigidBody(b.body.get());
        ApplySettings(b);
        Rigidbody& rb = *b.rigidbody;
        if (rebuilt) {
          const btVector3 newCentre = b.offsetFromObject ? b.colliderOffset.getOrigin() : btVector3(0, 0, 0);
          if (newCentre != oldCentre) {
            const btVector3 shift = objectPose.getBasis() * (newCentre - oldCentre);
            rb.velocity_ += FromBt(ToBt(rb.angularVelocity_).cross(shift));
          }
        }
        b.body->setLinearVelocity(ToBt(rb.velocity_));
        b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
        break;
      }
    }
  }

  // The shape of collider `c` at world scale `scale`. A box, ball or capsule is one the world
  // keeps for every body of that size (a level's items are made by the hundred from a few kinds);
  // anything else is made for the body alone.
  std::shared_ptr<btCollisionShape> ShapeFor(const Collider& c, const Vec3& scale) {
    detail::ShapeKey key;
    if (!c.DescribeShape(scale, key)) {
      std::unique_ptr<btCollisionShape> own = c.CreateShape(scale);
      if (!own) own = std::make_unique<btEmptyShape>();
      return own;
    }
    auto found = sharedShapes.find(key);
    if (found != sharedShapes.end()) return found->second;
    // Sizes that come and go (a scale tween rebuilds a body at every step) are let go once no body
    // holds them.
    if (sharedShapes.size() >= pruneSharedShapesAt) {
      std::erase_if(sharedShapes, [](const auto& entry) { return entry.second.use_count() == 1; });
      pruneSharedShapesAt = std::max(kMinSharedShapes, 2 * sharedShapes.size());
    }
    std::shared_ptr<btCollisionShape> shape = c.CreateShape(scale);
    if (!shape) shape = std::make_unique<btEmptyShape>();
    sharedShapes.emplace(key, shape);
    return shape;
  }

  // Mass, inertia and the kinematic flag; Bullet reads them when a body is added.
  void ApplyMotionType(PhysicsBody& b) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    if (rb.isKinematic_) {
      body.setMassProps(0, btVector3(0, 0, 0));
      body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
      btVector3 inertia(0, 0, 0);
      body.getCollisionShape()->calculateLocalInertia(rb.mass_, inertia);
      body.setMassProps(rb.mass_, inertia);
      body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    body.updateInertiaTensor();
  }

  // Every other setting of a dynamic body in the world.
  void ApplySettings(PhysicsBody& b) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    if (rb.useGravity_ && !rb.isKinematic_) {
      body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(world.getGravity());
    } else {
      body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(btVector3(0, 0, 0));
    }
    body.setDamping(DampingAtStep(rb.drag_), DampingAtStep(rb.angularDrag_));
    const RigidbodyConstraints k = rb.constraints_;
    body.setLinearFactor(btVector3(HasConstraint(k, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                   HasConstraint(k, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                   HasConstraint(k, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
    body.setAngularFactor(btVector3(HasConstraint(k, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                    HasConstraint(k, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                    HasConstraint(k, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
    ApplySweep(b);
    if (rb.isKinematic_ || body.getActivationState() == DISABLE_DEACTIVATION) Wake(body);
  }

  // DampingFor(drag, dampingStep). Bodies made by the hundred share a few drags, and the power
  // costs more than the rest of a body's settings, so the last few answers are kept.
  btScalar DampingAtStep(float drag) {
    for (const DampingAnswer& a : dampingAnswers) {
      if (a.drag == drag && a.step == dampingStep) return a.damping;
    }
    const btScalar damping = DampingFor(drag, dampingStep);
    dampingAnswers[nextDampingAnswer] = {drag, dampingStep, damping};
    nextDampingAnswer = (nextDampingAnswer + 1) % dampingAnswers.size();
    return damping;
  }

  // Whether the body is swept when it moves fast: in a continuous mode, or in any mode while the
  // world sweeps discrete bodies too.
  void ApplySweep(PhysicsBody& b) const {
    btRigidBody& body = *b.body;
    if (b.rigidbody->collisionDetectionMode_ == CollisionDetectionMode::Discrete && !sweepsFastDiscreteBodies) {
      body.setCcdMotionThreshold(0);
      body.setCcdSweptSphereRadius(0);
      return;
    }
    // Sweep a sphere that fits inside the body whenever it moves more than that sphere per step.
    btVector3 lo, hi;
    body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 extent = hi - lo;
    const btScalar radius = std::max<btScalar>(kMinExtent, 0.4f * std::min({extent.x(), extent.y(), extent.z()}));
    body.setCcdMotionThreshold(radius);
    body.setCcdSweptSphereRadius(radius);
  }

  // Awake now, and free to fall asleep again once it rests. A kinematic body sleeps like any other
  // once it has not moved for the sleep delay, so what rests against it can sleep too; moving it
  // wakes it, and a moving kinematic body wakes what it meets.
  static void Wake(btRigidBody& body) {
    body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }

  // --- colliders and rigidbodies ----------------------------------------------------------

  Rigidbody* FindRigidbody(const Collider* c) {
    for (const Transform* t = c->GetTransform(); t != nullptr; t = t->GetParent()) {
      const GameObject* go = t->GetGameObject();
      if (go == nullptr) continue;
      for (const auto& component : go->Components()) {
        if (component->IsDestroyed()) continue;
        Rigidbody* rb = rigidbodyKinds.Cast(component.get());
        if (rb != nullptr && IsLive(rb) && rb->body_ != nullptr) return rb;
      }
    }
    return nullptr;
  }

  // Calls `visit` with every live collider of `go` and its active descendants, in the order
  // GameObject::ForEachComponentInChildren lists them.
  template <class Visit>
  void ForEachLiveColliderBelow(const GameObject* go, const Visit& visit) {
    if (!go->ActiveInHierarchy()) return;
    for (const auto& component : go->Components()) {
      if (component->IsDestroyed()) continue;
      Collider* c = colliderKinds.Cast(component.get());
      if (c != nullptr && IsLive(c)) visit(c);
    }
    for (Transform* child : go->GetTransform()->Children()) {
      const GameObject* below = child->GetGameObject();
      if (below == nullptr || below->IsDestroyed()) continue;
      ForEachLiveColliderBelow(below, visit);
    }
  }

  void Pend(Collider* c) {
    if (c->pending_ || c->body_ != nullptr || !IsLive(c)) return;
    c->pending_ = true;
    // A collider taken out since the last flush takes its place back (one turned off and on again
    // in a frame, or handed to a body made after it, is listed once).
    if (c->pendingSlot_ < pending.size() && pending[c->pendingSlot_] == nullptr) {
      pending[c->pendingSlot_] = c;
      return;
    }
    c->pendingSlot_ = pending.size();
    pending.push_back(c);
  }

  static constexpr std::size_t kNoPendingSlot = static_cast<std::size_t>(-1);

  void Detach(Collider* c) {
    if (c->pending_) {
      c->pending_ = false;
      // Its place is left empty (Flush skips it) for it to take back, so taking many colliders out
      // stays linear; empty places at the end are given back.
      if (c->pendingSlot_ < pending.size() && pending[c->pendingSlot_] == c) pending[c->pendingSlot_] = nullptr;
      while (!pending.empty() && pending.back() == nullptr) pending.pop_back();
    }
    PhysicsBody* b = c->body_;
    if (b == nullptr) return;
    c->body_ = nullptr;
    std::erase(b->colliders, c);
    if (b->kind != BodyKind::Dynamic) {
      DestroyBody(b);
    } else if (b->colliders.empty()) {
      RemoveFromWorld(*b);
      Undirty(*b);
    } else {
      MarkDirty(b);
    }
  }

  // Attaches the colliders enabled since the last call and rebuilds the bodies they changed.
  void Flush() {
    while (!pending.empty()) {
      std::vector<Collider*> list;
      list.swap(pending);
      for (Collider* c : list) {
        if (c == nullptr || !c->pending_) continue;
        c->pending_ = false;
        c->pendingSlot_ = kNoPendingSlot;
        if (c->body_ != nullptr || !IsLive(c)) continue;
        Attach(c);
      }
    }
    if (dirty.empty()) return;
    std::vector<PhysicsBody*> list;
    list.swap(dirty);
    std::erase(list, nullptr);
    std::sort(list.begin(), list.end(),
              [](const PhysicsBody* a, const PhysicsBody* b) { return a->sequence < b->sequence; });
    for (PhysicsBody* b : list) b->inDirty = false;
    for (PhysicsBody* b : list) Build(*b);
  }

  void Attach(Collider* c) {
    Rigidbody* rb = FindRigidbody(c);
    if (c->GetIsTrigger()) {
      PhysicsBody* b = NewBody(BodyKind::Trigger, c->GetGameObject());
      b->rigidbody = rb;
      b->colliders.push_back(c);
      c->body_ = b;
      MarkDirty(b);
    } else if (rb != nullptr) {
      rb->body_->colliders.push_back(c);
      c->body_ = rb->body_;
      MarkDirty(rb->body_);
    } else {
      PhysicsBody* b = NewBody(BodyKind::Static, c->GetGameObject());
      b->colliders.push_back(c);
      c->body_ = b;
      MarkDirty(b);
    }
  }

  // Hands every collider now attached to or riding on `rb` back to the pending list.
  void ReleaseColliders(Rigidbody* rb) {
    // The list is reused from one release to the next (a board's items leave by the hundred);
    // nothing below calls back into a component, so no release starts while one runs.
    std::vector<Collider*>& released = releasedColliders;
    released.clear();
    if (rb->body_ != nullptr) {
      released.assign(rb->body_->colliders.begin(), rb->body_->colliders.end());
      for (Collider* c : released) c->body_ = nullptr;
      rb->body_->colliders.clear();
    }
    for (const PhysicsBody* trigger : triggers) {
      if (trigger->rigidbody == rb) released.push_back(trigger->colliders.front());
    }
    for (Collider* c : released) {
      if (c->body_ != nullptr) Detach(c);
      Pend(c);
    }
  }

  // --- stepping ---------------------------------------------------------------------------

  // Whether a collider of `b` was scaled, or moved on its own relative to the body, since the
  // shapes were built. World scales only change when the body's own matrix does.
  static bool ShapeOutdated(const PhysicsBody& b, const Transform* t, bool bodyTransformChanged) {
    for (const Collider* c : b.colliders) {
      const Transform* ct = c->builtTransform_;
      if (ct != t && (ct->GetLocalPosition() != c->builtLocalPosition_ ||
                      ct->GetLocalRotation() != c->builtLocalRotation_ || ct->GetLocalScale() != c->builtLocalScale_)) {
        return true;
      }
      if (bodyTransformChanged && ct->GetLossyScale() != c->builtScale_) return true;
    }
    return false;
  }

  // The loops over every body read a few fields of three objects per body: our record, its
  // transform and the Bullet body. They ask for them ahead in two stages, since the last two are
  // known only once the record is in: the record of the body kAhead places on, and what the
  // record points to for the body half as far on.
  static constexpr std::size_t kAhead = 8;
  void PrefetchAhead(std::size_t i) const {
    if (i + kAhead < bodies.size()) Prefetch(bodies[i + kAhead].get());
    if (i + kAhead / 2 >= bodies.size()) return;
    const PhysicsBody* next = bodies[i + kAhead / 2].get();
    if (next == nullptr) return;
    next->transform->PrefetchChangeCount();
    if (next->body != nullptr) PrefetchActivation(*next->body);
  }

  // Whether the bodies are as the last synchronisation left them and all asleep, with nothing asked
  // of them since: no transform changed anywhere, no layer, no collider, no move target, and the
  // last step found everything asleep and left it so. The last synchronisation then found every
  // body asleep too, so it noted no pose to write back and no velocity.
  bool Untouched() const {
    return syncQuiet && world.LastStepRested() && Transform::LastChangeStamp() == syncedChangeStamp &&
           GameObject::LayerChangeCount() == syncedLayerChanges && moveTargetsAsked == syncedMoveTargets &&
           pending.empty() && dirty.empty() && emptySlots == 0 && world.RestsEntirely();
  }

  void SyncTransforms() {
    Flush();
    CloseGaps();
    ++syncRound;
    writeBacks.clear();
    if (Untouched()) return;
    syncQuiet = true;
    syncedChangeStamp = Transform::LastChangeStamp();
    syncedMoveTargets = moveTargetsAsked;
    // Layers are read off the objects only when some object changed its layer since the last look.
    const bool layersChanged = GameObject::LayerChangeCount() != syncedLayerChanges;
    syncedLayerChanges = GameObject::LayerChangeCount();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      PrefetchAhead(i);
      PhysicsBody& b = *bodies[i];
      if (!b.InWorld()) continue;
      Transform* t = b.transform;
      const bool transformChanged = t->ChangeCount() != b.syncedChangeCount;
      // Colliders moved on their own are looked for on awake bodies (a sleeping one is checked
      // once something wakes it), so a resting pile costs one look per body; a body whose
      // colliders all sit on its object has none to look for.
      if ((transformChanged || (b.body->isActive() && !b.collidersOnObject)) && ShapeOutdated(b, t, transformChanged)) {
        Build(b);
      }
      btRigidBody& body = *b.body;

      const int layer = layersChanged ? b.object->GetLayer() : b.syncedLayer;
      if (layer != b.syncedLayer) {
        b.syncedLayer = layer;
        WakeTouching(&body);
        world.refreshBroadphaseProxy(&body);
        if (!body.isStaticObject()) body.activate(true);
      }

      Rigidbody* rb = b.kind == BodyKind::Dynamic ? b.rigidbody : nullptr;
      const bool hasTarget = rb != nullptr && b.hasMoveTarget;
      b.hasMoveTarget = false;
      if (transformChanged || hasTarget) {
        ResolveSyncedPosition(b);
        const Vec3 p = t->GetPosition();
        const Quat q = t->GetRotation();
        const bool moved = p != b.syncedPosition || q != b.syncedRotation;
        const bool kinematic = b.kind == BodyKind::Trigger || (rb != nullptr && rb->isKinematic_);
        if (hasTarget) {
          // The target is the object's pose.
          btTransform target = b.ObjectPose();
          if (rb->hasMovePosition_)
            target.setOrigin(ToBt(rb->movePosition_));
          else if (moved)
            target.setOrigin(ToBt(p));
          if (rb->hasMoveRotation_)
            target.setRotation(ToBt(rb->moveRotation_));
          else if (moved)
            target.setRotation(ToBt(q));
          rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
          const btTransform x = b.ToBody(target);
          if (kinematic) {
            body.setWorldTransform(x);
            body.activate(true);
            b.writeBackKinematic = true;
          } else {
            body.setCenterOfMassTransform(x);
            body.activate(true);
          }
          world.updateSingleAabb(&body);
        } else if (moved) {
          const btTransform x = b.ToBody(btTransform(ToBt(q), ToBt(p)));
          if (kinematic) {
            // The motion since the last step becomes the body's velocity, which pushes what it meets.
            body.setWorldTransform(x);
            body.activate(true);
            if (b.kind == BodyKind::Trigger) body.setInterpolationWorldTransform(x);
          } else {
            WakeTouching(&body);
            body.setCenterOfMassTransform(x);
            if (!body.isStaticObject()) body.activate(true);
          }
          world.updateSingleAabb(&body);
        }
        b.syncedChangeCount = t->ChangeCount();
        b.syncedPosition = p;
        b.syncedRotation = q;
      }
      b.activeBeforeStep = body.isActive();
      b.velocityBeforeStep = b.activeBeforeStep ? FromBt(body.getLinearVelocity()) : Vec3(0);
      if (b.kind == BodyKind::Dynamic && (b.activeBeforeStep || b.writeBackKinematic)) NoteWriteBack(b);
      syncQuiet = syncQuiet && !b.activeBeforeStep && !b.writeBackKinematic;
    }
    // What the loop did may itself have changed transforms (a rebuilt body) or woken bodies.
    syncQuiet = syncQuiet && Transform::LastChangeStamp() == syncedChangeStamp;
  }

  // The world position the last write-back gave the body's transform, when it left it to be worked
  // out (a body rebuilt since then took the transform's own).
  static void ResolveSyncedPosition(PhysicsBody& b) {
    if (!b.syncedPositionDeferred) return;
    b.syncedPositionDeferred = false;
    if (b.syncedChangeCount != b.deferredChangeCount) return;
    b.syncedPosition = Transform::WorldPositionBelow(b.deferredParentWorld, b.deferredLocalPosition,
                                                     b.deferredLocalRotation, b.deferredLocalScale);
  }

  void Step(float dt) {
    SyncTransforms();
    if (!(dt > 0) || !std::isfinite(dt)) return;
    if (dt != dampingStep) {
      dampingStep = dt;
      for (const auto& b : bodies) {
        if (b && b->kind == BodyKind::Dynamic && b->InWorld()) {
          b->body->setDamping(DampingFor(b->rigidbody->drag_, dt), DampingFor(b->rigidbody->angularDrag_, dt));
        }
      }
    }
    world.woken.clear();
    world.listedMark = ListedMark();
    world.stepSimulation(dt, 0, dt);
    ++steps;
    // Whatever the step woke, it moved.
    for (btRigidBody* moved : world.woken) {
      if (PhysicsBody* b = BodyOf(moved)) NoteWriteBack(*b);
    }
    WriteBack();
    EvaluateContacts();
    DispatchEvents();
  }

  // A dynamic body that may have to write its pose back after the next step: one awake when the
  // step begins or moved by it, or a kinematic body with a target to write.
  // The body's Bullet body carries the mark of the synchronisation that listed it in its third user
  // index (Bullet leaves the index to us), which is how the step's integration knows it is listed.
  void NoteWriteBack(PhysicsBody& b) {
    if (b.body == nullptr || b.body->getUserIndex3() == ListedMark()) return;
    b.body->setUserIndex3(ListedMark());
    writeBacks.push_back({b.index, &b});
  }
  int ListedMark() const { return static_cast<int>(syncRound & 0x3fffffff) + 1; }

  // Writes the poses back in the order of the bodies (a body's object may hang below another's).
  // Only the bodies noted can have moved: a body asleep through the whole step stays where it was.
  void WriteBack() {
    if (!std::is_sorted(writeBacks.begin(), writeBacks.end())) std::sort(writeBacks.begin(), writeBacks.end());
    for (std::size_t i = 0; i < writeBacks.size(); ++i) {
      if (i + 4 < writeBacks.size()) {
        const PhysicsBody* next = writeBacks[i + 4].second;
        if (next->body != nullptr) PrefetchActivation(*next->body);
      }
      PhysicsBody& b = *writeBacks[i].second;
      if (b.kind != BodyKind::Dynamic || !b.InWorld()) continue;
      const bool kinematic = b.body->isKinematicObject();
      if (kinematic ? !b.writeBackKinematic : !(b.activeBeforeStep || b.body->isActive())) continue;
      b.writeBackKinematic = false;
      const btTransform x = b.ObjectPose();
      Transform* t = b.transform;
      t->SetPositionAndRotation(FromBt(x.getOrigin()), FromBt(x.getRotation()));
      b.syncedChangeCount = t->ChangeCount();
      if (t->GetParent() == nullptr) {
        // A root keeps the pose as given (its matrix is made when someone asks for it).
        b.syncedPosition = t->GetLocalPosition();
        b.syncedRotation = t->GetLocalRotation();
        b.syncedPositionDeferred = false;
      } else {
        // Nothing reads the world position of most written bodies before the next write-back; it
        // is worked out when a synchronisation needs it (ResolveSyncedPosition).
        b.syncedPositionDeferred = true;
        b.deferredChangeCount = b.syncedChangeCount;
        b.deferredParentWorld = t->GetParent()->LocalToWorldMatrix();
        b.deferredLocalPosition = t->GetLocalPosition();
        b.deferredLocalRotation = t->GetLocalRotation();
        b.deferredLocalScale = t->GetLocalScale();
        b.syncedRotation = t->GetRotation();
      }
    }
    writeBacks.clear();
  }

  // --- contact reports ----------------------------------------------------------------------

  // Bullet reports a pair of bodies when their manifold gets its first point and when it loses its
  // last one; each manifold belongs to one pair of colliders (compound children, or the bodies'
  // single colliders).
  void ContactStarted(btPersistentManifold* m) override {
    const PhysicsBody* body0 = BodyOf(m->getBody0());
    const PhysicsBody* body1 = BodyOf(m->getBody1());
    if (body0 == nullptr || body1 == nullptr || m->getNumContacts() == 0) return;
    const btManifoldPoint& pt = m->getContactPoint(0);
    Collider* c0 = ColliderAt(*body0, pt.m_index0);
    Collider* c1 = ColliderAt(*body1, pt.m_index1);
    if (c0 == nullptr || c1 == nullptr || c0 == c1) return;
    // A contact that nobody hears when it starts is not followed (most of a pile's are not).
    if (!HasListener(c0) && !HasListener(c1)) return;
    const bool aIsBody0 = c0->sequence_ < c1->sequence_;
    const PairKey key = aIsBody0 ? PairKey{c0->sequence_, c1->sequence_} : PairKey{c1->sequence_, c0->sequence_};
    // The manifold remembers its pair through a slot number kept in its companion id, a field
    // Bullet leaves to its users (zero on every new manifold).
    std::size_t slot;
    if (!freeSlots.empty()) {
      slot = freeSlots.back();
      freeSlots.pop_back();
      slotKeys[slot] = key;
    } else {
      slot = slotKeys.size();
      slotKeys.push_back(key);
    }
    m->m_companionIdA = static_cast<int>(slot) + 1;
    PairRecord& r = pairs[key];
    if (!r.a) {
      r.a = aIsBody0 ? c0 : c1;
      r.b = aIsBody0 ? c1 : c0;
      r.trigger = body0->kind == BodyKind::Trigger || body1->kind == BodyKind::Trigger;
    }
    ++r.manifolds;
    r.manifold = m;
    r.aIsBody0 = aIsBody0;
    changedPairs.push_back(key);
  }

  void ContactEnded(btPersistentManifold* m) override {
    const int slotId = m->m_companionIdA;
    if (slotId <= 0 || static_cast<std::size_t>(slotId) > slotKeys.size()) return;
    m->m_companionIdA = 0;
    const auto slot = static_cast<std::size_t>(slotId - 1);
    const PairKey key = slotKeys[slot];
    freeSlots.push_back(slot);
    auto record = pairs.find(key);
    if (record == pairs.end()) return;
    --record->second.manifolds;
    if (record->second.manifold == m) record->second.manifold = nullptr;
    changedPairs.push_back(key);
  }

  // Turns the pairs that changed since the last step into reports, in the order of their
  // colliders: a pair starts when it gains its first manifold and ends when it loses its last one.
  void EvaluateContacts() {
    if (changedPairs.empty()) return;
    std::sort(changedPairs.begin(), changedPairs.end());
    changedPairs.erase(std::unique(changedPairs.begin(), changedPairs.end()), changedPairs.end());
    for (const PairKey& key : changedPairs) {
      auto it = pairs.find(key);
      if (it == pairs.end()) continue;
      PairRecord& r = it->second;
      const bool touching = r.manifolds > 0;
      const bool present = r.a && r.b && r.a->body_ != nullptr && r.b->body_ != nullptr;
      if (touching != r.reported && present) AddEvents(r, touching);
      r.reported = touching && present;
      if (!touching) pairs.erase(it);
    }
    changedPairs.clear();
  }

  // The velocity a collider had when the last step began (before contacts changed it).
  static Vec3 VelocityOf(const Collider* c) {
    const PhysicsBody* b = c->body_;
    if (b == nullptr || !b->InWorld() || b->kind == BodyKind::Static) return Vec3(0);
    if (b->kind == BodyKind::Trigger && b->rigidbody != nullptr && b->rigidbody->body_ != nullptr) {
      return b->rigidbody->body_->velocityBeforeStep;
    }
    return b->velocityBeforeStep;
  }

  Collision MakeCollision(const PairRecord& pair, bool forA, bool enter) const {
    const Collider* self = forA ? pair.a.Get() : pair.b.Get();
    Collider* other = forA ? pair.b.Get() : pair.a.Get();
    Collision c;
    c.collider = other;
    c.rigidbody = other->GetAttachedRigidbody();
    c.gameObject = other->GetGameObject();
    c.relativeVelocity = VelocityOf(other) - VelocityOf(self);
    if (enter && pair.manifold != nullptr) {
      // Bullet's normal points from body 1 towards body 0.
      const bool selfIsBody0 = forA == pair.aIsBody0;
      for (int k = 0; k < pair.manifold->getNumContacts(); ++k) {
        const btManifoldPoint& pt = pair.manifold->getContactPoint(k);
        const Vec3 n = FromBt(pt.m_normalWorldOnB);
        c.contacts.push_back({(FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f,
                              selfIsBody0 ? n : -n, pt.getDistance()});
      }
    }
    return c;
  }

  // Whether a component of the object hears collisions (known per class, so most components are
  // not cast).
  bool HasListenerOn(const GameObject* go) {
    for (const auto& c : go->Components()) {
      if (listenerKinds.Cast(c.get()) != nullptr) return true;
    }
    return false;
  }

  // Whether anything would hear a report for `c`; looked up again only when a component was added
  // to its object or its body's object, or it moved to another body.
  bool HasListener(Collider* c) {
    const GameObject* own = c->GetGameObject();
    const Rigidbody* rb = c->GetAttachedRigidbody();
    const GameObject* bodyObject = rb != nullptr && rb->GetGameObject() != own ? rb->GetGameObject() : nullptr;
    const std::size_t components =
        own->Components().size() + (bodyObject != nullptr ? bodyObject->Components().size() : 0);
    if (components != c->listenerCheckedComponents_ || rb != c->listenerCheckedBody_) {
      c->hasListener_ = HasListenerOn(own) || (bodyObject != nullptr && HasListenerOn(bodyObject));
      c->listenerCheckedComponents_ = components;
      c->listenerCheckedBody_ = rb;
    }
    return c->hasListener_;
  }

  void AddEvents(const PairRecord& pair, bool enter) {
    const bool aHears = HasListener(pair.a.Get());
    const bool bHears = HasListener(pair.b.Get());
    if (pair.trigger) {
      const EventKind kind = enter ? EventKind::TriggerEnter : EventKind::TriggerExit;
      if (aHears) events.push_back({kind, pair.a, pair.b, {}});
      if (bHears) events.push_back({kind, pair.b, pair.a, {}});
    } else {
      const EventKind kind = enter ? EventKind::CollisionEnter : EventKind::CollisionExit;
      if (aHears) events.push_back({kind, pair.a, pair.b, MakeCollision(pair, true, enter)});
      if (bHears) events.push_back({kind, pair.b, pair.a, MakeCollision(pair, false, enter)});
    }
  }

  static void Notify(GameObject* target, const Event& e) {
    std::vector<Ref<Component>> listeners;
    for (const auto& c : target->Components()) {
      if (dynamic_cast<CollisionListener*>(c.get()) != nullptr) listeners.emplace_back(c.get());
    }
    for (const Ref<Component>& ref : listeners) {
      Component* c = ref.Get();
      if (!IsLive(c) || !e.receiver || !e.other) continue;
      auto* listener = dynamic_cast<CollisionListener*>(c);
      try {
        switch (e.kind) {
          case EventKind::CollisionEnter: listener->OnCollisionEnter(e.collision); break;
          case EventKind::CollisionExit: listener->OnCollisionExit(e.collision); break;
          case EventKind::TriggerEnter: listener->OnTriggerEnter(e.other.Get()); break;
          case EventKind::TriggerExit: listener->OnTriggerExit(e.other.Get()); break;
        }
      } catch (...) {
        Debug::LogCurrentException("physics contact report");
      }
    }
  }

  void DispatchEvents() {
    if (events.empty()) return;
    std::vector<Event> list;
    list.swap(events);
    for (const Event& e : list) {
      Collider* receiver = e.receiver.Get();
      if (receiver == nullptr || !e.other) continue;
      GameObject* own = receiver->GetGameObject();
      Notify(own, e);
      Rigidbody* rb = receiver->GetAttachedRigidbody();
      if (rb != nullptr && IsAlive(rb) && rb->GetGameObject() != own) Notify(rb->GetGameObject(), e);
    }
  }

  // --- data ---------------------------------------------------------------------------------

  Engine* engine;
  int systemId = 0;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  PairCache pairCache;
  btDbvtBroadphase broadphase{&pairCache};
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  PairFilter filter{this};
  std::array<std::uint32_t, 32> collides{};
  std::vector<std::unique_ptr<PhysicsBody>> bodies;  // in the order they joined; empty places until CloseGaps
  std::size_t emptySlots = 0;
  std::vector<PhysicsBody*> triggers;
  std::vector<Collider*> pending;
  std::vector<PhysicsBody*> dirty;
  std::vector<Collider*> releasedColliders;  // ReleaseColliders' list
  struct DampingAnswer {
    float drag = -1;
    float step = -1;
    btScalar damping = 0;
  };
  std::array<DampingAnswer, 4> dampingAnswers{};
  std::size_t nextDampingAnswer = 0;
  std::uint64_t nextSequence = 0;
  std::uint64_t syncedLayerChanges = static_cast<std::uint64_t>(-1);
  std::uint64_t nextColliderSequence = 0;
  std::int64_t steps = 0;
  // The bodies that may write their poses back after the step (see NoteWriteBack), and the number
  // of the synchronisation that listed them.
  std::vector<std::pair<std::size_t, PhysicsBody*>> writeBacks;  // by the bodies' places
  std::uint64_t syncRound = 0;
  // What the last full synchronisation saw: every body asleep with nothing to write (syncQuiet), the
  // latest transform change and the move targets asked for so far.
  bool syncQuiet = false;
  std::uint64_t syncedChangeStamp = 0;
  std::uint64_t moveTargetsAsked = 0;
  std::uint64_t syncedMoveTargets = 0;
  float dampingStep = 0.02f;
  bool sweepsFastDiscreteBodies = false;
  std::unordered_map<PairKey, PairRecord, PairKeyHash> pairs;
  std::vector<PairKey> slotKeys;  // the pair of each manifold that has points, by slot
  std::vector<std::size_t> freeSlots;
  std::vector<PairKey> changedPairs;
  std::vector<Event> events;
  std::vector<CastCandidate> castCandidates;  // reused by every ray and sweep
  btManifoldArray manifolds;                  // reused by WakeTouching
  detail::KindFilter<Collider> colliderKinds;
  detail::KindFilter<Rigidbody> rigidbodyKinds;
  detail::KindFilter<CollisionListener> listenerKinds;
  // Records and Bullet bodies kept from bodies that left, for the next ones (at most kMaxSpares).
  static constexpr std::size_t kMaxSpares = 4096;
  std::vector<std::unique_ptr<PhysicsBody>> spareRecords;
  std::vector<std::unique_ptr<btRigidBody>> spareBtBodies;
  // Keys equal when their numbers are the same bits (so a NaN size finds itself).
  struct ShapeKeyEqual {
    bool operator()(const detail::ShapeKey& x, const detail::ShapeKey& y) const {
      return x.kind == y.kind && std::bit_cast<std::uint32_t>(x.a) == std::bit_cast<std::uint32_t>(y.a) &&
             std::bit_cast<std::uint32_t>(x.b) == std::bit_cast<std::uint32_t>(y.b) &&
             std::bit_cast<std::uint32_t>(x.c) == std::bit_cast<std::uint32_t>(y.c);
    }
  };
  struct ShapeKeyHash {
    std::size_t operator()(const detail::ShapeKey& k) const {
      std::uint64_t h = static_cast<std::uint64_t>(k.kind);
      for (float f : {k.a, k.b, k.c}) h = (h ^ std::bit_cast<std::uint32_t>(f)) * 0x9E3779B97F4A7C15ull;
      return static_cast<std::size_t>(h ^ (h >> 29));
    }
  };
  static constexpr std::size_t kMinSharedShapes = 256;
  std::unordered_map<detail::ShapeKey, std::shared_ptr<btCollisionShape>, ShapeKeyHash, ShapeKeyEqual> sharedShapes;
  std::size_t pruneSharedShapesAt = kMinSharedShapes;
};

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(Engine::Instance())) {
  impl_->systemId = impl_->engine->AddSystem(
      FramePhase::Physics, [this] { Step(impl_->engine->GetTime().fixedDeltaTime); }, kPhysics3DSystemOrder);
}

PhysicsWorld::~PhysicsWorld() {
  impl_->engine->RemoveSystem(impl_->systemId);
  for (const auto& b : impl_->bodies) {
    if (!b) continue;
    for (Collider* c : b->colliders) c->body_ = nullptr;
    if (b->kind == BodyKind::Dynamic && b->rigidbody != nullptr) b->rigidbody->body_ = nullptr;
    if (b->body) impl_->world.removeRigidBody(b->body.get());
  }
  for (Collider* c : impl_->pending) {
    if (c != nullptr) c->pending_ = false;
  }
}

PhysicsWorld& PhysicsWorld::Current() { return Engine::Instance().Service<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::FindCurrent() {
  Engine* e = Engine::Current();
  return e != nullptr ? e->FindService<PhysicsWorld>() : nullptr;
}

Vec3 PhysicsWorld::GetGravity() const { return FromBt(impl_->world.getGravity()); }

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  if (!IsFinite(gravity)) {
    Debug::LogError("Physics: gravity must be a finite vector.");
    return;
  }
  impl_->world.setGravity(ToBt(gravity));
  // Bullet only passes new gravity to awake bodies; sleeping ones must get it too.
  for (const auto& b : impl_->bodies) {
    if (b && b->kind == BodyKind::Dynamic && b->InWorld()) impl_->ApplySettings(*b);
  }
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
    Debug::LogError("Physics: layers are numbered 0 to 31.");
    return;
  }
  auto& m = impl_->collides;
  const auto l1 = static_cast<std::size_t>(layer1);
  const auto l2 = static_cast<std::size_t>(layer2);
  if (ignore) {
    m[l1] &= ~(1u << layer2);
    m[l2] &= ~(1u << layer1);
  } else {
    m[l1] |= 1u << layer2;
    m[l2] |= 1u << layer1;
  }
  for (const auto& b : impl_->bodies) {
    if (!b || !b->InWorld() || (b->syncedLayer != layer1 && b->syncedLayer != layer2)) continue;
    impl_->WakeTouching(b->body.get());
    impl_->world.refreshBroadphaseProxy(b->body.get());
    if (!b->body->isStaticObject()) b->body->activate(true);
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  return (impl_->collides[static_cast<std::size_t>(layer1)] & (1u << layer2)) == 0;
}

int PhysicsWorld::GetSolverIterations() const { return impl_->world.getSolverInfo().m_numIterations; }

void PhysicsWorld::SetSolverIterations(int iterations) {
  impl_->world.getSolverInfo().m_numIterations = std::max(1, iterations);
}

bool PhysicsWorld::GetSweepsFastDiscreteBodies() const { return impl_->sweepsFastDiscreteBodies; }

void PhysicsWorld::SetSweepsFastDiscreteBodies(bool sweep) {
  impl_->sweepsFastDiscreteBodies = sweep;
  for (const auto& b : impl_->bodies) {
    if (b && b->InWorld() && b->kind == BodyKind::Dynamic) impl_->ApplySweep(*b);
  }
}

void PhysicsWorld::Step(float deltaTime) { impl_->Step(deltaTime); }

void PhysicsWorld::SyncTransforms() { impl_->SyncTransforms(); }

void PhysicsWorld::Flush() { impl_->Flush(); }

std::size_t PhysicsWorld::BodyCount() {
  impl_->Flush();
  return static_cast<std::size_t>(
      std::count_if(impl_->bodies.begin(), impl_->bodies.end(), [](const auto& b) { return b && b->InWorld(); }));
}

std::int64_t PhysicsWorld::StepCount() const { return impl_->steps; }

std::size_t PhysicsWorld::WaitingColliderPlaces() const { return impl_->pending.size(); }

std::size_t PhysicsWorld::PairCount() const {
  return static_cast<std::size_t>(impl_->pairCache.getNumOverlappingPairs());
}

namespace {

// A finite query along a unit direction, or nothing for a zero direction or a bad distance.
bool PrepareQuery(const Vec3& origin, const Vec3& direction, float maxDistance, Vec3& unit, float& distance) {
  if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance) || maxDistance < 0) return false;
  const float length = glm::length(direction);
  if (!(length > 1e-12f)) return false;
  unit = direction / length;
  distance = std::min(maxDistance, kMaxQueryDistance);
  return true;
}

void FillHit(RaycastHit& hit, Collider* collider, const Vec3& point, const Vec3& normal, float distance) {
  hit.point = point;
  const float n = glm::length(normal);
  hit.normal = n > 0 ? normal / n : Vec3(0);
  hit.distance = distance;
  hit.collider = collider;
  hit.rigidbody = collider->GetAttachedRigidbody();
}

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           int layerMask) {
  hit = RaycastHit{};
  Vec3 unit;
  float distance = 0;
  if (!PrepareQuery(origin, direction, maxDistance, unit, distance)) return false;
  impl_->Flush();
  const CastResult cast =
      ClosestCast(impl_->world, ToBt(origin), ToBt(origin + unit * distance), 0, layerMask, impl_->castCandidates);
  if (cast.collider == nullptr) return false;
  FillHit(hit, cast.collider, FromBt(cast.point), FromBt(cast.normal), distance * cast.fraction);
  return true;
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                              float maxDistance, int layerMask) {
  hit = RaycastHit{};
  Vec3 unit;
  float distance = 0;
  if (!PrepareQuery(origin, direction, maxDistance, unit, distance) || !std::isfinite(radius)) return false;
  if (distance < kMinExtent) return false;
  impl_->Flush();
  const CastResult cast = ClosestCast(impl_->world, ToBt(origin), ToBt(origin + unit * distance),
                                      std::max(std::fabs(radius), kMinExtent), layerMask, impl_->castCandidates);
  if (cast.collider == nullptr) return false;
  FillHit(hit, cast.collider, FromBt(cast.point), FromBt(cast.normal), distance * cast.fraction);
  return true;
}

std::vector<Ref<Collider>> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, int layerMask) {
  std::vector<Ref<Collider>> out;
  if (!IsFinite(center) || !std::isfinite(radius) || radius < 0) return out;
  impl_->Flush();
  btSphereShape sphere(std::max(radius, kMinExtent));
  btCollisionObject query;
  query.setCollisionShape(&sphere);
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCallback callback(&query, layerMask);
  impl_->world.contactTest(&query, callback);
  std::sort(callback.found.begin(), callback.found.end(),
            [](const Collider* a, const Collider* b) { return a->sequence_ < b->sequence_; });
  callback.found.erase(std::unique(callback.found.begin(), callback.found.end()), callback.found.end());
  out.reserve(callback.found.size());
  for (Collider* c : callback.found) out.emplace_back(c);
  return out;
}

// --- component hooks --------------------------------------------------------------------------

void PhysicsWorld::ColliderEnabled(Collider* collider) {
  if (collider->sequence_ == 0) collider->sequence_ = ++impl_->nextColliderSequence;
  impl_->Pend(collider);
}

void PhysicsWorld::ColliderDisabled(Collider* collider) { impl_->Detach(collider); }

void PhysicsWorld::ColliderChanged(Collider* collider) {
  PhysicsBody* b = collider->body_;
  if (b == nullptr) return;
  if ((b->kind == BodyKind::Trigger) != collider->GetIsTrigger()) {
    impl_->Detach(collider);
    impl_->Pend(collider);
  } else {
    impl_->MarkDirty(b);
  }
}

void PhysicsWorld::RigidbodyEnabled(Rigidbody* rigidbody) {
  if (rigidbody->body_ != nullptr) return;
  PhysicsBody* b = impl_->NewBody(BodyKind::Dynamic, rigidbody->GetGameObject());
  b->rigidbody = rigidbody;
  rigidbody->body_ = b;
  // Colliders below it that moved with something else (or were static) now move with it.
  impl_->ForEachLiveColliderBelow(rigidbody->GetGameObject(), [this](Collider* c) {
    impl_->Detach(c);
    impl_->Pend(c);
  });
}

void PhysicsWorld::RigidbodyDisabled(Rigidbody* rigidbody) {
  PhysicsBody* b = rigidbody->body_;
  if (b == nullptr) return;
  impl_->SaveVelocities(*b);
  impl_->ReleaseColliders(rigidbody);
  impl_->DestroyBody(b);
  rigidbody->body_ = nullptr;
  // Targets asked for before the body left are not taken when it comes back.
  rigidbody->hasMovePosition_ = rigidbody->hasMoveRotation_ = false;
}

void PhysicsWorld::MoveTargetAsked() { ++impl_->moveTargetsAsked; }

void PhysicsWorld::RigidbodySettingsChanged(Rigidbody* rigidbody) {
  PhysicsBody* b = rigidbody->body_;
  if (b == nullptr || !b->InWorld()) return;
  btRigidBody& body = *b->body;
  if (body.isKinematicObject() != rigidbody->isKinematic_) {
    // Bullet sorts bodies into static, kinematic and dynamic when they are added.
    impl_->SaveVelocities(*b);
    impl_->WakeTouching(&body);
    impl_->world.removeRigidBody(&body);
    impl_->ApplyMotionType(*b);
    impl_->world.addRigidBody(&body);
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.setLinearVelocity(ToBt(rigidbody->velocity_));
    body.setAngularVelocity(ToBt(rigidbody->angularVelocity_));
    Impl::Wake(body);
  } else if (!rigidbody->isKinematic_) {
    impl_->ApplyMotionType(*b);
  }
  impl_->ApplySettings(*b);
}

}  // namespace engine
