#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/text/DateTime.h"

namespace engine {

// One value of a composite format, written in the invariant culture (see NumberText.h and
// DateTime::ToString for the format strings each kind takes). Texts are held by reference: a
// FormatValue lives only for the call it is made for.
class FormatValue {
 public:
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>)
      FormatValue(T value) {  // NOLINT(google-explicit-constructor)
    if constexpr (std::is_signed_v<T>) {
      value_ = static_cast<std::int64_t>(value);
    } else {
      value_ = static_cast<std::uint64_t>(value);
    }
  }
  FormatValue(bool value) : value_(value) {}  // "True" / "False"
  FormatValue(char value) : value_(std::string_view()), character_(value) {}
  FormatValue(float value) : value_(value) {}
  FormatValue(double value) : value_(value) {}
  FormatValue(std::string_view text) : value_(text) {}
  FormatValue(const std::string& text) : value_(std::string_view(text)) {}
  FormatValue(const char* text) : value_(std::string_view(text == nullptr ? "" : text)) {}
  FormatValue(const DateTime& value) : value_(value) {}

  // The value's text under `format` (empty: its default text). Texts ignore the format.
  std::string ToText(std::string_view format = {}) const;

 private:
  std::variant<std::int64_t, std::uint64_t, float, double, bool, std::string_view, DateTime> value_;
  char character_ = 0;
};

// Composite formatting: "{index[,alignment][:format]}" items are replaced by the values' texts,
// "{{" and "}}" stand for single braces. A positive alignment pads with blanks on the left, a
// negative one on the right. Examples: Format("{0:D2}:{1:D2}", 5, 7) is "05:07";
// Format("{0}m {1}s", 2, 5) is "2m 5s".
// A malformed item or an index without a value is logged as an error and written as it stands.
std::string FormatComposite(std::string_view composite, std::span<const FormatValue> values);

template <class... Args>
std::string Format(std::string_view composite, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return FormatComposite(composite, {});
  } else {
    const FormatValue values[] = {FormatValue(args)...};
    return FormatComposite(composite, values);
  }
}

}  // namespace engine
