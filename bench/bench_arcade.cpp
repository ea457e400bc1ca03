// The brick breaker's hot paths: one frame of one fixed step with 60 bricks and 30 balls in flight
// (the 2D physics, the bricks' motion and the balls' corrections; goal 0.3 ms), and the aiming line
// shown every frame with 30 small balls once its pool is warm (goal 20 µs, no allocation).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/arcade/ArcadeContent.h"
#include "game/arcade/BallController.h"
#include "game/arcade/BrickController.h"
#include "game/arcade/TargetLineDisplayer.h"
#include "testing/AllocationCounter.h"
#include "testing/HeadlessWorld.h"

namespace {

using engine::GameObject;

// The position goes on the transform and the size on the collider, so a wall is centred on
// `position`, with half of `size` on either side.
void Wall(const char* name, engine::Vec2 position, engine::Vec2 size) {
  GameObject* go = GameObject::Create(name);
  go->GetTransform()->SetPosition({position.x, position.y, 0});
  go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
}

// The field is built and set in motion before the timing loop; each iteration then advances the
// same world, so a measured frame starts where the last one left the balls.
void BM_BrickFieldFixedStep(benchmark::State& state) {
  testing_support::HeadlessWorld world;
  orvane::RegisterArcadeContent();
  // The four boxes overlap at the corners and close the field: the inner faces lie at x = -3.15
  // and 3.15, y = 5.25 and -4.7.
  Wall("Left", {-3.25f, 0}, {0.2f, 11});
  Wall("Right", {3.25f, 0}, {0.2f, 11});
  Wall("Top", {0, 5.35f}, {6.7f, 0.2f});
  Wall("Floor", {0, -4.8f}, {6.7f, 0.2f});
  const orvane::BlockType kinds[] = {orvane::BlockType::Brick, orvane::BlockType::TriBrick1,
                                     orvane::BlockType::HexagonLeftRotate, orvane::BlockType::FullCircleBrick,
                                     orvane::BlockType::SquareBrickHorizontalMove};
  // Seven columns 0.9 apart, filled row by row from the top: i = 59 is column 3 of row 8, at (0,
  // -3.2), above the balls' starting height of -4.2. The five kinds take turns, twelve bricks of
  // each.
  for (int i = 0; i < 60; ++i) {
    const engine::Vec3 p{-2.7f + 0.9f * (i % 7), 4.0f - 0.9f * (i / 7), 0};
    GameObject* go = engine::Resources::Instantiate(orvane::BlockTemplateName(kinds[i % 5]), p, engine::kQuatIdentity);
    go->GetComponent<orvane::BrickController>()->Init(1000000);
  }
  for (int i = 0; i < 30; ++i) {
    GameObject* go =
        engine::Resources::Instantiate("Arcade/Ball", {-2.0f + 0.13f * i, -4.2f, 0}, engine::kQuatIdentity);
    // A frame of zero length runs between making a ball and launching it, so the balls launched
    // earlier gain no simulated time while the rest are made.
    world.Step(1, 0.0);
    // The angles run from 0.4 to 2.43 radians, where the sine is positive, so every ball starts
    // upwards, with a direction of length 1.
    const float a = 0.4f + 0.07f * i;
    go->GetComponent<orvane::BallController>()->StartMovement({std::cos(a), std::sin(a)});
  }
  world.Step(60, 0.02);  // in full flight
  for (auto _ : state) world.Step(1, 0.02);
}
BENCHMARK(BM_BrickFieldFixedStep)->Unit(benchmark::kMicrosecond);

void BM_ShowTargetWarm(benchmark::State& state) {
  testing_support::HeadlessWorld world;
  orvane::RegisterArcadeContent();
  GameObject* go = GameObject::Create("TargetLine");
  GameObject* target = GameObject::Create("TargetBall", go->GetTransform());
  auto* line = go->AddComponent<orvane::TargetLineDisplayer>();
  line->SetSceneReferences({target->GetTransform(), "Arcade/MiniTargetBall"});
  // Both targets are equally far from the ball (3.5 across and 12.104 up is again 12.6), so
  // switching between them changes the line's direction, not its length.
  const engine::Vec3 ball{0, -4.458f, 0};
  // 12.6 units away: 25 balls on the line and 5 in the tail.
  const engine::Vec3 targets[] = {{0, 8.142f, 0}, {3.5f, 7.646f, 0}};
  // One untimed call for each target comes before the allocation count is read, which keeps the
  // cost of first use out of the result.
  line->ShowTarget(ball, targets[0]);
  line->ShowTarget(ball, targets[1]);
  int k = 0;
  const std::uint64_t before = testing_support::AllocationCounter::Count();
  for (auto _ : state) {
    // `k` flips between 1 and 0, so from the second iteration on each call gets a different target
    // from the call before.
    line->ShowTarget(ball, targets[k ^= 1]);
    benchmark::DoNotOptimize(line->MiniTargetBalls().data());
  }
  state.counters["balls"] = static_cast<double>(line->MiniTargetBalls().size());
  // An average over all iterations: a single allocation in 1000 calls would show as 0.001.
  state.counters["allocs_per_call"] = static_cast<double>(testing_support::AllocationCounter::Count() - before) /
                                      static_cast<double>(state.iterations());
}
BENCHMARK(BM_ShowTargetWarm)->Unit(benchmark::kMicrosecond);

}  // namespace
