#pragma once
// The JSON mappings of the backend records, built on the engine's field mapping so every record
// member gets the engine's checks:
//
//   ORVANE_REQUEST_JSON(Type, fields...)   a record derived from BaseRequestDTO: salt, then fields
//   ORVANE_RESPONSE_JSON(Type, fields...)  a record derived from BaseResponseDTO: the envelope
//                                          (salt, serverReturnCode, serverTimestamp), then fields
//
// A record with more members than one mapping takes (64), or with members that may be absent
// (std::optional), writes its mapping by hand, keeping declaration order: ORVANE_JSON_WRITER(Type)
// opens one body of ORVANE_JSON_WRITE_FIELDS runs and WriteOptional calls, which gives both its
// to_json and its write_json (the text written directly), and its from_json reads with
// ORVANE_JSON_READ_OBJECT, ORVANE_JSON_READ_FIELDS and ReadOptional.
#include <optional>

#include "engine/core/Json.h"

#define ORVANE_JSON_APPEND_FIELD(field) ::orvane::backend_json::AppendMember(j, #field, o.field);
#define ORVANE_JSON_WRITE_FIELDS(...) NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ORVANE_JSON_APPEND_FIELD, __VA_ARGS__))
#define ORVANE_JSON_READ_FIELDS(...) NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ORVANE_JSON_FROM_FIELD, __VA_ARGS__))

#define ORVANE_REQUEST_JSON(Type, ...) ORVANE_JSON(Type, salt __VA_OPT__(, ) __VA_ARGS__)
#define ORVANE_RESPONSE_JSON(Type, ...) \
  ORVANE_JSON(Type, salt, serverReturnCode, serverTimestamp __VA_OPT__(, ) __VA_ARGS__)

namespace orvane::backend_json {

// Opens the hand-written writer of a record; the body that follows fills `j`, which is the
// library's object for to_json and the text writer for write_json.
#define ORVANE_JSON_WRITER(Type)                                   \
  template <class Sink>                                            \
  void WriteRecordMembers(Sink& j, const Type& o);                 \
  inline void to_json(::engine::Json& j, const Type& o) {          \
    j = ::engine::Json::object();                                  \
    WriteRecordMembers(j, o);                                      \
  }                                                                \
  inline void write_json(::engine::JsonWriter& w, const Type& o) { \
    w.BeginObject();                                               \
    WriteRecordMembers(w, o);                                      \
    w.EndObject();                                                 \
  }                                                                \
  template <class Sink>                                            \
  void WriteRecordMembers(Sink& j, const Type& o)

// Opens a hand-written from_json: rejects anything but a JSON object, as the record mappings do,
// and indexes its members for ORVANE_JSON_READ_FIELDS and ReadOptional.
#define ORVANE_JSON_READ_OBJECT(j)             \
  ::engine::RequireJsonObject(j, "an object"); \
  const ::engine::JsonMembers members(j)

// Appends a member to the object that ORVANE_JSON_WRITE_FIELDS fills. A record's member names are
// distinct, so the object's own search for the name (linear in its members, which makes a record
// of sixty members quadratic to write) is skipped.
template <class T>
void AppendMember(engine::Json& j, const char* name, const T& value) {
  auto& object = j.get_ref<engine::Json::object_t&>();
  static_cast<engine::Json::object_t::Container&>(object).emplace_back(name, value);
}

template <class T>
void AppendMember(engine::JsonWriter& w, const char* name, const T& value) {
  engine::WriteJsonMember(w, name, value);
}

// An absent member is written as null.
template <class Sink, class T>
void WriteOptional(Sink& j, const char* name, const std::optional<T>& value) {
  if (value) {
    AppendMember(j, name, *value);
  } else {
    AppendMember(j, name, nullptr);
  }
}

// An absent or null member leaves the value absent; a present one gets the engine's checks.
template <class T>
void ReadOptional(const engine::JsonMembers& members, const char* name, std::optional<T>& value) {
  engine::ReadJsonMember(members, name, value);
}

}  // namespace orvane::backend_json
