#pragma once
// The JSON mapping convention: records map their public fields by name, in declaration order;
// enumerations are integers; members absent from the JSON (or null) keep their defaults; unknown
// members are ignored; output is compact. Declare one mapping per record, next to the record:
//
//   struct LevelDTO { int id = 0; float time = 60; };
//   ORVANE_JSON(LevelDTO, id, time)
//
// Every text the game reads may come from outside (a damaged disk, an older build, a curious
// player), so reading is bounded and checked here, once, for every record:
// - ParseJson refuses a text over its JsonLimits (size, nesting depth, number of values) and
//   takes time linear in the text's length, however many members an object has (a member named
//   twice keeps its first place and its last value);
// - each member is converted only when its JSON value has the field's type and fits its range:
//   a boolean for bool, a whole number within the type's range for integers and enumerations
//   (never a fraction, never a wrapped or truncated value), a number within range for floats
//   (a double beyond float's range is refused), a text for strings, a list for vectors, an
//   object for records. A member that fails throws nlohmann::json::exception whose message names
//   the member's path ("Shape: parts: [2]: size: x: expected a number, got string"); FromJson and
//   the readers of outside input catch it, log and fall back.
//
// FromJson and the backend's answers read a record straight from the text into its fields
// (read_json, generated from the same field list; JsonReader.h), with the outcome the document's
// mapping has; a text that reader is not sure of is read through the document, which gives the
// error text. Callers that need the document itself parse it with ParseJson.
//
// Counts that a record asks for (how many items a level or a snapshot holds) are the record's own
// business: its validation bounds them.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/JsonReader.h"
#include "engine/core/JsonWriter.h"

namespace engine {

// JsonLimits, the bounds of one text, are declared with the direct reader (JsonReader.h).

// Parses text within the limits; an empty optional (never an exception) when it is not JSON or
// breaks a limit, with the reason in `error` when given.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr, const JsonLimits& limits = {});

// The message of a JSON failure without the library's "[json.exception.…] " prefix.
std::string JsonErrorText(const std::exception& error);

// A mapping failure: thrown by the readers below, caught like every nlohmann::json::exception.
[[noreturn]] void ThrowJsonMappingError(const std::string& what);

// The members of one object, found by name in constant time however many it has. Names asked for
// in the object's own order (a record read from the text it wrote) are found at the next place;
// others by a search in place for a small object and through an index, built at the first miss,
// for a large one. The object must outlive this view.
class JsonMembers {
 public:
  explicit JsonMembers(const Json& object);
  // The member's value; null when the object has no such member.
  const Json* Find(std::string_view name) const;

 private:
  static constexpr std::size_t kIndexFrom = 16;
  const Json::object_t::Container* _members = nullptr;
  mutable std::size_t _next = 0;
  mutable std::unordered_map<std::string_view, std::size_t> _index;
};

namespace json_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class Int>
Int ReadInteger(const Json& value) {
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
      ThrowJsonMappingError("the whole number " + value.dump() + " is out of range");
    }
    return static_cast<Int>(v);
  }
  if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    if constexpr (std::is_signed_v<Int>) {
      if (v < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
          v > static_cast<std::int64_t>(std::numeric_limits<Int>::max())) {
        ThrowJsonMappingError("the whole number " + value.dump() + " is out of range");
      }
    } else {
      if (v < 0 || static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
        ThrowJsonMappingError("the whole number " + value.dump() + " is out of range");
      }
    }
    return static_cast<Int>(v);
  }
  ThrowJsonMappingError(std::string("expected a whole number, got ") +
                        (value.is_number_float() ? "a fraction" : value.type_name()));
}

template <class Float>
Float ReadFloat(const Json& value) {
  if (!value.is_number()) ThrowJsonMappingError(std::string("expected a number, got ") + value.type_name());
  const double v = value.get<double>();
  if constexpr (sizeof(Float) < sizeof(double)) {
    // A finite double that a float cannot hold would be undefined behaviour to convert.
    if (v > static_cast<double>(std::numeric_limits<Float>::max()) ||
        v < -static_cast<double>(std::numeric_limits<Float>::max())) {
      ThrowJsonMappingError("the number " + value.dump() + " is out of range");
    }
  }
  return static_cast<Float>(v);
}

}  // namespace json_detail

