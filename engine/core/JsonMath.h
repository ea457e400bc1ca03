#pragma once
// JSON mapping of the math types, for records that hold them (see Json.h for the convention):
// a vector is an object {"x", "y", "z"} (and "w" for four components), a colour {"r", "g", "b",
// "a"}. Members absent from the JSON keep their current values; a member that is not a number within
// float's range throws like any other mapping, and readers of outside input catch it.
#include "engine/core/Json.h"
#include "engine/core/MathUtil.h"

#define ORVANE_JSON_MATH_FIELD(o, field) ::engine::ReadJsonMember(members, #field, o.field);

namespace glm {

inline void to_json(::engine::Json& j, const vec2& v) { j = ::engine::Json{{"x", v.x}, {"y", v.y}}; }
inline void to_json(::engine::Json& j, const vec3& v) { j = ::engine::Json{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
inline void to_json(::engine::Json& j, const vec4& v) {
  j = ::engine::Json{{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}};
}

inline void from_json(const ::engine::Json& j, vec2& v) {
  ::engine::RequireJsonObject(j, "a vector object");
  const ::engine::JsonMembers members(j);
  ORVANE_JSON_MATH_FIELD(v, x) ORVANE_JSON_MATH_FIELD(v, y)
}
inline void from_json(const ::engine::Json& j, vec3& v) {
  ::engine::RequireJsonObject(j, "a vector object");
  const ::engine::JsonMembers members(j);
  ORVANE_JSON_MATH_FIELD(v, x) ORVANE_JSON_MATH_FIELD(v, y) ORVANE_JSON_MATH_FIELD(v, z)
}
inline void from_json(const ::engine::Json& j, vec4& v) {
  ::engine::RequireJsonObject(j, "a vector object");
  const ::engine::JsonMembers members(j);
  ORVANE_JSON_MATH_FIELD(v, x) ORVANE_JSON_MATH_FIELD(v, y) ORVANE_JSON_MATH_FIELD(v, z) ORVANE_JSON_MATH_FIELD(v, w)
}

}  // namespace glm

namespace engine {

inline void to_json(Json& j, const Color& c) { j = Json{{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}; }
inline void from_json(const Json& j, Color& c) {
  ::engine::RequireJsonObject(j, "a colour object");
  const ::engine::JsonMembers members(j);
  ORVANE_JSON_MATH_FIELD(c, r) ORVANE_JSON_MATH_FIELD(c, g) ORVANE_JSON_MATH_FIELD(c, b) ORVANE_JSON_MATH_FIELD(c, a)
}

}  // namespace engine

#undef ORVANE_JSON_MATH_FIELD
