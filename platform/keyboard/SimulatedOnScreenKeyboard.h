#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/keyboard/OnScreenKeyboard.h"

namespace platform {

// The keyboard of headless runs, tests and the desktop: nothing is drawn by it; the player's keys
// arrive through Type, Backspace, Done, Cancel and LoseFocus, which act on the open session (and
// do nothing without one). It counts its openings.
class SimulatedOnScreenKeyboard final : public OnScreenKeyboard {
 public:
  std::shared_ptr<KeyboardSession> Open(const std::string& text) override;

  // The open (visible) session, or null.
  KeyboardSession* OpenSession() const;
  int OpenCount() const { return _openCount; }

  // Appends UTF-8 text to the open session's text.
  void Type(std::string_view utf8);
  // Removes the last character (a whole UTF-8 sequence).
  void Backspace();
  void Done() { CloseWith(KeyboardStatus::Done); }
  void Cancel() { CloseWith(KeyboardStatus::Canceled); }
  void LoseFocus() { CloseWith(KeyboardStatus::LostFocus); }

  static SimulatedOnScreenKeyboard* Current() { return CurrentSimulated(); }

 private:
  void CloseWith(KeyboardStatus status);

  std::shared_ptr<KeyboardSession> _session;
  int _openCount = 0;
};

}  // namespace platform
