/*
 * Checks both ends of a JSON text and walks over a single value without keeping it. BeginText
 * comes first, then one value is read, then EndText, all moving the shared cursor _at. SkipValue
 * tracks its brackets in _open instead of recursing, so nesting costs no call depth.
 */
#include "engine/core/JsonReader.h"

namespace engine {

bool JsonReader::BeginText() {
  if (_text.size() > _limits.maxBytes) return false;
  if (_text.size() >= 3 && _text.substr(0, 3) == "\xEF\xBB\xBF") {
    _at = 3;
  } else if (!_text.empty() && static_cast<unsigned char>(_text[0]) == 0xEF) {
    return false;
  }
  return true;
}

bool JsonReader::EndText() {
  SkipSpace();
  // As the tokenizer reads it, a NUL byte outside a string ends the text.
  return _at == _text.size() || _text[_at] == '\0';
}

bool JsonReader::SkipValue(std::string_view* span) {
  // Space is skipped first so that the span starts at the value's own first byte.
  const std::size_t start = (SkipSpace(), _at);
  // The open objects ('}') and arrays (']') below this value, innermost last.
  _open.clear();
  bool valueNext = true;
  while (true) {
    if (valueNext) {
      const char c = Peek();
      if (c == '{' || c == '[') {
        const char bracket = c == '{' ? '}' : ']';
        if (!Open(c)) return false;
        if (!CloseAtOnce(bracket)) {
          _open.push_back(bracket);
          if (bracket == '}' && !Name()) return false;
          continue;
        }
      } else if (c == '"') {
        if (!ReadString(_skipped)) return false;
      } else if (c == 't' || c == 'f') {
        bool value = false;
        if (!ReadBool(value)) return false;
      } else if (c == 'n') {
        if (!ReadNull()) return false;
      } else {
        JsonNumber number;
        if (!ReadNumber(number)) return false;
      }
      valueNext = false;
    }
    if (_open.empty()) break;
    const char bracket = _open.back();
    if (!Separator(bracket)) return false;
    // Separator has already lowered the depth. The closed object or array is itself a finished
    // value, so the loop goes on to its parent's separator.
    if (_closed) {
      _open.pop_back();
    } else {
      if (bracket == '}' && !Name()) return false;
      valueNext = true;
    }
  }
  if (span != nullptr) *span = _text.substr(start, _at - start);
  return true;
}

}  // namespace engine
