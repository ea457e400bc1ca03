// Physics hot paths of a level: one fixed step of a pile of 300 items (settled, and falling into a
// pile), the item detection of a touch (one ray plus one sphere sweep), and the same steps in a
// plain Bullet world built from the same item shapes, to show what our layer costs on top.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/mesh/PrimitiveMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MovingIslandsWorld.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/board/BoardPhysicsSettings.h"
#include "game/gameplay/board/GameplayBoardLayout.h"
#include "game/gameplay/board/PairMatchItem.h"
#include "game/gameplay/board/PairMatchItemCatalog.h"
#include "game/gameplay/board/PairMatchItemPrefabs.h"
#include "testing/HeadlessWorld.h"

namespace {

using engine::Quat;
using engine::Vec3;
using orvane::BoardPhysicsSettings;
using orvane::GameplayBoardLayout;
using orvane::PairMatchItemConfig;

constexpr int kItemCount = 300;
constexpr float kStep = BoardPhysicsSettings::kFixedDeltaTime;
constexpr float kHalfX = 3.6f;
constexpr float kHalfZ = 4.3f;
constexpr float kHeight = 14.0f;
// Steps of one drop before the items are put back on their grid.
constexpr int kDropSteps = 90;
constexpr int kSettleSteps = 60 * 20;

struct Spawn {
  const PairMatchItemConfig* config;
  Vec3 position;
  Quat rotation;
};

// Eight layers of a six-by-seven grid over the board, jittered and turned, like a level's release
// stacked up: the items start apart and fall into one pile.
// Each drop of the falling benchmarks uses the next of a few layouts (the same items, other poses).
constexpr int kLayouts = 4;
std::vector<Spawn> Layout(int variant = 0) {
  const auto& configs = orvane::PairMatchItemCatalog::Current().Configs();
  engine::Rng rng(42u + static_cast<std::uint32_t>(variant));
  std::vector<Spawn> out;
  for (int i = 0; i < kItemCount; ++i) {
    const int layer = i / 42;
    const int cell = i % 42;
    const Vec3 grid{-3.0f + (cell % 6) * 1.2f, 1.2f + layer * 1.3f, -3.6f + (cell / 6) * 1.2f};
    const Vec3 jitter{rng.Range(-0.15f, 0.15f), rng.Range(-0.1f, 0.1f), rng.Range(-0.15f, 0.15f)};
    const Quat turn =
        glm::normalize(Quat(rng.Range(-1.f, 1.f), rng.Range(-1.f, 1.f), rng.Range(-1.f, 1.f), rng.Range(-1.f, 1.f)));
    out.push_back({&configs[static_cast<std::size_t>(i * 7) % configs.size()], grid + jitter, turn});
  }
  return out;
}

// A headless world stepping physics at the board's fixed step.
testing_support::WorldOptions BoardWorldOptions() {
  testing_support::WorldOptions o;
  o.fixedDeltaTime = kStep;
  return o;
}

struct WallSpec {
  Vec3 position;
  Vec3 size;
};
std::vector<WallSpec> Walls() {
  const float t = BoardPhysicsSettings::kBoardWallThickness;
  return {{{0, -t / 2, 0}, {2 * kHalfX + 2 * t, t, 2 * kHalfZ + 2 * t}},
          {{0, kHeight + t / 2, 0}, {2 * kHalfX + 2 * t, t, 2 * kHalfZ + 2 * t}},
          {{-kHalfX - t / 2, kHeight / 2, 0}, {t, kHeight, 2 * kHalfZ}},
          {{kHalfX + t / 2, kHeight / 2, 0}, {t, kHeight, 2 * kHalfZ}},
          {{0, kHeight / 2, kHalfZ + t / 2}, {2 * kHalfX, kHeight, t}},
          {{0, kHeight / 2, -kHalfZ - t / 2}, {2 * kHalfX, kHeight, t}}};
}

// ---------------------------------------------------------------------------------------------
// The game's board: item templates, Rigidbody and colliders, the physics world of an engine.

class GameBoard {
 public:
  explicit GameBoard(bool withBlockers = false) : world_(BoardWorldOptions()) {
    BoardPhysicsSettings::Apply();
    orvane::RegisterPairMatchItemPrefabs();
    for (const WallSpec& w : Walls()) {
      engine::GameObject* go = engine::GameObject::Create("Wall");
      go->GetTransform()->SetPosition(w.position);
      auto* box = go->AddComponent<engine::BoxCollider>();
      box->SetSize(w.size);
      box->SetMaterial(BoardPhysicsSettings::kBoardMaterial);
    }
    // Touch blockers at the bottom corners, as on a level's board.
    for (float x : {-kHalfX + 0.7f, kHalfX - 0.7f}) {
      if (!withBlockers) break;
      engine::GameObject* go = engine::GameObject::Create("Blocker");
      go->SetLayer(GameplayBoardLayout::kTouchBlockerLayer);
      go->GetTransform()->SetPosition({x, 3.0f, -kHalfZ + 0.7f});
      go->AddComponent<engine::BoxCollider>()->SetSize({1.4f, 6.0f, 1.4f});
    }
    spawns_ = Layout();
    for (const Spawn& s : spawns_) {
      engine::GameObject* go =
          engine::Resources::Instantiate(orvane::PairMatchItemPrefabPath(*s.config), s.position, s.rotation);
      auto* item = go->GetComponent<orvane::PairMatchItem>();
      item->PreparePairMatchItem(*s.config);
      item->ReleasePairMatchItem();
      items_.emplace_back(item);
    }
    physics().SyncTransforms();
  }

