#include "engine/physics/MovingIslandsWorld.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxCollisionAlgorithm.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <typeinfo>

namespace engine::detail {

void MovingIslandsWorld::calculateSimulationIslands() {
  btSimulationIslandManager* islands = getSimulationIslandManager();
  btCollisionObjectArray& objects = getCollisionObjectArray();
  int index = 0;
  int sleepers = 0;
  for (int i = 0; i < objects.size(); ++i) {
    btCollisionObject* o = objects[i];
    if (!o->isStaticOrKinematicObject()) {
      o->setIslandTag(index++);
      sleepers += o->getActivationState() == ISLAND_SLEEPING ? 1 : 0;
    }
    o->setCompanionId(-1);
    o->setHitFraction(1);
  }
  islands->initUnionFind(index);
  if (!awakePairsKnown_) FindAwakePairs();
  awakePairsKnown_ = false;
  // A push needs a sleeping body and an awake one that can move.
  if (sleepers > 0 && sleepers < index) WakePushedSleepers();
  btOverlappingPairCache* pairs = getPairCache();
  btBroadphasePair* pair = pairs->getOverlappingPairArrayPtr();
  sleeperPairs_.clear();
  // Only a pair with a body awake can join islands or hold a sleeper.
  for (int i : awakePairs_) {
    if (Unite(static_cast<btCollisionObject*>(pair[i].m_pProxy0->m_clientObject),
              static_cast<btCollisionObject*>(pair[i].m_pProxy1->m_clientObject))) {
      sleeperPairs_.push_back(i);
    }
  }
  for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
    Unite(const_cast<btCollisionObject*>(m_predictiveManifolds[i]->getBody0()),
          const_cast<btCollisionObject*>(m_predictiveManifolds[i]->getBody1()));
  }
  islands->storeIslandActivationState(this);
  // Sleeping bodies touching awake ones they were not joined with hold still for this step.
  for (int i : sleeperPairs_) {
    auto* a = static_cast<btCollisionObject*>(pair[i].m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair[i].m_pProxy1->m_clientObject);
    if (a == nullptr || b == nullptr || a->getIslandTag() == b->getIslandTag()) continue;
    HoldIfAsleep(a, b);
    HoldIfAsleep(b, a);
  }
}

void MovingIslandsWorld::performDiscreteCollisionDetection() {
  btDispatcherInfo& info = getDispatchInfo();
  updateAabbs();
  computeOverlappingPairs();
  auto* dispatcher = dynamic_cast<btCollisionDispatcher*>(getDispatcher());
  if (dispatcher == nullptr || info.m_deterministicOverlappingPairs) {
    awakePairsKnown_ = false;
    if (getDispatcher() != nullptr) getDispatcher()->dispatchAllCollisionPairs(getPairCache(), info, getDispatcher());
    return;
  }
  // Bullet's dispatch passes over every pair and collides those with a body awake; these are they,
  // in the same order.
  FindAwakePairs();
  awakePairsKnown_ = true;
  btBroadphasePair* pair = getPairCache()->getOverlappingPairArrayPtr();
  btNearCallback nearCallback = dispatcher->getNearCallback();
  const bool bulletsBoxTest = shortcuts_ && nearCallback == &btCollisionDispatcher::defaultNearCallback &&
                              info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE;
  for (int i : awakePairs_) {
    if (bulletsBoxTest && BoxesApart(pair[i])) continue;
    nearCallback(pair[i], *dispatcher, info);
  }
}

