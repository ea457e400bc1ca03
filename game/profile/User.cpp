#include "game/profile/User.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/core/Engine.h"

namespace orvane {
namespace {

using engine::Json;

[[noreturn]] void Reject(const Json& value, const std::string& what) {
  throw nlohmann::json::type_error::create(302, what, &value);
}

// Whole numbers of a given width; anything else (text, fractions, out of range) is rejected.
template <class Int>
Int ReadInteger(const Json& value) {
  if (value.is_number_unsigned()) {
    auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) Reject(value, "integer out of range");
    return static_cast<Int>(v);
  }
  if (value.is_number_integer()) {
    auto v = value.get<std::int64_t>();
    if (v < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
        v > static_cast<std::int64_t>(std::numeric_limits<Int>::max())) {
      Reject(value, "integer out of range");
    }
    return static_cast<Int>(v);
  }
  Reject(value, std::string("expected an integer, got ") + value.type_name());
}

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
void Read(const Json& value, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean()) Reject(value, "expected a boolean");
    out = value.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    out = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T>) {
    out = ReadInteger<T>(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!value.is_number()) Reject(value, "expected a number");
    out = value.get<T>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!value.is_string()) Reject(value, "expected a text");
    out = value.get<std::string>();
  } else if constexpr (IsOptional<T>::value) {
    if (value.is_null()) {
      out.reset();
    } else {
      typename T::value_type record{};
      from_json(value, record);
      out = std::move(record);
    }
  } else if constexpr (IsVector<T>::value) {
    if (!value.is_array()) Reject(value, "expected a list");
    T list;
    list.reserve(value.size());
    for (const Json& element : value) {
      typename T::value_type item{};
      Read(element, item);
      list.push_back(std::move(item));
    }
    out = std::move(list);
  } else {
    from_json(value, out);
  }
}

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
  if (!j.is_object()) Reject(j, "expected a profile object");
#define ORVANE_USER_FIELD(Type, Name, Default) \
  if (auto it = j.find(#Name); it != j.end() && !it->is_null()) Read(*it, user.Name);
#include "game/profile/UserFields.def"
#undef ORVANE_USER_FIELD
}

std::string SerializeUser(const User& user) {
  Json j = user;
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<User> ParseUser(std::string_view text, std::string* error) {
  auto json = engine::ParseJson(text);
  if (!json) {
    if (error) *error = "the text is not JSON";
    return std::nullopt;
  }
  try {
    User user;
    from_json(*json, user);
    return user;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace orvane