  engine::PhysicsWorld& physics() { return engine::PhysicsWorld::Current(); }
  void Step() { physics().Step(kStep); }
  int AwakeCount() const {
    int awake = 0;
    for (const auto& item : items_) awake += item->GetRigidbody()->IsSleeping() ? 0 : 1;
    return awake;
  }
  // A fingerprint of the pile: the sum of the items' heights.
  double HeightSum() const {
    double sum = 0;
    for (const auto& item : items_) sum += item->GetTransform()->GetPosition().y;
    return sum;
  }
  void Regrid() {
    spawns_ = Layout(++drop_ % kLayouts);
    for (std::size_t i = 0; i < items_.size(); ++i) {
      items_[i]->GetTransform()->SetPositionAndRotation(spawns_[i].position, spawns_[i].rotation);
      items_[i]->ResetAllVelocity();
    }
    physics().SyncTransforms();
  }

 private:
  testing_support::HeadlessWorld world_;
  std::vector<Spawn> spawns_;
  int drop_ = 0;
  std::vector<engine::Ref<orvane::PairMatchItem>> items_;
};

// ---------------------------------------------------------------------------------------------
// The same board in plain Bullet: the same shapes, masses, materials, damping and step, and the
// same islands of what moves (the one part of the engine's world that changes what Bullet
// simulates; without it the two piles would part).

btScalar DampingFor(float drag, float dt) {
  const double factor = 1.0 / (1.0 + static_cast<double>(drag) * dt);
  return static_cast<btScalar>(std::clamp(1.0 - std::pow(factor, 1.0 / dt), 0.0, 1.0));
}

// A box as our box collider makes it (the margin inside the box, smaller for small boxes).
std::unique_ptr<btCollisionShape> PlainBox(const Vec3& half) {
  auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
  box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
  return box;
}

// The pose as a transform stores it (rotations are normalised once more on the way in).
btTransform PlainPose(const Spawn& s) {
  const Quat r = glm::normalize(s.rotation);
  return btTransform(btQuaternion(r.x, r.y, r.z, r.w), btVector3(s.position.x, s.position.y, s.position.z));
}

// An item's body as its template builds it: its one collider's shape, mass, material and
// damping; the template's root sits at the collider's centre, where the spawn puts it.
std::unique_ptr<btCollisionShape> PlainItemBody(const Spawn& s, btRigidBody::btRigidBodyConstructionInfo& info) {
  const orvane::PairMatchItemColliderShape collider = orvane::PairMatchItemCollider(s.config->Shape);
  std::unique_ptr<btCollisionShape> shape;
  engine::PhysicsMaterial material = BoardPhysicsSettings::kItemMaterial;
  if (collider.kind == orvane::PairMatchItemColliderShape::Kind::Sphere) {
    shape = std::make_unique<btSphereShape>(collider.size.x / 2);
    material = BoardPhysicsSettings::kRoundItemMaterial;
  } else {
    shape = PlainBox(collider.size / 2.0f);
  }
  btVector3 inertia(0, 0, 0);
  shape->calculateLocalInertia(s.config->Shape.mass, inertia);
  info = btRigidBody::btRigidBodyConstructionInfo(s.config->Shape.mass, nullptr, shape.get(), inertia);
  info.m_startWorldTransform = PlainPose(s);
  info.m_friction = material.friction;
  info.m_rollingFriction = material.rollingFriction;
  info.m_spinningFriction = material.rollingFriction;
  info.m_angularDamping = DampingFor(BoardPhysicsSettings::kItemAngularDrag, kStep);
  return shape;
}

class RawBoard {
 public:
  RawBoard() : world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
    world_.setGravity(btVector3(0, BoardPhysicsSettings::kGravity.y, 0));
    world_.getSolverInfo().m_numIterations = BoardPhysicsSettings::kSolverIterations;
    world_.setForceUpdateAllAabbs(false);  // as our world runs it
  }
  ~RawBoard() {
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
  }

