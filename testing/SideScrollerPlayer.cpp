/*
 * Plays a run by polling: each pass reads the player's x, looks for a crate just ahead, taps if
 * the level is grounded, then steps the world. PlayRun returns at once unless the level is already
 * Running.
 */
#include "testing/SideScrollerPlayer.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "testing/TouchInjector.h"

namespace testing_support {

using State = orvane::SideScrollerLevelController::State;

SideScrollerPlayer::SideScrollerPlayer(HeadlessWorld& world, orvane::SideScrollerLevelController& level)
    : world_(world), level_(&level) {}

SideScrollerPlayer::Result SideScrollerPlayer::PlayRun() {
  TouchInjector touch;
  orvane::SideScrollerLevelController* level = level_.Get();
  // At most 4200 passes, so a run that never leaves Running still ends the loop.
  for (int frame = 0; level != nullptr && level->GetState() == State::Running && frame < 70 * 60; ++frame) {
    const orvane::PlayerController* player = level->Player();
    const float px = player != nullptr ? player->GetTransform()->GetPosition().x : 0.0f;
    bool crateNear = false;
    for (const auto& crate : level->Crates()) {
      if (!crate) continue;
      const float dx = crate->GetTransform()->GetPosition().x - px;
      // With the player at x = 10, a crate at 11.5 calls for a tap; one at 10.5 is too close, one
      // at 12 too far.
      if (dx > 0.6f && dx < 1.9f) crateNear = true;
    }
    if (crateNear && level->IsGrounded()) {
      touch.Tap({px, 1.0f, 0.0f});
      // Two frames, one for the press and one for the release.
      world_.Step(2);
    } else {
      world_.Step(1);
    }
    // Stepping may end the level's life, so the pointer is fetched anew.
    level = level_.Get();
  }
  Result result;
  if (level != nullptr) {
    result.finished = level->GetState() == State::Finished;
    result.seconds = level->RunSeconds();
  }
  return result;
}

std::string SideScrollerPlayer::Line(int run, const Result& result) {
  char buffer[120];
  std::snprintf(buffer, sizeof buffer, "sidescroller run %d %s seconds=%.1f", run,
                result.finished ? "finished" : "died", result.seconds);
  return buffer;
}

}  // namespace testing_support