// Bullet's box test finds no point for two boxes that a face plane of one of them separates, and a
// contact without points is left as it is by a test that adds none. The separation is worked out
// here along the six face normals, with a margin far above what rounding can make of it, so a pair
// is let go only where Bullet's own test would surely find the boxes apart.
bool MovingIslandsWorld::BoxesApart(const btBroadphasePair& pair) {
  if (pair.m_algorithm == nullptr) return false;
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (a == nullptr || b == nullptr) return false;
  const btCollisionShape* shapeA = a->getCollisionShape();
  const btCollisionShape* shapeB = b->getCollisionShape();
  if (shapeA->getShapeType() != BOX_SHAPE_PROXYTYPE || shapeB->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  if (typeid(*pair.m_algorithm) != typeid(btBoxBoxCollisionAlgorithm)) return false;
  // The box test's contact, when the pair owns one, must hold no point (a touching pair leaves here).
  pairManifolds_.resize(0);
  static_cast<btBoxBoxCollisionAlgorithm*>(pair.m_algorithm)
      ->btBoxBoxCollisionAlgorithm::getAllContactManifolds(pairManifolds_);
  if (pairManifolds_.size() != 1 || pairManifolds_[0]->getNumContacts() != 0) return false;

  const btTransform& poseA = a->getWorldTransform();
  const btTransform& poseB = b->getWorldTransform();
  const btVector3 halfA = static_cast<const btBoxShape*>(shapeA)->getHalfExtentsWithMargin();
  const btVector3 halfB = static_cast<const btBoxShape*>(shapeB)->getHalfExtentsWithMargin();
  const btMatrix3x3& axesA = poseA.getBasis();
  const btMatrix3x3& axesB = poseB.getBasis();
  const btVector3 between = poseB.getOrigin() - poseA.getOrigin();
  const btVector3 size = poseA.getOrigin().absolute() + poseB.getOrigin().absolute() + halfA + halfB;
  constexpr btScalar kMargin = 1e-4f;
  const btScalar margin = kMargin * (1 + size.x() + size.y() + size.z());
  // Face normal i of a box is column i of its basis. Along a normal of a, b reaches as far as its
  // half extents times the cosines between that normal and its own normals.
  const auto cosine = [&](int i, int j) {
    return axesA[0][i] * axesB[0][j] + axesA[1][i] * axesB[1][j] + axesA[2][i] * axesB[2][j];
  };
  const auto apartAlongA = [&](int i) {
    const btScalar along = axesA[0][i] * between.x() + axesA[1][i] * between.y() + axesA[2][i] * between.z();
    const btScalar reach = halfA[i] + halfB.x() * btFabs(cosine(i, 0)) + halfB.y() * btFabs(cosine(i, 1)) +
                           halfB.z() * btFabs(cosine(i, 2));
    return btFabs(along) - reach > margin;
  };
  const auto apartAlongB = [&](int j) {
    const btScalar along = axesB[0][j] * between.x() + axesB[1][j] * between.y() + axesB[2][j] * between.z();
    const btScalar reach = halfB[j] + halfA.x() * btFabs(cosine(0, j)) + halfA.y() * btFabs(cosine(1, j)) +
                           halfA.z() * btFabs(cosine(2, j));
    return btFabs(along) - reach > margin;
  };
  return apartAlongA(0) || apartAlongA(1) || apartAlongA(2) || apartAlongB(0) || apartAlongB(1) || apartAlongB(2);
}

void MovingIslandsWorld::FindAwakePairs() {
  awakePairs_.clear();
  pushPairs_.clear();
  btOverlappingPairCache* cache = getPairCache();
  const btBroadphasePair* array = cache->getOverlappingPairArrayPtr();
  const int pairCount = cache->getNumOverlappingPairs();
  for (int i = 0; i < pairCount; ++i) {
    const auto* a = static_cast<const btCollisionObject*>(array[i].m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(array[i].m_pProxy1->m_clientObject);
    if (!shortcuts_ || a == nullptr || b == nullptr) {
      awakePairs_.push_back(i);
      continue;
    }
    const bool aSleeps = a->getActivationState() == ISLAND_SLEEPING;
    const bool bSleeps = b->getActivationState() == ISLAND_SLEEPING;
    if (aSleeps && bSleeps) continue;
    awakePairs_.push_back(i);
    // A sleeper that can move beside an awake body that can move: the other may push it.
    if (aSleeps != bSleeps && !a->isStaticOrKinematicObject() && !b->isStaticOrKinematicObject()) {
      pushPairs_.push_back(i);
    }
  }
}

int MovingIslandsWorld::stepSimulation(btScalar timeStep, int maxSubSteps, btScalar fixedTimeStep) {
  lastStepRested_ = false;
  if (!shortcuts_ || maxSubSteps != 0 || btFuzzyZero(timeStep) || !RestsEntirely()) {
    return btDiscreteDynamicsWorld::stepSimulation(timeStep, maxSubSteps, fixedTimeStep);
  }
  // What Bullet's own step of one variable substep leaves changed when nothing is awake: its
  // clocks, the broadphase's upkeep (which may drop pairs whose boxes parted, and report the ends
  // of their contacts) and the cleared forces.
  lastStepRested_ = true;
  m_localTime = m_latencyMotionStateInterpolation ? 0 : timeStep;
  m_fixedTimeStep = 0;
  btDispatcherInfo& info = getDispatchInfo();
  info.m_timeStep = timeStep;
  info.m_stepCount = 0;
  info.m_debugDraw = getDebugDrawer();
  computeOverlappingPairs();
  clearForces();
  return 1;
}

bool MovingIslandsWorld::RestsEntirely() const {
  if (m_predictiveManifolds.size() != 0 || m_constraints.size() != 0 || m_actions.size() != 0 ||
      m_synchronizeAllMotionStates || m_internalTickCallback != nullptr || m_internalPreTickCallback != nullptr ||
      m_debugDrawer != nullptr) {
    return false;
  }
  // Static bodies are put to sleep when they join; a body that is awake, about to sleep, or kept
  // awake makes the step a full one.
  const btCollisionObjectArray& objects = getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    if (objects[i]->getActivationState() != ISLAND_SLEEPING) return false;
  }
  return true;
}

void MovingIslandsWorld::internalSingleStepSimulation(btScalar timeStep) {
  btDiscreteDynamicsWorld::internalSingleStepSimulation(timeStep);
  for (const Held& h : held_) {
    h.body->setMassProps(h.mass, h.inertia);
    h.body->updateInertiaTensor();
    h.body->setLinearVelocity(btVector3(0, 0, 0));
    h.body->setAngularVelocity(btVector3(0, 0, 0));
  }
  held_.clear();
}

void MovingIslandsWorld::predictUnconstraintMotion(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
    // Velocities are integrated by the solver; this only damps them and predicts the pose.
    body->applyDamping(timeStep);
    body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
  }
}

