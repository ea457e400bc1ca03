#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/EnumTable.h"
#include "platform/ServiceSlot.h"

namespace platform {

class SimulatedOnScreenKeyboard;

// Where an on-screen keyboard session stands: open on screen, or closed by Done, by Cancel, or
// because the keyboard lost its focus (another window, or the game closed it).
ORVANE_ENUM(KeyboardStatus, std::uint8_t, Visible, Done, Canceled, LostFocus);

// One opening of the on-screen keyboard. The caller keeps it and reads it while it waits; the
// keyboard writes the typed text and the status. A session closes once: what closes it first
// (Done, Cancel, focus lost, or SetActive(false) from the game) gives the status it keeps.
class KeyboardSession {
 public:
  explicit KeyboardSession(std::string text) : _text(std::move(text)) {}

  const std::string& Text() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  KeyboardStatus Status() const { return _status; }
  // True while the keyboard shows.
  bool IsActive() const { return _status == KeyboardStatus::Visible; }
  // False closes the keyboard as a lost focus (nothing typed is taken); true does nothing.
  void SetActive(bool active) {
    if (!active) Close(KeyboardStatus::LostFocus);
  }
  // The keyboard's side: closes the session with `status` (a closed session stays as it is).
  void Close(KeyboardStatus status) {
    if (_status == KeyboardStatus::Visible && status != KeyboardStatus::Visible) _status = status;
  }

 private:
  std::string _text;
  KeyboardStatus _status = KeyboardStatus::Visible;
};

// The phone's on-screen text keyboard, opened on demand with a starting text. Opening closes a
// session still open (as a lost focus), so at most one session is visible.
//
// Current() is the engine's instance (ServiceSlot): a simulated one unless a test or the host puts
// another in place. Headless runs and tests type and close through the simulated one; the desktop
// window feeds it from its text input.
class OnScreenKeyboard : public ServiceSlot<OnScreenKeyboard, SimulatedOnScreenKeyboard> {
 public:
  virtual ~OnScreenKeyboard() = default;

  // Shows the keyboard (default layout) with `text`; the session it returns follows it.
  virtual std::shared_ptr<KeyboardSession> Open(const std::string& text) = 0;
};

extern template class ServiceSlot<OnScreenKeyboard, SimulatedOnScreenKeyboard>;

}  // namespace platform
