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
// Counts that a record asks for (how many items a level or a snapshot holds) are the record's own
// business: its validation bounds them.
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

#include "engine/core/JsonWriter.h"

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

// Throws unless the value is an object; `what` names the record in the message.
inline void RequireJsonObject(const Json& value, const char* what) {
  if (!value.is_object()) ThrowJsonMappingError(std::string("expected ") + what + ", got " + value.type_name());
}

template <class T>
std::string ToJson(const T& value) {
  Json j = value;
  return j.dump();
}

// Reads a record from text; empty when the text is not JSON, breaks the default limits or does
// not fit the record (`error` then says why).
template <class T>
std::optional<T> FromJson(std::string_view text, std::string* error = nullptr) {
  auto j = ParseJson(text, error);
  if (!j) return std::nullopt;
  try {
    T value{};
    ReadJsonValue(*j, value);
    return value;
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = JsonErrorText(e);
    return std::nullopt;
  }
}

}  // namespace engine

#define ORVANE_JSON_TO_FIELD(field) j[#field] = o.field;
#define ORVANE_JSON_FROM_FIELD(field) ::engine::ReadJsonMember(members, #field, o.field);
#define ORVANE_JSON_TEXT_FIELD(field) ::engine::WriteJsonMember(w, #field, o.field);

// Defines to_json/from_json for a record with the given fields (at most 64), and write_json, which
// writes the same object's text directly (JsonWriter.h).
#define ORVANE_JSON(Type, ...)                                                     \
  inline void to_json(::engine::Json& j, const Type& o) {                          \
    j = ::engine::Json::object();                                                  \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ORVANE_JSON_TO_FIELD, __VA_ARGS__))   \
  }                                                                                \
  inline void write_json(::engine::JsonWriter& w, const Type& o) {                 \
    w.BeginObject();                                                               \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ORVANE_JSON_TEXT_FIELD, __VA_ARGS__)) \
    w.EndObject();                                                                 \
  }                                                                                \
  inline void from_json(const ::engine::Json& j, Type& o) {                        \
    ::engine::RequireJsonObject(j, "an object");                                   \
    const ::engine::JsonMembers members(j);                                        \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ORVANE_JSON_FROM_FIELD, __VA_ARGS__)) \
  }