void MovingIslandsWorld::solveConstraints(btContactSolverInfo& solverInfo) {
  if (!shortcuts_ || m_constraints.size() != 0 || !getSimulationIslandManager()->getSplitIslands() ||
      getDispatchInfo().m_deterministicOverlappingPairs) {
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
    return;
  }
  m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
  UpdateIslandSleep();
  ListIslandContacts();
  SolveIslands(solverInfo);
  m_constraintSolver->allSolved(solverInfo, m_debugDrawer);
}

// An island with no body awake (active or kept awake) goes to sleep whole; in any other island a
// sleeper becomes one about to sleep, whose clock starts again.
void MovingIslandsWorld::UpdateIslandSleep() {
  btUnionFind& unions = getSimulationIslandManager()->getUnionFind();
  btCollisionObjectArray& objects = getCollisionObjectArray();
  unions.sortIslands();
  islandWokeSleeper_ = false;
  const int count = unions.getNumElements();
  for (int start = 0, end = 0; start < count; start = end) {
    const int island = unions.getElement(start).m_id;
    for (end = start + 1; end < count && unions.getElement(end).m_id == island; ++end) {
    }
    bool allSleeping = true;
    for (int k = start; k < end && allSleeping; ++k) {
      const btCollisionObject* o = objects[unions.getElement(k).m_sz];
      const int state = o->getActivationState();
      if (o->getIslandTag() == island && (state == ACTIVE_TAG || state == DISABLE_DEACTIVATION)) allSleeping = false;
    }
    for (int k = start; k < end; ++k) {
      btCollisionObject* o = objects[unions.getElement(k).m_sz];
      if (o->getIslandTag() != island) continue;
      if (allSleeping) {
        o->setActivationState(ISLAND_SLEEPING);
      } else if (o->getActivationState() == ISLAND_SLEEPING) {
        o->setActivationState(WANTS_DEACTIVATION);
        o->setDeactivationTime(0);
        islandWokeSleeper_ = true;
      }
    }
  }
}

