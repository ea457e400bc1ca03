/*
 * Plays crowd runs in a headless world by sending touches and stepping the simulation 1/60 s at a
 * time. SteerRun holds one finger down and, frame by frame, turns the x that TargetX picks into a
 * drag; Collect then copies the outcome from the level, and a finished run goes on into
 * PlayBonusRoom. Any step may destroy the level or the room, so both are held through Ref and
 * fetched again after stepping. DisarmCourse and ThinCrowd use no touch: they change the level's
 * objects directly.
 */
#include "testing/CrowdRunPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/arcade/crowd/BonusItemUI.h"
#include "game/arcade/crowd/BonusUI.h"
#include "game/arcade/crowd/CarController.h"
#include "game/arcade/crowd/CrowdAIController.h"
#include "game/arcade/crowd/CrowdController.h"
#include "game/arcade/crowd/CrowdHazardGate.h"
#include "game/arcade/crowd/TrafficController.h"
#include "game/arcade/crowd/VagabondGroup.h"
#include "testing/TouchInjector.h"

namespace testing_support {

using State = orvane::CrowdRunLevelController::State;

namespace {
// Steering and Tap share this one touch id, so a drag has to be released before a button can be
// tapped.
constexpr int kFinger = 0;
// Frame limits written as n * 60 count steps of this length, so the two must change together.
constexpr double kFrame = 1.0 / 60.0;
}  // namespace

CrowdRunPlayer::CrowdRunPlayer(HeadlessWorld& world, orvane::CrowdRunLevelController& level)
    : world_(world), level_(&level) {}

// Each pickup costs its distance ahead times a weight, and the cheapest wins: a ring 20 ahead
// costs 10 and beats a diamond 12 ahead, which costs 12. With nothing in range the target stays 0.
// A car in the way overrides the pickup, while the gate only narrows it. The level is used without
// a null test, so callers must hold a live one, as SteerRun's loop does.
float CrowdRunPlayer::TargetX(float leaderX, float leaderZ) const {
  const orvane::CrowdRunLevelController* level = level_.Get();
  // The nearest thing worth having ahead: a ring first, then a bonus, then a diamond.
  float best = 1e9f;
  float target = 0.0f;
  auto consider = [&](const engine::Vec3& p, float weight) {
    const float ahead = p.z - leaderZ;
    // Things less than 1 ahead are too close to steer for, and those beyond 35 wait their turn.
    if (ahead < 1.0f || ahead > 35.0f) return;
    const float cost = ahead * weight;
    if (cost < best) {
      best = cost;
      target = p.x;
    }
  };
  for (const auto& ref : level->Rings()) {
    if (const orvane::VagabondGroup* ring = ref.Get(); ring != nullptr && !ring->IsDestroyed()) {
      consider(ring->GetTransform()->GetPosition(), 0.5f);
    }
  }
  for (const auto& ref : level->Bonuses()) {
    if (ref) consider(ref->GetTransform()->GetPosition(), 0.7f);
  }
  for (const auto& ref : level->Diamonds()) {
    if (ref && ref->ActiveInHierarchy()) consider(ref->GetTransform()->GetPosition(), 1.0f);
  }
  // A car coming towards the leader on a lane just ahead: step out of its way, to the side it
  // has passed already.
  if (const orvane::TrafficController* traffic = level->Traffic()) {
    for (const auto& ref : traffic->InstantiatedCars()) {
      const orvane::CarController* car = ref.Get();
      if (car == nullptr || car->IsDestroyed() || !car->GetGameObject()->ActiveInHierarchy()) continue;
      const engine::Vec3 p = car->GetTransform()->GetPosition();
      const float ahead = p.z - leaderZ;
      // A car up to 2 units behind the leader still counts, since the crowd around the leader can
      // still meet it.
      if (ahead < -2.0f || ahead > 14.0f) continue;
      const float dir = car->To().x > car->From().x ? 1.0f : -1.0f;
      const float gap = (leaderX - p.x) * dir;  // > 0: the car is still coming
      // The first car that matches decides. With a car at x = 2 driving right and the leader at 5,
      // dir is 1 and gap is 3, so the target is 2 - 4 = -2, behind the car. A car that went by
      // less than 3 units ago still counts, and the clamp keeps the answer on the road.
      if (gap > -3.0f && gap < 20.0f) return std::clamp(p.x - dir * 4.0f, -5.5f, 5.5f);
    }
  }
  // The hazard gate just ahead: through its opening, where nothing that kills reaches the crowd.
  const float toGate = orvane::CrowdHazardGate::kZ - leaderZ;
  // Holds until the leader is 1.5 past the gate. The unit taken off the half width leaves a margin
  // at both edges of the opening.
  if (level->HazardGate() != nullptr && toGate > -1.5f && toGate < 12.0f) {
    const float half = orvane::CrowdHazardGate::kOpeningHalfWidth - 1.0f;
    return std::clamp(target, -half, half);
  }
  return std::clamp(target, -5.5f, 5.5f);
}

// PlayBonusRoom's return value is dropped because result.room already tells whether the room was
// played to its end.
CrowdRunPlayer::Result CrowdRunPlayer::PlayRun() {
  SteerRun(180 * 60);
  Result result = Collect();
  if (result.finished) PlayBonusRoom(result);
  return result;
}

CrowdRunPlayer::Result CrowdRunPlayer::PlayEndlessRun() {
  SteerRun(600 * 60);
  return Collect();
}

// The first press and its step must come before the loop, which ends at once unless the level is
// Running. Putting the finger down again costs two steps but one count of `frames`, so a run can
// last slightly longer than the limit.
void CrowdRunPlayer::SteerRun(int frames) {
  TouchInjector touch;
  const float width = static_cast<float>(std::max(1, engine::Screen::Width()));
  const float height = static_cast<float>(std::max(1, engine::Screen::Height()));
  engine::Vec2 finger{width * 0.5f, height * 0.3f};
  touch.PressScreen(finger, kFinger);
  world_.Step(1, kFrame);
  orvane::CrowdRunLevelController* level = level_.Get();
  for (int frame = 0; level != nullptr && level->GetState() == State::Running && frame < frames; ++frame) {
    const orvane::CrowdController* crowd = level->Crowd();
    const orvane::CrowdAIController* leader = crowd != nullptr ? crowd->CrowdLeader.Get() : nullptr;
    if (leader != nullptr) {
      const engine::Vec3 p = leader->GetTransform()->GetPosition();
      const float want = TargetX(p.x, p.z);
      // A drag of this many pixels in a frame moves the leader sideways at about this speed.
      const float speed = std::clamp((want - p.x) * 3.0f, -9.0f, 9.0f);
      // Speed is three times the distance left, at most 9 units a second: 1 unit away gives 3, and
      // 3 or more gives 9, which is 0.15 units a frame. The division turns that into pixels.
      float dx = speed * static_cast<float>(kFrame) * width / orvane::CrowdRunLevelController::kSteerWorldPerScreen;
      // Within 0.3 of the target the finger rests, so the leader does not swing around it.
      if (std::fabs(want - p.x) < 0.3f) dx = 0.0f;
      if (finger.x + dx < 20.0f || finger.x + dx > width - 20.0f) {
        // Out of room on the screen: lift the finger and put it down in the middle again.
        touch.Release(kFinger);
        // The lift gets a step of its own, so that it is seen before the new press and the jump to
        // the middle is not taken for a drag.
        world_.Step(1, kFrame);
        finger.x = width * 0.5f;
        touch.PressScreen(finger, kFinger);
        world_.Step(1, kFrame);
        level = level_.Get();
        continue;
      }
      finger.x += dx;
      touch.MoveScreen(finger, kFinger);
    }
    world_.Step(1, kFrame);
    level = level_.Get();
  }
  touch.Release(kFinger);
  world_.Step(1, kFrame);
}

// A level that is gone yields the default Result, neither finished nor running; a missing crowd
// leaves members and checkpoint at 0.
CrowdRunPlayer::Result CrowdRunPlayer::Collect() const {
  const orvane::CrowdRunLevelController* level = level_.Get();
  Result result;
  if (level != nullptr) {
    const orvane::CrowdController* crowd = level->Crowd();
    result.finished = level->GetState() == State::Finished;
    result.running = level->GetState() == State::Running;
    result.members = crowd != nullptr ? crowd->CurrentCrowdAmount : 0;
    result.checkpoint = crowd != nullptr ? crowd->CurrentCheckpointIndex() : 0;
    result.diamonds = level->CollectedDiamonds();
    result.bonuses = level->CollectedBonuses();
    result.seconds = level->RunSeconds();
  }
  return result;
}

// Can be repeated every frame: layer pairs already ignored are left alone, and cars added to the
// traffic since the last call are moved as well.
void CrowdRunPlayer::DisarmCourse(orvane::CrowdRunLevelController& level) {
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Current();
  for (int layer : {orvane::CrowdLayers::kLeader, orvane::CrowdLayers::kFollower, orvane::CrowdLayers::kVagabond}) {
    if (!physics.GetIgnoreLayerCollision(layer, kHarmlessLayer)) physics.IgnoreLayerCollision(layer, kHarmlessLayer);
  }
  if (const orvane::TrafficController* traffic = level.Traffic()) {
    for (const auto& ref : traffic->InstantiatedCars()) {
      if (orvane::CarController* car = ref.Get()) car->GetGameObject()->SetLayer(kHarmlessLayer);
    }
  }
  // A std::function, because the lambda calls itself to walk the gate's whole tree. Parts without
  // the car tag keep their layer.
  std::function<void(engine::Transform*)> disarm = [&](engine::Transform* t) {
    if (t->GetGameObject()->GetTag() == orvane::CrowdTags::kCar) t->GetGameObject()->SetLayer(kHarmlessLayer);
    for (int i = 0; i < t->GetChildCount(); ++i) disarm(t->GetChild(i));
  };
  if (engine::GameObject* gate = level.HazardGate()) disarm(gate->GetTransform());
}

// Distance is measured along z both ways: with the leader at 50 and followers at 47 and 58, the
// one at 58 dies first. The leader is never picked, so the loop stops when no follower is left
// even if `most` is lower.
int CrowdRunPlayer::ThinCrowd(orvane::CrowdRunLevelController& level, int most) {
  orvane::CrowdController* crowd = level.Crowd();
  const orvane::CrowdAIController* leader = crowd != nullptr ? crowd->CrowdLeader.Get() : nullptr;
  if (leader == nullptr) return 0;
  const float leaderZ = leader->GetTransform()->GetPosition().z;
  int died = 0;
  while (crowd->CurrentCrowdAmount > most) {
    orvane::CrowdAIController* farthest = nullptr;
    // Starts below zero so that a follower exactly level with the leader, at distance 0, can still
    // be chosen.
    float distance = -1.0f;
    for (const auto& ref : crowd->CrowdAIControllers()) {
      orvane::CrowdAIController* m = ref.Get();
      if (m == nullptr || m->GetCrowdType() != orvane::CrowdTypes::Follower) continue;
      const float d = std::fabs(m->GetTransform()->GetPosition().z - leaderZ);
      if (d > distance) {
        farthest = m;
        distance = d;
      }
    }
    if (farthest == nullptr) break;
    // Called after the search loop has ended, so a change to the member list cannot upset the
    // iteration.
    farthest->DieAI();
    ++died;
  }
  return died;
}

// True means that the touch was sent, not that the button reacted.
bool CrowdRunPlayer::Tap(engine::RectTransform* rect) {
  if (rect == nullptr) return false;
  TouchInjector touch;
  touch.PressScreen(engine::RectLayout::GetScreenCenter(rect), kFinger);
  touch.Release(kFinger);
  world_.Step(2, kFrame);  // the press in one frame, the lift (and the click) in the next
  return true;
}

// The room fields of `result` are filled only once the leave button is ready; any earlier return
// leaves them as they were.
bool CrowdRunPlayer::PlayBonusRoom(Result& result) {
  orvane::CrowdRunLevelController* level = level_.Get();
  orvane::BonusUI* room = level != nullptr ? level->GetBonusRoom() : nullptr;
  if (room == nullptr || !room->GetGameObject()->ActiveInHierarchy()) return false;
  engine::Ref<orvane::BonusUI> roomRef(room);
  // Gives the first chest in list order that is unopened and takes taps, or null when there is
  // none at the moment.
  auto closedChest = [&roomRef]() -> engine::Button* {
    orvane::BonusUI* r = roomRef.Get();
    if (r == nullptr) return nullptr;
    for (const auto& ref : r->References()._bonusItemUIList) {
      orvane::BonusItemUI* chest = ref.Get();
      if (chest == nullptr || chest->IsOpened()) continue;
      engine::Button* button = chest->References()._bonusItemButton.Get();
      if (button != nullptr && button->GetInteractable()) return button;
    }
    return nullptr;
  };
  for (int smashed = 0; smashed < 3; ++smashed) {
    engine::Button* button = nullptr;
    // The chests pop in one after another and take taps once they have settled.
    for (int frame = 0; frame < 120 && (button = closedChest()) == nullptr; ++frame) world_.Step(1, kFrame);
    // After 120 frames, two seconds, without a chest to tap, it stops smashing but still tries to
    // leave.
    if (button == nullptr) break;
    Tap(button->GetGameObject()->GetRectTransform());
  }
  // "NO THANKS" fades in 2 s after the last hammer; "NEXT" shows at once.
  engine::Button* leave = nullptr;
  for (int frame = 0; frame < 6 * 60; ++frame) {
    orvane::BonusUI* r = roomRef.Get();
    if (r == nullptr) return false;
    engine::Button* button = r->References()._hammerNoThanksButton.Get();
    const engine::Text* text = r->References()._hammerNoThanksText.Get();
    // An active button is not enough: the text must be almost opaque, which marks the end of the
    // fade.
    if (button != nullptr && button->GetGameObject()->ActiveInHierarchy() && text != nullptr &&
        text->GetColor().a >= 0.99f) {
      leave = button;
      break;
    }
    world_.Step(1, kFrame);
  }
  if (leave == nullptr) return false;
  // No step has run since the loop last checked the room, so it is still there. The figures are
  // read before the tap that leaves it.
  orvane::BonusUI* r = roomRef.Get();
  result.room = true;
  result.bonusGold = r->VisitGold();
  result.bonusSkin = r->VisitSkin();
  Tap(leave->GetGameObject()->GetRectTransform());
  return true;
}

std::string CrowdRunPlayer::Line(int run, const Result& result) {
  char buffer[224];
  if (result.finished) {
    std::snprintf(buffer, sizeof buffer,
                  "crowd run %d finished members=%d diamonds=%d bonuses=%d seconds=%.1f bonus gold=%d skin=%s", run,
                  result.members, result.diamonds, result.bonuses, result.seconds, result.bonusGold,
                  orvane::ToString(result.bonusSkin).c_str());
  } else {
    std::snprintf(buffer, sizeof buffer, "crowd run %d lost checkpoint=%d seconds=%.1f", run, result.checkpoint,
                  result.seconds);
  }
  return buffer;
}

// Any negative popupScore means no popup, while 0 is printed as a real score.
std::string CrowdRunPlayer::EndlessLine(const Result& result, int popupScore) {
  char buffer[160];
  if (result.running) {
    std::snprintf(buffer, sizeof buffer, "crowd endless run goes on diamonds=%d seconds=%.1f checkpoint=%d",
                  result.diamonds, result.seconds, result.checkpoint);
    return buffer;
  }
  const std::string score = popupScore >= 0 ? std::to_string(popupScore) : std::string("none");
  std::snprintf(buffer, sizeof buffer, "crowd endless run ended diamonds=%d seconds=%.1f popup score=%s",
                result.diamonds, result.seconds, score.c_str());
  return buffer;
}

}  // namespace testing_support
