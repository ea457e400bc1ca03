#pragma once
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class Text;

// A one-line text entry. A press on it (while usable) selects it and gives it the keyboard: typed
// text is appended up to the character limit (code points; 0 means none), Backspace removes the
// last character, Return ends the edit. Selecting anything else, or disabling the field, ends the
// edit too. onValueChanged follows every change of the text; onEndEdit reports the text when an
// edit ends. The text shows in the text component; the placeholder shows while the text is empty.
class InputField : public Selectable, public ISelectHandler, public IDeselectHandler {
 public:
  const std::string& GetText() const { return text_; }
  // Replaces the text (cut to the limit, malformed UTF-8 repaired); raises onValueChanged when it changed.
  void SetText(std::string_view text) { Assign(text, true); }
  void SetTextWithoutNotify(std::string_view text) { Assign(text, false); }
  int GetCharacterLimit() const { return characterLimit_; }
  // Cuts the current text when it is longer.
  void SetCharacterLimit(int limit);

  Event<const std::string&>& OnValueChanged() { return onValueChanged_; }
  Event<const std::string&>& OnEndEdit() { return onEndEdit_; }

  Text* GetTextComponent() const;
  void SetTextComponent(Text* text);
  Graphic* GetPlaceholder() const;
  void SetPlaceholder(Graphic* placeholder);

  bool IsFocused() const { return focused_; }
  // Selects the field (as a press would) / ends its edit.
  void ActivateInputField();
  void DeactivateInputField();

  // Feeds one frame of keyboard input while focused; the event system calls it.
  void ProcessKeyboard(std::string_view typed, bool backspace, bool submit);

  void OnSelect() override;
  void OnDeselect() override;
  void OnDisable() override;

 private:
  void Assign(std::string_view text, bool notify);
  void ShowText();

  std::string text_;
  int characterLimit_ = 0;
  bool focused_ = false;
  Event<const std::string&> onValueChanged_;
  Event<const std::string&> onEndEdit_;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
};

}  // namespace engine