// The contacts with a body not asleep, in the order of the contact array. Unless the island stage
// woke a sleeper (or something else may have), each of them belongs to one of the step's pairs with
// a body awake, so those pairs' contacts are looked at alone.
void MovingIslandsWorld::ListIslandContacts() {
  islandContacts_.resize(0);
  btDispatcher* dispatcher = getDispatcher();
  if (islandWokeSleeper_ || m_predictiveManifolds.size() != 0) {
    const int manifoldCount = dispatcher->getNumManifolds();
    for (int i = 0; i < manifoldCount; ++i) AddIslandContact(dispatcher->getManifoldByIndexInternal(i));
  } else {
    ContactsOfPairs(awakePairs_, candidateContacts_);
    for (btPersistentManifold* m : candidateContacts_) {
      if (!AddIslandContact(m)) continue;
      // A kinematic body woke a sleeper: the sleeper's contacts with other sleepers count from here
      // on, so the rest of the array is looked at in full.
      const int manifoldCount = dispatcher->getNumManifolds();
      for (int i = m->m_index1a + 1; i < manifoldCount; ++i)
        AddIslandContact(dispatcher->getManifoldByIndexInternal(i));
      break;
    }
  }
  islandContacts_.quickSort(ByIsland());
}

bool MovingIslandsWorld::AddIslandContact(btPersistentManifold* m) {
  auto* a = const_cast<btCollisionObject*>(m->getBody0());
  auto* b = const_cast<btCollisionObject*>(m->getBody1());
  if ((a == nullptr || a->getActivationState() == ISLAND_SLEEPING) &&
      (b == nullptr || b->getActivationState() == ISLAND_SLEEPING)) {
    return false;
  }
  // A kinematic body does not join islands but wakes what it touches.
  bool woke = false;
  if (a->isKinematicObject() && a->getActivationState() != ISLAND_SLEEPING && a->hasContactResponse()) {
    woke = b->getActivationState() == ISLAND_SLEEPING;
    b->activate();
    woke = woke && b->getActivationState() != ISLAND_SLEEPING;
  }
  if (b->isKinematicObject() && b->getActivationState() != ISLAND_SLEEPING && b->hasContactResponse()) {
    const bool wasAsleep = a->getActivationState() == ISLAND_SLEEPING;
    a->activate();
    woke = woke || (wasAsleep && a->getActivationState() != ISLAND_SLEEPING);
  }
  if (getDispatcher()->needsResponse(a, b)) {
    islandContacts_.push_back({a->getIslandTag() >= 0 ? a->getIslandTag() : b->getIslandTag(), m});
  }
  return woke;
}

void MovingIslandsWorld::SolveIslands(btContactSolverInfo& solverInfo) {
  btUnionFind& unions = getSimulationIslandManager()->getUnionFind();
  btCollisionObjectArray& objects = getCollisionObjectArray();
  const int count = unions.getNumElements();
  const int contactCount = islandContacts_.size();
  batchBodies_.clear();
  batchContacts_.clear();
  int firstContact = 0;
  for (int start = 0, end = 0; start < count; start = end) {
    const int island = unions.getElement(start).m_id;
    islandBodies_.clear();
    bool sleeping = true;
    for (end = start; end < count && unions.getElement(end).m_id == island; ++end) {
      btCollisionObject* o = objects[unions.getElement(end).m_sz];
      islandBodies_.push_back(o);
      sleeping = sleeping && !o->isActive();
    }
    // The island's contacts follow one another; a contact of an island that comes later in the
    // order of the contacts than in that of the islands holds back all after it, as in Bullet.
    int contactEnd = firstContact;
    if (firstContact < contactCount && islandContacts_[firstContact].island == island) {
      for (contactEnd = firstContact + 1; contactEnd < contactCount && islandContacts_[contactEnd].island == island;
           ++contactEnd) {
      }
    }
    if (!sleeping) {
      if (solverInfo.m_minimumSolverBatchSize <= 1) {
        btPersistentManifold** contacts = nullptr;
        std::vector<btPersistentManifold*>& list = batchContacts_;
        list.clear();
        for (int k = firstContact; k < contactEnd; ++k) list.push_back(islandContacts_[k].manifold);
        if (!list.empty()) contacts = list.data();
        m_constraintSolver->solveGroup(islandBodies_.data(), static_cast<int>(islandBodies_.size()), contacts,
                                       static_cast<int>(list.size()), nullptr, 0, solverInfo, m_debugDrawer,
                                       getDispatcher());
        list.clear();
      } else {
        batchBodies_.insert(batchBodies_.end(), islandBodies_.begin(), islandBodies_.end());
        for (int k = firstContact; k < contactEnd; ++k) batchContacts_.push_back(islandContacts_[k].manifold);
        if (static_cast<int>(batchContacts_.size()) > solverInfo.m_minimumSolverBatchSize) SolveBatch(solverInfo);
      }
    }
    firstContact = contactEnd;
  }
  SolveBatch(solverInfo);
}

