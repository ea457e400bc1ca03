#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "game/core/CrownRushTiers.h"
#include "game/profile/CollectStarQuestDTO.h"
#include "game/profile/DestroyBricksQuestDTO.h"
#include "game/profile/GuildDataDTO.h"
#include "game/profile/GuildTournamentDataDTO.h"
#include "game/profile/HolidayOfferTypes.h"
#include "game/profile/InAppOfferTypes.h"
#include "game/profile/IncrementalOfferTypes.h"
#include "game/profile/LifeDTO.h"
#include "game/profile/PairMatchPacks.h"
#include "game/profile/PowerUpDTO.h"
#include "game/profile/PowerUpTypes.h"
#include "game/profile/PowerUpUsageDTO.h"
#include "game/profile/ProductTypes.h"
#include "game/profile/ReachLevelQuestDTO.h"
#include "game/profile/ReferralGiftDTO.h"
#include "game/profile/SkinTypes.h"
#include "game/profile/SprayPaletteColors.h"
#include "game/profile/SubscriptionTypes.h"
#include "game/profile/SyncFlagEnum.h"
#include "game/profile/TournamentDataDTO.h"

namespace orvane {

// The player's whole profile: identity, progress, currencies, timers, team and tournament state,
// inventories and the changes that still have to be uploaded (the ...Delta companions). Only
// UserController writes it. Stored as one compact JSON object with the fields in declaration
// order (UserFields.def); enumerations are integers, records none until the store fills them in.
struct User {
  // New-profile values without first-open data (what a stored text that lacks a field keeps).
  User() = default;
  // A new profile: the first-open values given, RegisterDay the day number of the device's local
  // date now (0 when no engine is running).
  User(std::string firstOpenVersion, std::string firstOpenDate, std::int32_t firstOpenTimestamp);

#define ORVANE_USER_FIELD(Type, Name, Default) Type Name = Default;
#include "game/profile/UserFields.def"
#undef ORVANE_USER_FIELD
};

// The stored names of the fields, in stored order.
inline constexpr std::array kUserFieldNames = {
#define ORVANE_USER_FIELD(Type, Name, Default) std::string_view{#Name},
#include "game/profile/UserFields.def"
#undef ORVANE_USER_FIELD
};

// Writes every field, in order.
void to_json(engine::Json& j, const User& user);
// Reads the fields the object holds; absent and null members keep their values, unknown members
// are ignored. Throws nlohmann::json::exception when a member has the wrong type or an integer
// is out of range for its field, so a damaged text is never half taken.
void from_json(const engine::Json& j, User& user);

// The compact stored text of a profile.
std::string SerializeUser(const User& user);
// The profile a stored text holds; empty (never an exception) when the text is not a profile.
// `error` receives the reason when given.
std::optional<User> ParseUser(std::string_view text, std::string* error = nullptr);

}  // namespace orvane
