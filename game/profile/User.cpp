/*
 * Turns a profile into its stored JSON text and back, and sets the first-open values of a new one.
 * Reading and writing both expand UserFields.def, so a field listed there takes part in each
 * without a change here. SerializeUser normally streams the fields directly and builds a JSON
 * document as a fallback; ParseUser reads into a fresh User and hands it out only if the whole
 * read succeeded.
 */
#include "game/profile/User.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/core/Engine.h"

namespace orvane {
namespace {

using engine::Json;

using engine::json_detail::IsOptional;

// An empty optional is written as null, so its key is still present in the object.
template <class T>
void Write(Json& slot, const T& value) {
  if constexpr (IsOptional<T>::value) {
    if (value) {
      slot = *value;
    } else {
      slot = nullptr;
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    // A number that JSON cannot hold is written as null, which reads back as the default.
    if (std::isfinite(value)) {
      slot = value;
    } else {
      slot = nullptr;
    }
  } else {
    slot = value;
  }
}

}  // namespace

User::User(std::string firstOpenVersion, std::string firstOpenDate, std::int32_t firstOpenTimestamp) {
  FirstOpenVersion = std::move(firstOpenVersion);
  FirstOpenDate = std::move(firstOpenDate);
  FirstOpenTimestamp = firstOpenTimestamp;
  if (engine::Engine* e = engine::Engine::Current()) {
    const std::int64_t localMs = e->GetClock().LocalNowMilliseconds();
    constexpr std::int64_t kDayMs = 86'400'000;
    std::int64_t days = localMs / kDayMs;
    // Division rounds toward zero, so a moment before 1970 is moved one day down: -1 ms gives day
    // -1, not 0.
    if (localMs % kDayMs < 0) --days;
    RegisterDay = static_cast<std::int32_t>(days);
  }
}

void to_json(Json& j, const User& user) {
  j = Json::object();
#define ORVANE_USER_FIELD(Type, Name, Default) Write(j[#Name], user.Name);
#include "game/profile/UserFields.def"
#undef ORVANE_USER_FIELD
}

void from_json(const Json& j, User& user) {
  engine::RequireJsonObject(j, "a profile object");
  const engine::JsonMembers members(j);
#define ORVANE_USER_FIELD(Type, Name, Default) engine::ReadJsonMember(members, #Name, user.Name);
#include "game/profile/UserFields.def"
#undef ORVANE_USER_FIELD
}

std::string SerializeUser(const User& user) {
  // Written straight from the fields, in one pass; the same bytes as the document's dump.
  std::string text;
  try {
    engine::JsonWriter writer(text);
    writer.BeginObject();
#define ORVANE_USER_FIELD(Type, Name, Default) \
  writer.Key(#Name);                           \
  engine::WriteJsonValue(writer, user.Name);
#include "game/profile/UserFields.def"
#undef ORVANE_USER_FIELD
    writer.EndObject();
    return text;
  } catch (const nlohmann::json::exception&) {
    // A text that is not UTF-8: the document's dump writes it with its replacements.
  }
  // Built from the profile again; the partly written text is dropped.
  Json j = user;
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<User> ParseUser(std::string_view text, std::string* error) {
  std::string why;
  auto json = engine::ParseJson(text, &why);
  if (!json) {
    if (error) *error = "the text is not JSON within bounds (" + why + ")";
    return std::nullopt;
  }
  try {
    User user;
    from_json(*json, user);
    return user;
  } catch (const std::exception& e) {
    // The JSON was well formed here, but a member did not fit its field.
    if (error) *error = engine::JsonErrorText(e);
    return std::nullopt;
  }
}

}  // namespace orvane