void MovingIslandsWorld::SolveBatch(btContactSolverInfo& solverInfo) {
  m_constraintSolver->solveGroup(
      batchBodies_.empty() ? nullptr : batchBodies_.data(), static_cast<int>(batchBodies_.size()),
      batchContacts_.empty() ? nullptr : batchContacts_.data(), static_cast<int>(batchContacts_.size()), nullptr, 0,
      solverInfo, m_debugDrawer, getDispatcher());
  batchBodies_.clear();
  batchContacts_.clear();
}

void MovingIslandsWorld::createPredictiveContacts(btScalar timeStep) {
  if (!shortcuts_) {
    btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
    return;
  }
  releasePredictiveContacts();
  const bool continuous = getDispatchInfo().m_useContinuous;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    const btScalar threshold = body->getCcdSquareMotionThreshold();
    if (continuous && threshold != 0 && body->isActive() && !body->isStaticOrKinematicObject()) {
      const btVector3& origin = body->getWorldTransform().getOrigin();
      const btVector3 predicted = origin + body->getLinearVelocity() * timeStep;
      if (threshold < (predicted - origin).length2()) {
        createPredictiveContactsInternal(&m_nonStaticRigidBodies[i], 1, timeStep);
        continue;
      }
    }
    body->setHitFraction(1);
  }
}

bool MovingIslandsWorld::Moves(const btCollisionObject* o) {
  const int state = o->getActivationState();
  if (state == ACTIVE_TAG || state == DISABLE_DEACTIVATION) return true;
  if (state == ISLAND_SLEEPING) return false;
  const btRigidBody* rb = btRigidBody::upcast(o);
  constexpr btScalar kStill = 0.3f;
  return rb != nullptr &&
         (rb->getLinearVelocity().length2() > kStill * kStill || rb->getAngularVelocity().length2() > kStill * kStill);
}

// A held body that an awake one presses into (deeper than resting contact ever gets) is being
// pushed: it wakes, and so joins the island of what pushes it. The contacts are looked at in the
// order of the contact array, and a body woken here may push the next one; the pairs with a body
// awake are found again when one woke.
//
// Until the first one wakes, only a contact between a sleeper and an awake body that can move can
// wake anything, and it belongs to one of the step's pairs with a body awake: those contacts are
// looked at alone, in the order of the contact array. From the first wake on, the rest of the
// array is looked at in full, as what woke may push anything after it.
void MovingIslandsWorld::WakePushedSleepers() {
  btDispatcher* dispatcher = getDispatcher();
  const int manifoldCount = dispatcher->getNumManifolds();
  int from = 0;
  bool woke = false;
  // Predictive contacts belong to no pair; with any of them, every contact is looked at.
  if (shortcuts_ && m_predictiveManifolds.size() == 0) {
    // The contacts of this step's pairs of a sleeper and an awake body that can move (found with
    // the pairs with a body awake, which the collisions of the step leave as they are).
    ContactsOfPairs(pushPairs_, pushContacts_);
    for (btPersistentManifold* m : pushContacts_) {
      if (WakeIfPushed(m)) {
        woke = true;
        from = m->m_index1a + 1;
        break;
      }
    }
    if (!woke) return;
  }
  for (int i = from; i < manifoldCount; ++i) woke = WakeIfPushed(dispatcher->getManifoldByIndexInternal(i)) || woke;
  if (woke) FindAwakePairs();
}

void MovingIslandsWorld::ContactsOfPairs(const std::vector<int>& pairs, std::vector<btPersistentManifold*>& contacts) {
  contacts.clear();
  const btBroadphasePair* pair = getPairCache()->getOverlappingPairArrayPtr();
  for (int i : pairs) {
    if (pair[i].m_algorithm == nullptr) continue;
    pairManifolds_.resize(0);
    pair[i].m_algorithm->getAllContactManifolds(pairManifolds_);
    for (int k = 0; k < pairManifolds_.size(); ++k) contacts.push_back(pairManifolds_[k]);
  }
  PutInContactOrder(contacts);
}