  void AddItems(const std::vector<Spawn>& spawns) {
    spawns_ = spawns;
    for (const Spawn& s : spawns) {
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, nullptr);
      std::unique_ptr<btCollisionShape> shape = PlainItemBody(s, info);
      items_.push_back(AddBody(info, std::move(shape)));
    }
    // Our layer adds the items' bodies first: their records exist from the moment their
    // Rigidbody is enabled, before the walls' colliders are attached.
    for (const WallSpec& w : Walls()) {
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, nullptr);
      std::unique_ptr<btCollisionShape> box = PlainBox(w.size / 2.0f);
      info.m_collisionShape = box.get();
      info.m_startWorldTransform.setOrigin(btVector3(w.position.x, w.position.y, w.position.z));
      info.m_friction = BoardPhysicsSettings::kBoardMaterial.friction;
      AddBody(info, std::move(box));
    }
  }
  void Step() { world_.stepSimulation(kStep, 0, kStep); }
  int AwakeCount() const {
    int awake = 0;
    for (const btRigidBody* b : items_) awake += b->isActive() ? 1 : 0;
    return awake;
  }
  double HeightSum() const {
    double sum = 0;
    for (const btRigidBody* b : items_) sum += b->getWorldTransform().getOrigin().y();
    return sum;
  }
  // Puts the items back as our layer does: velocities cleared, then each body placed, woken and its
  // box refreshed, in body order.
  void Regrid() {
    spawns_ = Layout(++drop_ % kLayouts);
    for (std::size_t i = 0; i < items_.size(); ++i) {
      items_[i]->setLinearVelocity(btVector3(0, 0, 0));
      items_[i]->setAngularVelocity(btVector3(0, 0, 0));
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
      items_[i]->setCenterOfMassTransform(PlainPose(spawns_[i]));
      items_[i]->activate(true);
      world_.updateSingleAabb(items_[i]);
    }
  }

 private:
  btRigidBody* AddBody(const btRigidBody::btRigidBodyConstructionInfo& info, std::unique_ptr<btCollisionShape> shape) {
    auto body = std::make_unique<btRigidBody>(info);
    world_.addRigidBody(body.get());
    shapes_.push_back(std::move(shape));
    bodies_.push_back(std::move(body));
    return bodies_.back().get();
  }

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  engine::detail::MovingIslandsWorld world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<btRigidBody*> items_;
  std::vector<Spawn> spawns_;
  int drop_ = 0;
};

// ---------------------------------------------------------------------------------------------

template <class Board>
void RunSettled(benchmark::State& state, Board& board) {
  for (int i = 0; i < kSettleSteps; ++i) board.Step();
  state.counters["awake"] = board.AwakeCount();
  for (auto _ : state) board.Step();
}

template <class Board>
void RunFalling(benchmark::State& state, Board& board) {
  int step = 0;
  for (auto _ : state) {
    if (step++ == kDropSteps) {
      state.PauseTiming();
      board.Regrid();
      step = 1;
      state.ResumeTiming();
    }
    board.Step();
  }
}

// One 1/60 s step of 300 items at rest in a pile.
void BM_StepSettledPile300(benchmark::State& state) {
  GameBoard board;
  RunSettled(state, board);
}
BENCHMARK(BM_StepSettledPile300)->Unit(benchmark::kMicrosecond);

