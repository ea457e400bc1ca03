/*
 * Keeps the latest session, shared with the caller, and routes simulated keys to it. Typing,
 * deleting and closing all go through OpenSession, so once either side has closed the session they
 * find null and do nothing.
 */
#include "platform/keyboard/SimulatedOnScreenKeyboard.h"

namespace platform {

std::shared_ptr<KeyboardSession> SimulatedOnScreenKeyboard::Open(const std::string& text) {
  // Close leaves an already closed session alone, so one that ended with Done does not become
  // LostFocus.
  if (_session) _session->Close(KeyboardStatus::LostFocus);
  _session = std::make_shared<KeyboardSession>(text);
  ++_openCount;
  return _session;
}

KeyboardSession* SimulatedOnScreenKeyboard::OpenSession() const {
  return _session && _session->IsActive() ? _session.get() : nullptr;
}

void SimulatedOnScreenKeyboard::Type(std::string_view utf8) {
  if (KeyboardSession* session = OpenSession()) session->SetText(session->Text() + std::string(utf8));
}

void SimulatedOnScreenKeyboard::Backspace() {
  KeyboardSession* session = OpenSession();
  if (session == nullptr || session->Text().empty()) return;
  std::string text = session->Text();
  // Walks back over UTF-8 continuation bytes to the lead byte: in "abç" end moves from 3 to 2, and
  // both bytes of the last letter go.
  std::size_t end = text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.erase(end);
  session->SetText(std::move(text));
}

void SimulatedOnScreenKeyboard::CloseWith(KeyboardStatus status) {
  if (KeyboardSession* session = OpenSession()) session->Close(status);
}

}  // namespace platform
