/*
 * Keeps the text, the focus and the two display components in step. Typed input and the setters
 * all end in Assign, where text_ is written, the display refreshed and the change reported. Focus
 * follows the selection: OnSelect starts an edit, and OnDeselect ends it and reports the text.
 */
#include "engine/ui/InputField.h"

#include "engine/text/Utf8.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void InputField::Assign(std::string_view text, bool notify) {
  std::string clean = Utf8::Sanitize(text);
  // Cut after the repair, so the limit counts the code points that are really kept.
  if (characterLimit_ > 0) clean = std::string(Utf8::Prefix(clean, static_cast<std::size_t>(characterLimit_)));
  // Equal text raises nothing, so a handler that sets the same text again does not loop.
  if (clean == text_) return;
  text_ = std::move(clean);
  ShowText();
  if (notify) onValueChanged_.Invoke(text_);
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = limit > 0 ? limit : 0;
  Assign(text_, true);
}

Text* InputField::GetTextComponent() const { return textComponent_.Get(); }

Graphic* InputField::GetPlaceholder() const { return placeholder_.Get(); }

void InputField::SetTextComponent(Text* text) {
  textComponent_ = Ref<Text>(text);
  ShowText();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
  placeholder_ = Ref<Graphic>(placeholder);
  ShowText();
}

void InputField::ShowText() {
  if (Text* t = textComponent_.Get()) t->SetText(text_);
  if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (GameObject* go = GetGameObject()) EventSystem::Current().SetSelectedGameObject(go);
}

void InputField::DeactivateInputField() {
  UiSystem* ui = UiSystem::Find();
  if (ui != nullptr && ui->Events().CurrentSelectedGameObject() == GetGameObject()) {
    ui->Events().SetSelectedGameObject(nullptr);
  } else if (focused_) {
    OnDeselect();
  }
}

void InputField::OnSelect() {
  if (IsUsable()) focused_ = true;
}

void InputField::OnDeselect() {
  // Together with clearing the flag before the event, this reports an edit's end once, even if a
  // handler deactivates the field again.
  if (!focused_) return;
  focused_ = false;
  onEndEdit_.Invoke(text_);
}

void InputField::OnDisable() {
  if (focused_) DeactivateInputField();
}

void InputField::ProcessKeyboard(std::string_view typed, bool backspace, bool submit) {
  if (!focused_) return;
  if (!IsUsable()) {
    DeactivateInputField();
    return;
  }
  // Edits a copy, so one frame raises at most one change: "ab" with Backspace and "c" goes
  // straight to "ac".
  std::string next = text_;
  if (backspace && !next.empty()) next = std::string(Utf8::DropLast(next));
  std::size_t count = Utf8::CodePointCount(next);
  for (std::size_t i = 0; i < typed.size();) {
    char32_t cp = Utf8::Next(typed, i);
    if (cp == U'\r' || cp == U'\n') {
      submit = true;
      continue;
    }
    if (cp < 0x20 || cp == 0x7F) continue;  // control characters are not text
    if (characterLimit_ > 0 && count >= static_cast<std::size_t>(characterLimit_)) break;
    Utf8::Append(next, cp);
    ++count;
  }
  // The text is stored before the edit ends, so onEndEdit reports this frame's letters too.
  Assign(next, true);
  if (submit) DeactivateInputField();
}

}  // namespace engine