// One 1/60 s step of 300 items released from their grid, over the first 1.5 s of the drop, as
// they fall and pile up.
void BM_StepFalling300(benchmark::State& state) {
  GameBoard board;
  RunFalling(state, board);
}
BENCHMARK(BM_StepFalling300)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// Our layer against plain Bullet on the same board: both worlds hold the same bodies in the same
// order and stay bit for bit alike. The world that steps first in an iteration stepped last in the
// one before when the order alternates, so it finds its data in the caches, and the one that steps
// second does not. The order alternates every iteration, and each world is compared with the other
// in the same place: ours stepping first against plain Bullet stepping first, and second against
// second. Reports the mean step of each world, the overhead of ours in percent in both places, and
// over all steps.
void SideBySide(benchmark::State& state, bool falling) {
  GameBoard ours;
  // Plain Bullet does not sweep fast discrete bodies; our world does for the board. Both worlds
  // run the same simulation here, so the figures show what the layer costs, not the sweeps (which
  // BM_StepFalling300 includes).
  ours.physics().SetSweepsFastDiscreteBodies(false);
  RawBoard raw;
  raw.AddItems(Layout());
  if (!falling) {
    for (int i = 0; i < kSettleSteps; ++i) {
      ours.Step();
      raw.Step();
    }
  }
  using Clock = std::chrono::steady_clock;
  // [order][world]: order 0 = ours first, 1 = plain Bullet first; world 0 = ours, 1 = plain Bullet.
  double seconds[2][2] = {{0, 0}, {0, 0}};
  double counts[2] = {0, 0};
  int step = 0;
  int iteration = 0;
  for (auto _ : state) {
    if (falling && step++ == kDropSteps) {
      ours.Regrid();
      raw.Regrid();
      step = 1;
    }
    const int order = iteration++ % 2;
    const auto t0 = Clock::now();
    if (order == 0)
      ours.Step();
    else
      raw.Step();
    const auto t1 = Clock::now();
    if (order == 0)
      raw.Step();
    else
      ours.Step();
    const auto t2 = Clock::now();
    const double first = std::chrono::duration<double>(t1 - t0).count();
    const double second = std::chrono::duration<double>(t2 - t1).count();
    seconds[order][0] += order == 0 ? first : second;
    seconds[order][1] += order == 0 ? second : first;
    counts[order] += 1;
  }
  auto overhead = [](double oursSeconds, double rawSeconds) {
    return rawSeconds > 0 ? (oursSeconds / rawSeconds - 1.0) * 100.0 : 0.0;
  };
  const double n = counts[0] + counts[1];
  state.counters["ours_us"] = (seconds[0][0] + seconds[1][0]) / n * 1e6;
  state.counters["raw_us"] = (seconds[0][1] + seconds[1][1]) / n * 1e6;
  auto mean = [&](int order, int world) { return counts[order] > 0 ? seconds[order][world] / counts[order] : 0.0; };
  state.counters["overhead_stepping_first_pct"] = overhead(mean(0, 0), mean(1, 1));
  state.counters["overhead_stepping_second_pct"] = overhead(mean(1, 0), mean(0, 1));
  state.counters["overhead_pct"] = overhead(seconds[0][0] + seconds[1][0], seconds[0][1] + seconds[1][1]);
  state.counters["same_pile"] = std::fabs(ours.HeightSum() - raw.HeightSum()) < 1e-6 ? 1 : 0;
}

void BM_OverheadSettledPile300(benchmark::State& state) { SideBySide(state, false); }
BENCHMARK(BM_OverheadSettledPile300)->Unit(benchmark::kMicrosecond);

void BM_OverheadFalling300(benchmark::State& state) { SideBySide(state, true); }
BENCHMARK(BM_OverheadFalling300)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// The detection of one touch on a settled pile of 300: a ray against the touch blockers, then a
// thin sphere swept against the item layers, from a camera above the board.
void BM_ItemDetectionPile300(benchmark::State& state) {
  GameBoard board(true);
  for (int i = 0; i < kSettleSteps; ++i) board.Step();
  std::vector<Vec3> origins;
  for (int i = 0; i < 64; ++i) origins.push_back({-3.3f + (i % 8) * 0.94f, 30.0f, -4.0f + (i / 8) * 1.14f});
  std::size_t next = 0;
  int found = 0;
  for (auto _ : state) {
    const Vec3& origin = origins[next++ % origins.size()];
    engine::RaycastHit hit;
    const bool blocked = engine::Physics::Raycast(origin, {0, -1, 0.05f}, hit, 40.0f,
                                                  engine::LayerBit(GameplayBoardLayout::kTouchBlockerLayer));
    const bool item = engine::Physics::SphereCast(origin, 0.02f, {0, -1, 0.05f}, hit, 40.0f, 0x300000);
    found += (!blocked && item) ? 1 : 0;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ItemDetectionPile300)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------------------------
// Teardown: a board of N items resting in four layers on a floor wide enough for all of them, under
// one container as board generation puts them, torn down item by item as the level generator does
// it (every item destroyed through its own destroy, oldest first, then the frame that frees them)
// and built again from the item templates the same way (each placed, scaled and prepared, then all
// released newest first, and the new bodies brought into the simulation).

// N items in four layers of a square grid over a floor wide enough for all of them.
std::vector<Spawn> GridPile(int count) {
  const auto& configs = orvane::PairMatchItemCatalog::Current().Configs();
  const int perLayer = (count + 3) / 4;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(perLayer))));
  std::vector<Spawn> out;
  for (int i = 0; i < count; ++i) {
    const int layer = i / perLayer;
    const int cell = i % perLayer;
    const Vec3 p{(static_cast<float>(cell % side) - side / 2.0f) * 1.1f, 0.6f + 1.1f * static_cast<float>(layer),
                 (static_cast<float>(cell / side) - side / 2.0f) * 1.1f};
    out.push_back({&configs[static_cast<std::size_t>(i * 7) % configs.size()], p, engine::kQuatIdentity});
  }
  return out;
}

