#pragma once
// Writes a record straight to compact JSON text, byte for byte what the JSON library's dump() of
// the record's mapped object gives (the same escapes, numbers and member order), without building
// the object first. Signed requests depend on that sameness: the backend checks a hash of exactly
// these bytes.
//
//   std::string text;
//   JsonWriter writer(text);
//   WriteJsonValue(writer, record);   // records through the write_json that ORVANE_JSON defines
//
// Texts are checked as the library checks them: one that is not UTF-8 throws the library's own
// nlohmann::json::exception, as dump() does.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

using Json = nlohmann::ordered_json;

class JsonWriter {
 public:
  // Appends to `out`, which must outlive the writer.
  explicit JsonWriter(std::string& out) : _out(out) {}

  void BeginObject() {
    Separate();
    _out.push_back('{');
    _needsComma = false;
  }
  void EndObject() {
    _out.push_back('}');
    _needsComma = true;
  }
  void BeginArray() {
    Separate();
    _out.push_back('[');
    _needsComma = false;
  }
  void EndArray() {
    _out.push_back(']');
    _needsComma = true;
  }
  // The name of the next member of the open object; its value follows.
  void Key(std::string_view name) {
    Separate();
    AppendString(name);
    _out.push_back(':');
    _needsComma = false;
  }

  void Null() { Literal("null"); }
  void Bool(bool value) { Literal(value ? "true" : "false"); }
  void Int(std::int64_t value);
  void UInt(std::uint64_t value);
  // Non-finite numbers are written as null, as the library does.
  void Double(double value);
  void String(std::string_view value) {
    Separate();
    AppendString(value);
    _needsComma = true;
  }
  // A value that has no text mapping of its own, written by the library.
  void Value(const Json& value);

 private:
  void Separate() {
    if (_needsComma) _out.push_back(',');
  }
  void Literal(std::string_view text) {
    Separate();
    _out.append(text);
    _needsComma = true;
  }
  void AppendString(std::string_view text);

  std::string& _out;
  bool _needsComma = false;
};

namespace json_detail {

template <class T>
struct IsWriterVector : std::false_type {};
template <class T, class A>
struct IsWriterVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsWriterOptional : std::false_type {};
template <class T>
struct IsWriterOptional<std::optional<T>> : std::true_type {};

template <class T>
concept HasTextMapping = requires(JsonWriter& w, const T& value) {
  write_json(w, value);
};

}  // namespace json_detail

// Writes one value as the library would write the JSON it maps to: enumerations as their
// numbers, floats widened to double, an empty optional as null, lists as arrays; records through
// their write_json, anything else through its to_json.
template <class T>
void WriteJsonValue(JsonWriter& writer, const T& value) {
  if constexpr (std::is_same_v<T, Json>) {
    writer.Value(value);
  } else if constexpr (std::is_null_pointer_v<T>) {
    writer.Null();
  } else if constexpr (std::is_same_v<T, bool>) {
    writer.Bool(value);
  } else if constexpr (std::is_enum_v<T>) {
    WriteJsonValue(writer, static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    writer.Int(value);
  } else if constexpr (std::is_integral_v<T>) {
    writer.UInt(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    writer.Double(static_cast<double>(value));
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    writer.String(value);
  } else if constexpr (json_detail::IsWriterOptional<T>::value) {
    if (value) {
      WriteJsonValue(writer, *value);
    } else {
      writer.Null();
    }
  } else if constexpr (json_detail::IsWriterVector<T>::value) {
    writer.BeginArray();
    for (const auto& element : value) WriteJsonValue<typename T::value_type>(writer, element);
    writer.EndArray();
  } else if constexpr (json_detail::HasTextMapping<T>) {
    write_json(writer, value);
  } else {
    writer.Value(Json(value));
  }
}

// One member of the open object.
template <class T>
void WriteJsonMember(JsonWriter& writer, std::string_view name, const T& value) {
  writer.Key(name);
  WriteJsonValue(writer, value);
}

// The record's compact JSON text.
template <class T>
std::string ToJsonText(const T& value) {
  std::string text;
  JsonWriter writer(text);
  WriteJsonValue(writer, value);
  return text;
}

}  // namespace engine
