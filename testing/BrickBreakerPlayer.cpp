/*
 * Drives a brick level with injected touches and summarises the outcome. PlayLevel repeats
 * PlayTurn until it returns false or the turn limit is reached, then reads the totals from the
 * level. Both fetch the level through the Ref and check it for null before use.
 */
#include "testing/BrickBreakerPlayer.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "testing/TouchInjector.h"

namespace testing_support {

using State = orvane::BrickBreakerLevelController::State;

BrickBreakerPlayer::BrickBreakerPlayer(HeadlessWorld& world, orvane::BrickBreakerLevelController& level)
    : world_(world), level_(&level) {}

bool BrickBreakerPlayer::PlayTurn() {
  orvane::BrickBreakerLevelController* level = level_.Get();
  if (level == nullptr || level->GetState() == State::Won || level->GetState() == State::Lost) return false;
  orvane::BrickController* target = nullptr;
  float lowest = 1e9f;
  for (orvane::BrickController* brick : level->LiveBricks()) {
    const engine::Transform* body = brick->BlockTransform();
    // The block's transform is preferred; a brick without one is measured at its own.
    const float y = (body != nullptr ? body : brick->GetTransform())->GetPosition().y;
    if (brick->IsActive() && y < lowest) {
      lowest = y;
      target = brick;
    }
  }
  if (target == nullptr) return false;
  const engine::Transform* body = target->BlockTransform();
  const engine::Vec3 aim = (body != nullptr ? body : target->GetTransform())->GetPosition();
  TouchInjector touch;
  touch.Press(aim);
  // The frames between press and release let the level see the finger held before it lifts.
  world_.Step(3);
  touch.Release(aim);
  world_.Step(2);
  // The turn ends when every ball is back, or with the level.
  return world_.StepUntil(
      [&] {
        // Won and Lost count as well, since a level that ends need not return to Idle; the wait is
        // capped at 60 * 60 = 3600 frames.
        const State s = level->GetState();
        return s == State::Idle || s == State::Won || s == State::Lost;
      },
      60 * 60);
}

BrickBreakerPlayer::Result BrickBreakerPlayer::PlayLevel(int maxTurns) {
  Result result;
  for (int turn = 0; turn < maxTurns; ++turn) {
    if (!PlayTurn()) break;
  }
  // Without a level the result keeps its defaults: not won, all zero.
  if (orvane::BrickBreakerLevelController* level = level_.Get()) {
    result.won = level->GetState() == State::Won;
    // The winning turn is added on top of Turns(): 8 with a win is reported as 9.
    result.turns = level->Turns() + (result.won ? 1 : 0);
    result.balls = level->BallCount();
    result.seconds = level->PlaySeconds();
  }
  return result;
}

std::string BrickBreakerPlayer::Line(int levelId, const Result& result) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "bricks level %d %s turns=%d balls=%d seconds=%.1f", levelId,
                result.won ? "won" : "lost", result.turns, result.balls, result.seconds);
  return buffer;
}

}  // namespace testing_support