// Reads one JSON value into a field of type T, checking type and range as described above;
// records (and the math types of JsonMath.h) go through their own from_json.
template <class T>
void ReadJsonValue(const Json& value, T& out) {
  if constexpr (std::is_same_v<T, Json>) {
    out = value;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean()) ThrowJsonMappingError(std::string("expected a boolean, got ") + value.type_name());
    out = value.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    out = static_cast<T>(json_detail::ReadInteger<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T>) {
    out = json_detail::ReadInteger<T>(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    out = json_detail::ReadFloat<T>(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!value.is_string()) ThrowJsonMappingError(std::string("expected a text, got ") + value.type_name());
    out = value.get_ref<const std::string&>();
  } else if constexpr (json_detail::IsOptional<T>::value) {
    if (value.is_null()) {
      out.reset();
    } else {
      typename T::value_type inner{};
      ReadJsonValue(value, inner);
      out = std::move(inner);
    }
  } else if constexpr (json_detail::IsVector<T>::value) {
    if (!value.is_array()) ThrowJsonMappingError(std::string("expected a list, got ") + value.type_name());
    T list;
    list.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      typename T::value_type element{};
      try {
        ReadJsonValue(value[i], element);
      } catch (const nlohmann::json::exception& e) {
        ThrowJsonMappingError("[" + std::to_string(i) + "]: " + JsonErrorText(e));
      }
      list.push_back(std::move(element));
    }
    out = std::move(list);
  } else {
    from_json(value, out);
  }
}

// Reads the member `name` into `out` when the object has it and it is not null; otherwise `out`
// keeps its value. A failure names the member.
template <class T>
void ReadJsonMember(const JsonMembers& members, const char* name, T& out) {
  const Json* value = members.Find(name);
  if (value == nullptr || value->is_null()) return;
  try {
    ReadJsonValue(*value, out);
  } catch (const nlohmann::json::exception& e) {
    ThrowJsonMappingError(std::string(name) + ": " + JsonErrorText(e));
  }
}

// ---- Reading straight from the text (JsonReader.h) ---------------------------------------------

// The type of the record whose generated read_json is asked for, so that a record derived from
// another one never reads through its base's reader.
template <class T>
struct JsonRecordTag {};

namespace json_detail {

template <class T>
concept HasDirectReader = requires(JsonReader& reader, T& value) {
  { read_json(reader, value, JsonRecordTag<T>{}) } -> std::same_as<bool>;
};

// Whether every part of T reads from the text without its value's document.
template <class T>
constexpr bool ReadsDirectly() {
  if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>) {
    return true;
  } else if constexpr (IsOptional<T>::value || IsVector<T>::value) {
    return ReadsDirectly<typename T::value_type>();
  } else {
    return HasDirectReader<T>;
  }
}

// The number as ReadInteger takes it; false where ReadInteger throws.
template <class Int>
bool IntegerOf(const JsonNumber& number, Int& out) {
  if (number.kind == JsonNumber::Kind::Unsigned) {
    if (number.unsignedWhole > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return false;
    out = static_cast<Int>(number.unsignedWhole);
    return true;
  }
  if (number.kind != JsonNumber::Kind::Signed) return false;
  const std::int64_t v = number.whole;
  if constexpr (std::is_signed_v<Int>) {
    if (v < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
        v > static_cast<std::int64_t>(std::numeric_limits<Int>::max())) {
      return false;
    }
  } else {
    if (v < 0 || static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
      return false;
    }
  }
  out = static_cast<Int>(v);
  return true;
}

// The number as ReadFloat takes it; false where ReadFloat throws.
template <class Float>
bool FloatOf(const JsonNumber& number, Float& out) {
  double v = number.fraction;
  if (number.kind == JsonNumber::Kind::Unsigned) v = static_cast<double>(number.unsignedWhole);
  if (number.kind == JsonNumber::Kind::Signed) v = static_cast<double>(number.whole);
  if constexpr (sizeof(Float) < sizeof(double)) {
    if (v > static_cast<double>(std::numeric_limits<Float>::max()) ||
        v < -static_cast<double>(std::numeric_limits<Float>::max())) {
      return false;
    }
  }
  out = static_cast<Float>(v);
  return true;
}

}  // namespace json_detail

// Reads the reader's next value into a field of type T with the outcome ReadJsonValue has on the
// value's document; false (and `out` in some state between) where that throws, or where the
// reader is not sure (JsonReader.h). A type without a reader of its own (Json itself, the math
// types, records whose from_json is written by hand) gets its value's document, read as above.
template <class T>
bool ReadJsonValue(JsonReader& reader, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    return reader.ReadBool(out);
  } else if constexpr (std::is_enum_v<T>) {
    JsonNumber number;
    std::underlying_type_t<T> value{};
    if (!reader.ReadNumber(number) || !json_detail::IntegerOf(number, value)) return false;
    out = static_cast<T>(value);
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    JsonNumber number;
    return reader.ReadNumber(number) && json_detail::IntegerOf(number, out);
  } else if constexpr (std::is_floating_point_v<T>) {
    JsonNumber number;
    return reader.ReadNumber(number) && json_detail::FloatOf(number, out);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return reader.ReadString(out);
  } else if constexpr (json_detail::IsOptional<T>::value) {
    if (reader.Peek() == 'n') {
      if (!reader.ReadNull()) return false;
      out.reset();
      return true;
    }
    typename T::value_type inner{};
    if (!ReadJsonValue(reader, inner)) return false;
    out = std::move(inner);
    return true;
  } else if constexpr (json_detail::IsVector<T>::value) {
    T list;
    const bool read = reader.ReadArray([&] {
      typename T::value_type element{};
      if (!ReadJsonValue(reader, element)) return false;
      list.push_back(std::move(element));
      return true;
    });
    if (!read) return false;
    out = std::move(list);
    return true;
  } else if constexpr (json_detail::HasDirectReader<T>) {
    return read_json(reader, out, JsonRecordTag<T>{});
  } else {
    std::string_view span;
    if (!reader.SkipValue(&span)) return false;
    // The reader has counted this value against the limits already.
    const JsonLimits unbounded{span.size(), std::numeric_limits<int>::max(), std::numeric_limits<std::size_t>::max()};
    auto value = ParseJson(span, nullptr, unbounded);
    if (!value) return false;
    try {
      ReadJsonValue(*value, out);
      return true;
    } catch (const nlohmann::json::exception&) {
      return false;
    }
  }
}

