#pragma once
// Reads a record straight from JSON text into its fields, without building the library's document
// first: the reading half of the mapping that ORVANE_JSON generates (its read_json), as
// JsonWriter.h is the writing half.
//
// It is a fast path, not a second set of rules. It takes a text only when the text is one that
// ParseJson accepts within the same limits and every member reads the way the document's mapping
// reads it; then the record it fills is the one the document would give. Whatever it is not sure
// of it refuses (false), and the caller reads the same text the document's way, which decides the
// outcome and gives the error text: a syntax error or a limit, a member that does not fit its
// field, a member named twice in a record's object (the document keeps its last value). Reading
// through it never throws for bad input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/JsonTokenizer.h"

namespace engine {

// Bounds of one JSON text. The defaults hold every file the game writes or ships with wide
// margins; a text beyond them is refused as a whole.
struct JsonLimits {
  static constexpr std::size_t kDefaultMaxBytes = std::size_t{8} << 20;
  static constexpr int kDefaultMaxDepth = 64;
  static constexpr std::size_t kDefaultMaxValues = 1'000'000;

  // Length of the text in bytes.
  std::size_t maxBytes = kDefaultMaxBytes;
  // Nesting of objects and arrays: a scalar or an empty document is depth 0, `[1]` depth 1.
  int maxDepth = kDefaultMaxDepth;
  // Values in the whole document: every scalar, object and array, members and elements alike.
  std::size_t maxValues = kDefaultMaxValues;
};

// A cursor over one JSON text that the value readers of Json.h pull from. It counts values and
// nesting as ParseJson does, so a text that breaks a limit is refused here too.
class JsonReader : private JsonScanner {
 public:
  JsonReader(std::string_view text, const JsonLimits& limits) : JsonScanner(text), _limits(limits) {}

  // The start of the text (its size and byte-order mark) before the value, and its end after it.
  bool BeginText();
  bool EndText();

  // The first byte of the next value, white space skipped; 0 at the end of the text.
  char Peek() {
    SkipSpace();
    return _at < _text.size() ? _text[_at] : '\0';
  }

  bool ReadNull() {
    SkipSpace();
    return Literal("null") && CountValue();
  }
  bool ReadBool(bool& out) {
    const char c = Peek();
    if (c == 't') {
      out = true;
      return Literal("true") && CountValue();
    }
    if (c == 'f') {
      out = false;
      return Literal("false") && CountValue();
    }
    return false;
  }
  bool ReadNumber(JsonNumber& out) {
    const char c = Peek();
    if (c != '-' && (c < '0' || c > '9')) return false;
    return ScanNumber(out) && CountValue();
  }
  // A text value; `out` receives its decoded bytes in place of what it held.
  bool ReadString(std::string& out) {
    if (Peek() != '"') return false;
    out.clear();
    return String(out) && CountValue();
  }
  // Any value, checked and counted, its text in `span` when given.
  bool SkipValue(std::string_view* span = nullptr);

  // A list: `element()` reads each element in turn.
  template <class Element>
  bool ReadArray(Element&& element) {
    if (!Open('[')) return false;
    if (CloseAtOnce(']')) return true;
    while (true) {
      if (!element()) return false;
      if (!Separator(']')) return false;
      if (_closed) return true;
    }
  }

  // An object read as a record whose fields are named by `names`: `field(i)` reads the value of
  // the member named names[i]; an unknown member is skipped and a null one keeps its field. A
  // record's member named twice is refused (the document's mapping keeps its last value).
  template <std::size_t N, class Field>
  bool ReadRecord(const std::string_view (&names)[N], Field&& field) {
    static_assert(N <= 64, "a record maps at most 64 fields");
    if (!Open('{')) return false;
    if (CloseAtOnce('}')) return true;
    std::uint64_t seen = 0;
    std::size_t next = 0;
    while (true) {
      if (!Name()) return false;
      std::size_t index = N;
      if (next < N && names[next] == _name) {
        index = next;
      } else {
        for (std::size_t i = 0; i < N; ++i) {
          if (names[i] == _name) {
            index = i;
            break;
          }
        }
      }
      if (index == N) {
        if (!SkipValue()) return false;
      } else {
        const std::uint64_t bit = std::uint64_t{1} << index;
        if ((seen & bit) != 0) return false;
        seen |= bit;
        next = index + 1;
        if (Peek() == 'n') {
          if (!ReadNull()) return false;
        } else if (!field(index)) {
          return false;
        }
      }
      if (!Separator('}')) return false;
      if (_closed) return true;
    }
  }

  // Nesting left below the deepest the limits allow, and values left before their count.
  int DepthLeft() const { return _limits.maxDepth - _depth; }
  std::size_t ValuesLeft() const { return _limits.maxValues - _values; }

 private:
  bool CountValue() { return ++_values <= _limits.maxValues; }
  // Opens an object or array at its first byte, counted and within the nesting limit.
  bool Open(char bracket) {
    if (Peek() != bracket) return false;
    ++_at;
    if (!CountValue() || _depth >= _limits.maxDepth) return false;
    ++_depth;
    return true;
  }
  // True (and closed) when the object or array just opened is empty.
  bool CloseAtOnce(char bracket) {
    SkipSpace();
    if (_at < _text.size() && _text[_at] == bracket) {
      ++_at;
      --_depth;
      return true;
    }
    return false;
  }
  // The comma before the next member or element, or the closing bracket (then _closed).
  bool Separator(char bracket) {
    SkipSpace();
    _closed = false;
    if (_at >= _text.size()) return false;
    const char c = _text[_at++];
    if (c == ',') return true;
    if (c != bracket) return false;
    --_depth;
    _closed = true;
    return true;
  }
  // A member's name into _name and its colon.
  bool Name() {
    SkipSpace();
    if (_at >= _text.size() || _text[_at] != '"') return false;
    _name.clear();
    if (!String(_name)) return false;
    SkipSpace();
    if (_at >= _text.size() || _text[_at] != ':') return false;
    ++_at;
    return true;
  }

  const JsonLimits& _limits;
  int _depth = 0;
  std::size_t _values = 0;
  bool _closed = false;
  std::string _name;
  std::string _skipped;
  std::vector<char> _open;
};

}  // namespace engine