class TeardownBoard {
 public:
  explicit TeardownBoard(int count) : world_(BoardWorldOptions()), count_(count) {
    BoardPhysicsSettings::Apply();
    orvane::RegisterPairMatchItemPrefabs();
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->GetTransform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({60, 1, 60});
    container_ = engine::GameObject::Create("PairMatchItems")->GetTransform();
    spawns_ = GridPile(count);
    // Each spawn's template found once, as the level generator finds each kind's.
    for (const Spawn& s : spawns_) {
      prefabs_.push_back(engine::Resources::FindPrefab(orvane::PairMatchItemPrefabPath(*s.config)));
    }
  }

  // Instantiates and releases every item, then lets the pile settle into its contacts.
  void Build() {
    for (std::size_t i = 0; i < spawns_.size(); ++i) {
      const Spawn& s = spawns_[i];
      engine::GameObject* go = engine::Resources::Instantiate(prefabs_[i], s.position, s.rotation, container_);
      auto* item = go->GetComponent<orvane::PairMatchItem>();
      go->GetTransform()->SetLocalScale(engine::Vec3(1.0f));
      item->PreparePairMatchItem(*s.config);
      items_.push_back(item);
    }
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) (*it)->ReleasePairMatchItem();
    engine::PhysicsWorld::Current().SyncTransforms();
  }
  void Settle() { world_.Step(45, 1.0 / 60.0); }
  void Destroy() {
    for (orvane::PairMatchItem* item : items_) item->DestroyPairMatchItem();
    items_.clear();
    world_.Step(1, 1.0 / 60.0);
  }
  int Count() const { return count_; }

 private:
  testing_support::HeadlessWorld world_;
  int count_;
  engine::Transform* container_ = nullptr;
  std::vector<Spawn> spawns_;
  std::vector<engine::PrefabHandle> prefabs_;
  std::vector<orvane::PairMatchItem*> items_;
};

