#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// The role of a crowd runner's character.
ORVANE_ENUM(CrowdTypes, std::uint8_t, Leader = 0, Follower = 1, Vagabond = 2, );

// What a crowd member ran into along the course.
ORVANE_ENUM(SupportTypes, std::uint8_t, Diamond = 1, Bonus = 2, );

// The tags and layers the crowd runner's objects carry.
namespace CrowdTags {
inline constexpr const char* kCar = "Car";
inline constexpr const char* kLeader = "Leader";
inline constexpr const char* kFollower = "Follower";
inline constexpr const char* kVagabond = "Vagabond";
inline constexpr const char* kVagabondGroup = "VagabondGroup";
inline constexpr const char* kDiamond = "Diamond";
inline constexpr const char* kBonus = "Bonus";
inline constexpr const char* kFinishLine = "FinishLine";
}  // namespace CrowdTags

namespace CrowdLayers {
inline constexpr int kGround = 8;  // the course floor: the dead fall on it, the living are carried
inline constexpr int kDead = 9;
inline constexpr int kLeader = 21;
inline constexpr int kFollower = 22;
inline constexpr int kVagabond = 23;
inline constexpr int kWaited = 31;  // set by WaitAndChangeLayer
}  // namespace CrowdLayers

}  // namespace orvane
