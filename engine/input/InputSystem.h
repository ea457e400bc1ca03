#pragma once
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

// The input devices of one engine (Engine::Service<InputSystem>()): the touches, the mouse and the
// keys. Creating it hooks Poll into the input phase of the current engine; the `Input` facade
// reads and feeds the current engine's instance.
class InputSystem {
 public:
  InputSystem();
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // The input system of the current engine, created on first use.
  static InputSystem& Current();

  // Applies what was injected since the last poll; runs once per frame in FramePhase::Input.
  void Poll();

  const std::vector<Touch>& Touches() const { return touches_; }
  // The touch of `fingerId`, or null when that finger is not on the screen this frame.
  const Touch* FindTouch(int fingerId) const;

  bool MouseButton(int button) const;
  bool MouseButtonDown(int button) const;
  bool MouseButtonUp(int button) const;
  Vec2 MousePosition() const { return mousePosition_; }
  bool MousePresent() const { return mousePresent_; }

  bool Key(KeyCode key) const { return keys_[Index(key)].held; }
  bool KeyDown(KeyCode key) const { return keys_[Index(key)].down; }
  bool KeyUp(KeyCode key) const { return keys_[Index(key)].up; }
  const std::string& InputString() const { return inputString_; }

  // Injection (see Input).
  void PressFinger(int fingerId, Vec2 screenPoint);
  void MoveFinger(int fingerId, Vec2 screenPoint);
  void ReleaseFinger(int fingerId, Vec2 screenPoint);
  void ReleaseFinger(int fingerId);
  void CancelFinger(int fingerId);
  void PressKey(KeyCode key);
  void ReleaseKey(KeyCode key);
  void MoveMouse(Vec2 screenPoint);
  void PressMouseButton(int button);
  void ReleaseMouseButton(int button);
  void TypeText(std::string_view utf8);

  static constexpr int kMouseButtonCount = 3;
  static constexpr int kKeyCount = 3;

 private:
  enum class EventKind {
    FingerDown,
    FingerMove,
    FingerUp,
    FingerCancel,
    KeyDown,
    KeyUp,
    MouseMove,
    ButtonDown,
    ButtonUp,
    Text
  };
  struct RawEvent {
    EventKind kind;
    int id = 0;  // finger id, key index or mouse button
    Vec2 position{0.0f, 0.0f};
    std::string text;
  };
  struct ButtonState {
    bool held = false;
    bool down = false;
    bool up = false;
  };

  static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
  static bool ValidPoint(Vec2 p, std::string_view what);
  static bool ValidButton(int button);
  void Enqueue(RawEvent event) { pending_.push_back(std::move(event)); }
  // Applies one event; false when it must wait for the next frame.
  bool Apply(const RawEvent& event);
  Touch* FindTouchMutable(int fingerId);

  std::vector<RawEvent> pending_;
  std::vector<Touch> touches_;
  // Fingers, keys and buttons that already changed state in this poll; their later events wait.
  std::vector<long long> changedThisPoll_;
  std::unordered_map<int, Vec2> lastInjectedFinger_;
  std::array<ButtonState, kMouseButtonCount> mouse_{};
  std::array<ButtonState, kKeyCount> keys_{};
  Vec2 mousePosition_{0.0f, 0.0f};
  Vec2 injectedMousePosition_{0.0f, 0.0f};
  bool mousePresent_ = false;
  std::string inputString_;
};

}  // namespace engine
