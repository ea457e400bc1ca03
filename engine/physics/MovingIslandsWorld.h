#pragma once
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace engine::detail {

// A Bullet world whose islands hold only what moves. Bullet joins every touching body into one
// island and keeps the whole island awake while one of its bodies moves, so one item shifting
// keeps a resting pile of hundreds simulated. Here a pair joins an island only when one of its
// bodies moves (awake and faster than a crawl, or woken this step). A sleeping body that only
// touches awake bodies at rest stays asleep and holds still for them this step, as if fixed; it
// wakes when something moving reaches it, when a moving kinematic body meets it, or when an awake
// body presses into it deeper than resting contact gets (it is being pushed).
//
// Sleeping bodies are also left out of the motion prediction at the start of a step (Bullet runs
// it for every body; a sleeper has no velocity to damp and stays where it is, and it is predicted
// again before anything reads its prediction once it wakes).
//
// Pairs of two sleeping bodies are neither collided nor joined (Bullet skips them too), so a step
// finds the pairs with a body awake in one pass over the pair array, and collides and joins only
// those, in the array's order: the same pairs in the same order as a look at every pair takes.
// Of those, two boxes whose contact holds no point and which a face plane of one of them plainly
// separates are not collided either: Bullet's box test would add no point, so their collision
// would change nothing.
//
// A step in which every body sleeps (and nothing holds predictive contacts, constraints, actions
// or tick callbacks) is left to the broadphase's own upkeep alone: each other stage of Bullet's
// step would find nothing awake and change nothing, so the world is left as that step would leave
// it, and whatever wakes a body later meets the same world.
//
// The islands are then built and handed to the solver as Bullet's island manager and its solver
// callback do (the same bodies and contacts, in the same groups and the same order), except that
// only the contacts of pairs with a body awake are looked at for them: a contact of two sleepers
// never joins an island. A step with joints or the deterministic pair order is built by Bullet's
// own code; with predictive contacts, or once a sleeper is woken, every contact is looked at.
//
// The engine's world and the benchmark's plain-Bullet world both step this way, so the two
// simulate the same pile.
class MovingIslandsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  int stepSimulation(btScalar timeStep, int maxSubSteps = 1, btScalar fixedTimeStep = btScalar(1) / 60) override;
  void performDiscreteCollisionDetection() override;
  // Off: every step is a full one and looks at every pair and contact, as Bullet does (to show that
  // the shortcuts change nothing).
  void SetShortcuts(bool on) { shortcuts_ = on; }
  // Whether the last step found every body asleep and did only the broadphase's upkeep.
  bool LastStepRested() const { return lastStepRested_; }
  // Every body asleep, and nothing else a step would act on: the next step rests.
  bool RestsEntirely() const;

 protected:
  void calculateSimulationIslands() override;
  void internalSingleStepSimulation(btScalar timeStep) override;
  void predictUnconstraintMotion(btScalar timeStep) override;
  // Bullet predicts every awake body's motion here to see whether it moves far enough for a
  // predictive contact; the distance is the velocity times the step, worked out here as Bullet
  // works it out, and only a body that moves that far is predicted in full.
  void createPredictiveContacts(btScalar timeStep) override;
  void solveConstraints(btContactSolverInfo& solverInfo) override;

 private:
  struct Held {
    btRigidBody* body;
    btScalar mass;
    btVector3 inertia;
  };
  static bool Moves(const btCollisionObject* o);
  // Fills awakePairs_ with the places in the pair array of the pairs with a body not asleep,
  // lowest first, and pushPairs_ with those of them of a sleeper and an awake body, both of which
  // can move.
  void FindAwakePairs();
  // Whether the pair is two boxes with an empty contact that Bullet's box test would surely find
  // apart (its collision would change nothing).
  bool BoxesApart(const btBroadphasePair& pair);
  void WakePushedSleepers();
  // Fills `contacts` with the contacts of the pairs at `pairs` in the pair array, in the order of
  // the contact array.
  void ContactsOfPairs(const std::vector<int>& pairs, std::vector<btPersistentManifold*>& contacts);
  // Puts contacts of distinct pairs in the order of the contact array.
  void PutInContactOrder(std::vector<btPersistentManifold*>& list);
  bool WakeIfPushed(btPersistentManifold* m);
  // Unites the pair's islands when one of them moves; true when one of the two is a sleeping body
  // and the other an awake one that is not fixed (a pair the sleeper may have to hold still for).
  bool Unite(btCollisionObject* a, btCollisionObject* b);
  // The island manager's two stages, as Bullet's: sleep or wake whole islands, then list the
  // contacts the solver takes (islandContacts_), sorted by island.
  void UpdateIslandSleep();
  void ListIslandContacts();
  // Lists the contact when Bullet's island manager would; true when it woke a sleeper (a kinematic
  // body's touch wakes what it touches).
  bool AddIslandContact(btPersistentManifold* m);
  // Hands each island with a body awake to the solver, in batches as Bullet's solver callback does.
  void SolveIslands(btContactSolverInfo& solverInfo);
  void SolveBatch(btContactSolverInfo& solverInfo);
  void HoldIfAsleep(btCollisionObject* sleeper, const btCollisionObject* other);

  // Sleeping bodies given no mass for the current step, given theirs back after it.
  std::vector<Held> held_;
  // The pairs of the current step Unite found one sleeper in (indices into the pair array).
  std::vector<int> sleeperPairs_;
  bool lastStepRested_ = false;
  bool shortcuts_ = true;
  // This step's pairs with a body awake (see FindAwakePairs), and whether they are still those of
  // the pair array as it is.
  std::vector<int> awakePairs_;
  bool awakePairsKnown_ = false;
  // The contacts WakePushedSleepers looks at first (the contacts of pushPairs_), and one pair's.
  std::vector<int> pushPairs_;
  std::vector<btPersistentManifold*> pushContacts_;
  btManifoldArray pairManifolds_;
  // Whether the island stage woke a sleeper (its contacts with other sleepers then count).
  bool islandWokeSleeper_ = false;
  struct IslandContact {
    int island;
    btPersistentManifold* manifold;
  };
  struct ByIsland {
    bool operator()(const IslandContact& a, const IslandContact& b) const { return a.island < b.island; }
  };
  // Sorted with Bullet's own array sort, which gives the order Bullet's island manager gives.
  btAlignedObjectArray<IslandContact> islandContacts_;
  std::vector<btPersistentManifold*> candidateContacts_;
  std::vector<std::uint64_t> contactMarks_;
  std::vector<btCollisionObject*> islandBodies_;
  std::vector<btCollisionObject*> batchBodies_;
  std::vector<btPersistentManifold*> batchContacts_;
};

}  // namespace engine::detail
