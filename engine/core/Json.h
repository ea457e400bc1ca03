#pragma once
// The JSON mapping convention: records map their public fields by name, in declaration order;
// enumerations are integers; members absent from the JSON keep their defaults; unknown members are
// ignored; output is compact. Declare one mapping per record, next to the record:
//
//   struct LevelDTO { int id = 0; float time = 60; };
//   ORVANE_JSON(LevelDTO, id, time)
//
// Parsing a member of the wrong type throws (nlohmann::json::exception); readers of outside input
// catch it, log and fall back.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

// Parses text; an empty optional (never an exception) when it is not JSON.
std::optional<Json> ParseJson(std::string_view text);

template <class T>
std::string ToJson(const T& value) {
  Json j = value;
  return j.dump();
}

// Reads a record from text; empty when the text is not JSON or does not fit the record.
template <class T>
std::optional<T> FromJson(std::string_view text) {
  auto j = ParseJson(text);
  if (!j) return std::nullopt;
  try {
    T value{};
    from_json(*j, value);
    return value;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

}  // namespace engine

#define ORVANE_JSON_TO_FIELD(field) j[#field] = o.field;
#define ORVANE_JSON_FROM_FIELD(field) \
  if (auto it = j.find(#field); it != j.end() && !it->is_null()) it->get_to(o.field);

// Defines to_json/from_json for a record with the given fields (at most 64).
#define ORVANE_JSON(Type, ...)                                                              \
  inline void to_json(::engine::Json& j, const Type& o) {                                   \
    j = ::engine::Json::object();                                                           \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ORVANE_JSON_TO_FIELD, __VA_ARGS__))            \
  }                                                                                         \
  inline void from_json(const ::engine::Json& j, Type& o) {                                 \
    if (!j.is_object()) throw ::nlohmann::json::type_error::create(302, "expected an object", &j); \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ORVANE_JSON_FROM_FIELD, __VA_ARGS__))          \
  }