// Each contact knows its place in the contact array; the places of the list are marked, one bit
// each, and the contacts read back in the order of the marks (a sort without comparisons).
void MovingIslandsWorld::PutInContactOrder(std::vector<btPersistentManifold*>& list) {
  if (list.size() < 2) return;
  btDispatcher* dispatcher = getDispatcher();
  const int count = dispatcher->getNumManifolds();
  contactMarks_.assign(static_cast<std::size_t>(count + 63) / 64, 0);
  for (const btPersistentManifold* m : list) {
    if (m->m_index1a < 0 || m->m_index1a >= count || dispatcher->getManifoldByIndexInternal(m->m_index1a) != m) {
      std::sort(list.begin(), list.end(), [](const btPersistentManifold* x, const btPersistentManifold* y) {
        return x->m_index1a < y->m_index1a;
      });
      return;
    }
    contactMarks_[static_cast<std::size_t>(m->m_index1a) / 64] |= std::uint64_t{1} << (m->m_index1a % 64);
  }
  list.clear();
  for (std::size_t word = 0; word < contactMarks_.size(); ++word) {
    for (std::uint64_t bits = contactMarks_[word]; bits != 0; bits &= bits - 1) {
      list.push_back(dispatcher->getManifoldByIndexInternal(static_cast<int>(word * 64) + std::countr_zero(bits)));
    }
  }
}

bool MovingIslandsWorld::WakeIfPushed(btPersistentManifold* m) {
  constexpr btScalar kPushDepth = 0.01f;
  auto* a = const_cast<btCollisionObject*>(m->getBody0());
  auto* b = const_cast<btCollisionObject*>(m->getBody1());
  const bool aSleeps = a->getActivationState() == ISLAND_SLEEPING && !a->isStaticOrKinematicObject();
  const bool bSleeps = b->getActivationState() == ISLAND_SLEEPING && !b->isStaticOrKinematicObject();
  if (aSleeps == bSleeps) return false;
  const btCollisionObject* pusher = aSleeps ? b : a;
  if (pusher->isStaticOrKinematicObject()) return false;
  for (int j = 0; j < m->getNumContacts(); ++j) {
    if (m->getContactPoint(j).getDistance() < -kPushDepth) {
      (aSleeps ? a : b)->activate();
      return true;
    }
  }
  return false;
}

bool MovingIslandsWorld::Unite(btCollisionObject* a, btCollisionObject* b) {
  if (a == nullptr || b == nullptr) return false;
  const bool aSleeps = a->getActivationState() == ISLAND_SLEEPING;
  const bool bSleeps = b->getActivationState() == ISLAND_SLEEPING;
  const bool oneSleeper = aSleeps != bSleeps && !a->isStaticOrKinematicObject() && !b->isStaticOrKinematicObject();
  if (!a->mergesSimulationIslands() || !b->mergesSimulationIslands()) return oneSleeper;
  if (!Moves(a) && !Moves(b)) return oneSleeper;
  getSimulationIslandManager()->getUnionFind().unite(a->getIslandTag(), b->getIslandTag());
  return oneSleeper;
}

void MovingIslandsWorld::HoldIfAsleep(btCollisionObject* sleeper, const btCollisionObject* other) {
  if (sleeper->getActivationState() != ISLAND_SLEEPING || sleeper->isStaticOrKinematicObject()) return;
  // A moving kinematic body wakes what it meets (Bullet does that while building the islands);
  // fixed bodies hold nothing up that needs holding.
  if (other->isStaticOrKinematicObject() || other->getActivationState() == ISLAND_SLEEPING) return;
  btRigidBody* rb = btRigidBody::upcast(sleeper);
  if (rb == nullptr || rb->getInvMass() == 0) return;
  held_.push_back({rb, 1 / rb->getInvMass(), rb->getLocalInertia()});
  rb->setMassProps(0, btVector3(0, 0, 0));
  rb->setIslandTag(-1);
}

}  // namespace engine::detail
