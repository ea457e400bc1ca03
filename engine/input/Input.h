#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MathUtil.h"

namespace engine {

// Where a touch is in its life. A touch begins, then moves or rests once per frame, and ends (or is
// cancelled by the system); an ended touch is reported for one frame and then disappears.
enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen as seen in the current frame. Positions are screen pixels with the
// origin at the bottom-left corner; the delta is the movement since the previous frame.
struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Cancelled;
  Vec2 position{0.0f, 0.0f};
  Vec2 deltaPosition{0.0f, 0.0f};
};

// The keys the game reads. Escape is the phone's back key.
enum class KeyCode { Escape, Return, Backspace };

// Static view of the current engine's input devices, refreshed once per frame in the input phase.
// The injection functions are how tests and the desktop front end feed the devices: what they
// inject becomes visible in the next frame's input phase, one state change per finger, key or
// button per frame (a press and a release injected between two frames show up in two frames, so
// no press is lost).
class Input {
 public:
  // The mouse's left button also appears among the touches, with this finger id.
  static constexpr int kMouseFingerId = -1;

  static int TouchCount();
  // The touch at `index` (0 is the oldest); an index out of range logs an error and answers a
  // cancelled touch at the origin.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& Touches();

  // Mouse buttons: 0 left, 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 MousePosition();
  // True once the mouse has reported anything (a desktop run); false on a phone-like headless run.
  static bool MousePresent();

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // The UTF-8 text typed during this frame.
  static const std::string& InputString();

  // Injection.
  static void PressFinger(int fingerId, Vec2 screenPoint);
  static void MoveFinger(int fingerId, Vec2 screenPoint);
  static void ReleaseFinger(int fingerId, Vec2 screenPoint);
  // Releases where the finger was last moved to.
  static void ReleaseFinger(int fingerId);
  static void CancelFinger(int fingerId);
  // The back key: down in one frame, up in the next.
  static void PressBack();
  static void PressKey(KeyCode key);
  static void ReleaseKey(KeyCode key);
  static void MoveMouse(Vec2 screenPoint);
  static void PressMouseButton(int button);
  static void ReleaseMouseButton(int button);
  static void TypeText(std::string_view utf8);
};

}  // namespace engine