// Reports the mean destroy (with its frame) and rebuild of the board, apart; the benchmark's time
// is both together.
void BM_GridPileDestroyAndRebuild(benchmark::State& state) {
  TeardownBoard board(static_cast<int>(state.range(0)));
  board.Build();
  board.Settle();
  using Clock = std::chrono::steady_clock;
  double destroySeconds = 0;
  double rebuildSeconds = 0;
  double pairs = 0;  // overlapping bounds in the settled pile, removed with its bodies
  for (auto _ : state) {
    pairs += static_cast<double>(engine::PhysicsWorld::Current().PairCount());
    const auto t0 = Clock::now();
    board.Destroy();
    const auto t1 = Clock::now();
    board.Build();
    const auto t2 = Clock::now();
    destroySeconds += std::chrono::duration<double>(t1 - t0).count();
    rebuildSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.PauseTiming();
    board.Settle();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["destroy_ms"] = destroySeconds / n * 1e3;
  state.counters["rebuild_ms"] = rebuildSeconds / n * 1e3;
  state.counters["items"] = board.Count();
  state.counters["pairs"] = pairs / n;
}
BENCHMARK(BM_GridPileDestroyAndRebuild)
    ->Arg(150)
    ->Arg(300)
    ->Arg(600)
    ->Arg(1200)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The grid pile's bodies alone in plain Bullet: every body removed and freed with its shape, one
// step, then every body made and added again. What our teardown can't go below while each item
// has a body of its own that leaves the simulation with it.
class PlainTeardownBoard {
 public:
  explicit PlainTeardownBoard(int count) : world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
    world_.setGravity(btVector3(0, BoardPhysicsSettings::kGravity.y, 0));
    world_.getSolverInfo().m_numIterations = BoardPhysicsSettings::kSolverIterations;
    world_.setForceUpdateAllAabbs(false);
    groundShape_ = PlainBox({30, 0.5f, 30});
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, groundShape_.get());
    info.m_startWorldTransform.setOrigin(btVector3(0, -0.5f, 0));
    info.m_friction = BoardPhysicsSettings::kBoardMaterial.friction;
    ground_ = std::make_unique<btRigidBody>(info);
    world_.addRigidBody(ground_.get());
    spawns_ = GridPile(count);
  }
  ~PlainTeardownBoard() {
    Remove();
    world_.removeRigidBody(ground_.get());
  }
  void Build() {
    for (const Spawn& s : spawns_) {
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, nullptr);
      std::unique_ptr<btCollisionShape> shape = PlainItemBody(s, info);
      auto body = std::make_unique<btRigidBody>(info);
      world_.addRigidBody(body.get());
      items_.push_back({std::move(shape), std::move(body)});
    }
  }
  void Settle() { Step(45); }
  void Destroy() {
    Remove();
    Step(1);
  }

 private:
  struct Item {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> body;
  };
  void Step(int steps) {
    for (int i = 0; i < steps; ++i) world_.stepSimulation(kStep, 0, kStep);
  }
  void Remove() {
    for (Item& item : items_) world_.removeRigidBody(item.body.get());
    items_.clear();
  }

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  engine::detail::MovingIslandsWorld world_;
  std::unique_ptr<btCollisionShape> groundShape_;
  std::unique_ptr<btRigidBody> ground_;
  std::vector<Spawn> spawns_;
  std::vector<Item> items_;
};

// Our grid pile's teardown beside the same bodies' in plain Bullet, the two alternating in each
// iteration (the one that goes first swaps every time). Both sides take their bodies out one by
// one, as a level's items leave (neither empties its world whole), and step once; then ours
// builds every item from its template (objects, components, body) and plain Bullet makes every
// shape and body anew. Ours keeps what leaves for what comes next: each item's objects and
// components are made in the memory of one destroyed item, each object and component where the
// old item had it (their constructors and the template's builder run as for a new item), each
// body's record and Bullet body are kept for the next body, and one shape of each size is shared
// by every body of that size;
// plain Bullet makes and frees each body's own shape and body, since keeping them would no longer
// be plain Bullet. Reports the mean destroy and rebuild of each, and how many times plain
// Bullet's time ours is.
void BM_GridPileTeardownBesidePlainBullet(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TeardownBoard ours(count);
  PlainTeardownBoard plain(count);
  ours.Build();
  ours.Settle();
  plain.Build();
  plain.Settle();
  using Clock = std::chrono::steady_clock;
  // [world][0 = destroy, 1 = rebuild]: world 0 = ours, 1 = plain Bullet.
  double seconds[2][2] = {{0, 0}, {0, 0}};
  auto round = [&](int world) {
    const auto t0 = Clock::now();
    if (world == 0)
      ours.Destroy();
    else
      plain.Destroy();
    const auto t1 = Clock::now();
    if (world == 0)
      ours.Build();
    else
      plain.Build();
    const auto t2 = Clock::now();
    seconds[world][0] += std::chrono::duration<double>(t1 - t0).count();
    seconds[world][1] += std::chrono::duration<double>(t2 - t1).count();
  };
  int iteration = 0;
  for (auto _ : state) {
    const int first = iteration++ % 2;
    round(first);
    round(1 - first);
    state.PauseTiming();
    ours.Settle();
    plain.Settle();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_destroy_ms"] = seconds[0][0] / n * 1e3;
  state.counters["ours_rebuild_ms"] = seconds[0][1] / n * 1e3;
  state.counters["plain_destroy_ms"] = seconds[1][0] / n * 1e3;
  state.counters["plain_rebuild_ms"] = seconds[1][1] / n * 1e3;
  const double plainSeconds = seconds[1][0] + seconds[1][1];
  state.counters["ours_over_plain"] = plainSeconds > 0 ? (seconds[0][0] + seconds[0][1]) / plainSeconds : 0.0;
}
BENCHMARK(BM_GridPileTeardownBesidePlainBullet)->Arg(300)->Arg(1200)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