// Reads a whole text into `out` straight from the text, within the limits; true exactly when
// ParseJson takes the text and ReadJsonValue reads its document into `out` without throwing, and
// then `out` is what that gives. False leaves `out` in some state between: read the text through
// the document to learn why (FromJson does both).
template <class T>
bool ReadJsonText(std::string_view text, T& out, const JsonLimits& limits = {}) {
  JsonReader reader(text, limits);
  return reader.BeginText() && ReadJsonValue(reader, out) && reader.EndText();
}

// Throws unless the value is an object; `what` names the record in the message.
inline void RequireJsonObject(const Json& value, const char* what) {
  if (!value.is_object()) ThrowJsonMappingError(std::string("expected ") + what + ", got " + value.type_name());
}

template <class T>
std::string ToJson(const T& value) {
  Json j = value;
  return j.dump();
}

// Reads a record from text through its document (ParseJson, then ReadJsonValue): the way that
// says why a text does not fit. False (`error` then says why; `out` in some state between) when
// the text is not JSON, breaks the default limits or does not fit the record.
template <class T>
bool ReadJsonDocumentText(std::string_view text, T& out, std::string* error = nullptr) {
  auto j = ParseJson(text, error);
  if (!j) return false;
  try {
    ReadJsonValue(*j, out);
    return true;
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = JsonErrorText(e);
    return false;
  }
}

// Reads a record from text; empty when the text is not JSON, breaks the default limits or does
// not fit the record (`error` then says why). Most texts read straight into the record; the rest
// go through the document.
template <class T>
std::optional<T> FromJson(std::string_view text, std::string* error = nullptr) {
  if constexpr (json_detail::ReadsDirectly<T>()) {
    T direct{};
    if (ReadJsonText(text, direct)) return direct;
  }
  T value{};
  if (!ReadJsonDocumentText(text, value, error)) return std::nullopt;
  return value;
}

}  // namespace engine

#define ORVANE_JSON_TO_FIELD(field) j[#field] = o.field;
#define ORVANE_JSON_FROM_FIELD(field) ::engine::ReadJsonMember(members, #field, o.field);
#define ORVANE_JSON_TEXT_FIELD(field) ::engine::WriteJsonMember(w, #field, o.field);
#define ORVANE_JSON_FIELD_NAME(field) std::string_view(#field),
#define ORVANE_JSON_READ_TEXT_FIELD(field) \
  if (index == at++) return ::engine::ReadJsonValue(r, o.field);

// Defines to_json/from_json for a record with the given fields (at most 64), write_json, which
// writes the same object's text directly (JsonWriter.h), and read_json, which reads the record
// straight from the text with the outcome of from_json (JsonReader.h).
#define ORVANE_JSON(Type, ...)                                                             \
  inline void to_json(::engine::Json& j, const Type& o) {                                  \
    j = ::engine::Json::object();                                                          \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ORVANE_JSON_TO_FIELD, __VA_ARGS__))           \
  }                                                                                        \
  inline void write_json(::engine::JsonWriter& w, const Type& o) {                         \
    w.BeginObject();                                                                       \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ORVANE_JSON_TEXT_FIELD, __VA_ARGS__))         \
    w.EndObject();                                                                         \
  }                                                                                        \
  inline void from_json(const ::engine::Json& j, Type& o) {                                \
    ::engine::RequireJsonObject(j, "an object");                                           \
    const ::engine::JsonMembers members(j);                                                \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ORVANE_JSON_FROM_FIELD, __VA_ARGS__))         \
  }                                                                                        \
  inline bool read_json(::engine::JsonReader& r, Type& o, ::engine::JsonRecordTag<Type>) { \
    static constexpr std::string_view kNames[] = {                                         \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ORVANE_JSON_FIELD_NAME, __VA_ARGS__))};   \
    return r.ReadRecord(kNames, [&r, &o](std::size_t index) {                              \
      std::size_t at = 0;                                                                  \
      NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ORVANE_JSON_READ_TEXT_FIELD, __VA_ARGS__))  \
      return false;                                                                        \
    });                                                                                    \
  }
