/*
 * Queues injected input and turns it into per-frame device state. Injection methods check given
 * points and button numbers and append events to pending_; Poll, hooked into the input phase,
 * first clears the last frame's one-frame results, then works through the queue in order. After a
 * finger, key or button changes state, its later events are carried over to the next poll, while
 * other sources go on. Queries read the resulting state, which stays the same between polls.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Runs before every other input-phase hook, so they all see this frame's devices.
constexpr int kPollOrder = -1000;

// Keeps finger 0, key 0 and button 0 apart when they share one list of changed sources.
enum class Source : long long { Finger = 0, Key = 1, Button = 2 };

// Gives each source its own block of 2^33 keys. Adding 2^32 keeps negative ids, such as the
// mouse's finger -1, inside their block: finger -1 gives 4294967295, finger 0 gives 4294967296 and
// key 0 gives 12884901888.
long long SourceKey(Source source, int id) {
  return (static_cast<long long>(source) << 33) + static_cast<long long>(id) + (1LL << 32);
}

}  // namespace

// The hook captures this, so the object must stay at its address while the engine can call it.
InputSystem::InputSystem() {
  Engine::Instance().AddSystem(
      FramePhase::Input, [this] { Poll(); }, kPollOrder);
}

InputSystem& InputSystem::Current() { return Engine::Instance().Service<InputSystem>(); }

// Rejects NaN and infinity before they are queued; once in a touch position, they would also spoil
// the delta computed from it by the next move.
bool InputSystem::ValidPoint(Vec2 p, std::string_view what) {
  if (std::isfinite(p.x) && std::isfinite(p.y)) return true;
  Debug::LogWarning(std::string("Input: ignored ") + std::string(what) + " at a position that is not a number.");
  return false;
}

// Apply indexes mouse_ with the queued number unchecked, so this test at injection keeps it in
// bounds.
bool InputSystem::ValidButton(int button) {
  if (button >= 0 && button < kMouseButtonCount) return true;
  Debug::LogWarning("Input: ignored mouse button " + std::to_string(button) + " (0 to 2 exist).");
  return false;
}

// The pointer refers into touches_ and holds only until the next poll, which may erase or add
// touches.
const Touch* InputSystem::FindTouch(int fingerId) const {
  for (const Touch& t : touches_) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

Touch* InputSystem::FindTouchMutable(int fingerId) {
  for (Touch& t : touches_) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

// The range test comes first, so a number outside it answers false without touching the array, and
// without a log.
bool InputSystem::MouseButton(int button) const {
  return button >= 0 && button < kMouseButtonCount && mouse_[static_cast<std::size_t>(button)].held;
}
bool InputSystem::MouseButtonDown(int button) const {
  return button >= 0 && button < kMouseButtonCount && mouse_[static_cast<std::size_t>(button)].down;
}
bool InputSystem::MouseButtonUp(int button) const {
  return button >= 0 && button < kMouseButtonCount && mouse_[static_cast<std::size_t>(button)].up;
}

void InputSystem::Poll() {
  // Touches that ended or were cancelled were reported for one frame; the rest rest until moved.
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0.0f, 0.0f);
  }
  // Only the edges are cleared; held carries over, so a button stays held until its release is
  // applied.
  for (ButtonState& b : mouse_) b.down = b.up = false;
  for (ButtonState& k : keys_) k.down = k.up = false;
  inputString_.clear();
  changedThisPoll_.clear();

  std::vector<RawEvent> events;
  // Taking the queue out first leaves pending_ empty, so an injection during the loop cannot
  // invalidate the events being iterated.
  events.swap(pending_);
  std::vector<RawEvent> later;
  for (RawEvent& e : events) {
    long long key = 0;
    bool keyed = true;
    switch (e.kind) {
      case EventKind::FingerDown:
      case EventKind::FingerMove:
      case EventKind::FingerUp:
      case EventKind::FingerCancel: key = SourceKey(Source::Finger, e.id); break;
      case EventKind::KeyDown:
      case EventKind::KeyUp: key = SourceKey(Source::Key, e.id); break;
      case EventKind::ButtonDown:
      case EventKind::ButtonUp: key = SourceKey(Source::Button, e.id); break;
      case EventKind::MouseMove:
      case EventKind::Text: keyed = false; break;
    }
    // Once a source has waited, everything after it for that source waits too, keeping the order.
    if (keyed && std::find(changedThisPoll_.begin(), changedThisPoll_.end(), key) != changedThisPoll_.end()) {
      // With a press, move and release of one finger queued, the press is applied and the other
      // two wait; the next poll applies both, as a move does not count as a change.
      later.push_back(std::move(e));
      continue;
    }
    if (!Apply(e)) later.push_back(std::move(e));
  }
  // Anything injected while the events were applied (nothing should be) follows the waiting ones.
  for (RawEvent& e : pending_) later.push_back(std::move(e));
  pending_.swap(later);
}

bool InputSystem::Apply(const RawEvent& e) {
  switch (e.kind) {
    case EventKind::FingerDown: {
      if (FindTouchMutable(e.id) != nullptr) {
        Debug::LogWarning("Input: finger " + std::to_string(e.id) + " pressed while already down; ignored.");
        return true;
      }
      touches_.push_back(Touch{e.id, TouchPhase::Began, e.position, Vec2(0.0f, 0.0f)});
      changedThisPoll_.push_back(SourceKey(Source::Finger, e.id));
      return true;
    }
    case EventKind::FingerMove: {
      Touch* t = FindTouchMutable(e.id);
      if (t == nullptr) return true;  // a finger that is not down has nothing to move
      Vec2 delta = e.position - t->position;
      // Moves within one poll add up: from (130,160) to (140,160) and then (150,170) gives
      // (20,10).
      t->deltaPosition += delta;
      t->position = e.position;
      if (t->deltaPosition != Vec2(0.0f, 0.0f)) t->phase = TouchPhase::Moved;
      return true;
    }
    case EventKind::FingerUp:
    case EventKind::FingerCancel: {
      Touch* t = FindTouchMutable(e.id);
      if (t == nullptr) {
        Debug::LogWarning("Input: finger " + std::to_string(e.id) + " released while not down; ignored.");
        return true;
      }
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      // The touch stays in the list with its final phase so this frame can see it; the next poll
      // erases it before applying events, so a waiting new press of the same finger starts afresh.
      t->phase = e.kind == EventKind::FingerUp ? TouchPhase::Ended : TouchPhase::Cancelled;
      changedThisPoll_.push_back(SourceKey(Source::Finger, e.id));
      return true;
    }
    case EventKind::KeyDown:
    case EventKind::KeyUp: {
      ButtonState& k = keys_[static_cast<std::size_t>(e.id)];
      bool down = e.kind == EventKind::KeyDown;
      if (k.held == down) return true;  // repeats and stray releases change nothing
      k.held = down;
      (down ? k.down : k.up) = true;
      changedThisPoll_.push_back(SourceKey(Source::Key, e.id));
      return true;
    }
    case EventKind::ButtonDown:
    case EventKind::ButtonUp: {
      ButtonState& b = mouse_[static_cast<std::size_t>(e.id)];
      bool down = e.kind == EventKind::ButtonDown;
      if (b.held == down) return true;
      b.held = down;
      (down ? b.down : b.up) = true;
      changedThisPoll_.push_back(SourceKey(Source::Button, e.id));
      return true;
    }
    case EventKind::MouseMove:
      mousePosition_ = e.position;
      mousePresent_ = true;
      return true;
    case EventKind::Text: inputString_ += e.text; return true;
  }
  return true;
}

void InputSystem::PressFinger(int fingerId, Vec2 screenPoint) {
  if (!ValidPoint(screenPoint, "a finger press")) return;
  lastInjectedFinger_[fingerId] = screenPoint;
  Enqueue({EventKind::FingerDown, fingerId, screenPoint, {}});
}

void InputSystem::MoveFinger(int fingerId, Vec2 screenPoint) {
  if (!ValidPoint(screenPoint, "a finger move")) return;
  lastInjectedFinger_[fingerId] = screenPoint;
  Enqueue({EventKind::FingerMove, fingerId, screenPoint, {}});
}

void InputSystem::ReleaseFinger(int fingerId, Vec2 screenPoint) {
  if (!ValidPoint(screenPoint, "a finger release")) return;
  lastInjectedFinger_[fingerId] = screenPoint;
  Enqueue({EventKind::FingerUp, fingerId, screenPoint, {}});
}

void InputSystem::ReleaseFinger(int fingerId) {
  auto it = lastInjectedFinger_.find(fingerId);
  // A finger never injected before falls back to the origin; stored points were already validated,
  // so no check is needed here.
  Vec2 at = it != lastInjectedFinger_.end() ? it->second : Vec2(0.0f, 0.0f);
  Enqueue({EventKind::FingerUp, fingerId, at, {}});
}

void InputSystem::CancelFinger(int fingerId) {
  auto it = lastInjectedFinger_.find(fingerId);
  Vec2 at = it != lastInjectedFinger_.end() ? it->second : Vec2(0.0f, 0.0f);
  Enqueue({EventKind::FingerCancel, fingerId, at, {}});
}

void InputSystem::PressKey(KeyCode key) { Enqueue({EventKind::KeyDown, static_cast<int>(Index(key)), {}, {}}); }

void InputSystem::ReleaseKey(KeyCode key) { Enqueue({EventKind::KeyUp, static_cast<int>(Index(key)), {}, {}}); }

void InputSystem::MoveMouse(Vec2 screenPoint) {
  if (!ValidPoint(screenPoint, "a mouse move")) return;
  // Updated at once, ahead of mousePosition_, so a press injected before the next poll uses the
  // new place.
  injectedMousePosition_ = screenPoint;
  Enqueue({EventKind::MouseMove, 0, screenPoint, {}});
  // Queued even with no button held; Apply drops it when the mouse finger is not down.
  MoveFinger(Input::kMouseFingerId, screenPoint);
}

void InputSystem::PressMouseButton(int button) {
  if (!ValidButton(button)) return;
  // A press reports the pointer's place even when it never moved before.
  Enqueue({EventKind::MouseMove, 0, injectedMousePosition_, {}});
  Enqueue({EventKind::ButtonDown, button, {}, {}});
  if (button == 0) PressFinger(Input::kMouseFingerId, injectedMousePosition_);
}

void InputSystem::ReleaseMouseButton(int button) {
  if (!ValidButton(button)) return;
  Enqueue({EventKind::ButtonUp, button, {}, {}});
  if (button == 0) ReleaseFinger(Input::kMouseFingerId, injectedMousePosition_);
}

void InputSystem::TypeText(std::string_view utf8) {
  if (utf8.empty()) return;
  // Copied because the event is applied later, when the caller's view may be gone.
  Enqueue({EventKind::Text, 0, {}, std::string(utf8)});
}

}  // namespace engine
