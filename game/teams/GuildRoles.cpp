/*
 * Answers each permission question from the ids in the GuildDTO alone and keeps no state. The
 * checks on a member row pass through ActsOnOther before they compare roles from RoleOf; the
 * checks on the team itself need only the actor's role.
 */
#include "game/teams/GuildRoles.h"

namespace orvane {

GuildRoles::Role GuildRoles::RoleOf(const GuildDTO& guild, const std::string& userId) {
  // Tested first, so an id stored in both fields counts as Leader.
  if (userId == guild.leaderMemberId) return Role::Leader;
  if (HasCoLeader(guild) && userId == guild.coLeaderMemberId) return Role::CoLeader;
  return Role::Member;
}

bool GuildRoles::ActsOnOther(const GuildDTO& guild, const std::string& actorId, const std::string& targetId) {
  return actorId != targetId && targetId != guild.leaderMemberId;
}

bool GuildRoles::CanKick(const GuildDTO& guild, const std::string& actorId, const std::string& targetId) {
  if (!ActsOnOther(guild, actorId, targetId)) return false;
  switch (RoleOf(guild, actorId)) {
    case Role::Leader: return true;
    case Role::CoLeader: return RoleOf(guild, targetId) == Role::Member;
    case Role::Member: return false;
  }
  // Reached only for a value outside the enum, as each named role returns inside the switch.
  return false;
}

bool GuildRoles::CanPromote(const GuildDTO& guild, const std::string& actorId, const std::string& targetId) {
  return ActsOnOther(guild, actorId, targetId) && RoleOf(guild, actorId) == Role::Leader &&
         RoleOf(guild, targetId) == Role::Member;
}

bool GuildRoles::CanDemote(const GuildDTO& guild, const std::string& actorId, const std::string& targetId) {
  return ActsOnOther(guild, actorId, targetId) && RoleOf(guild, actorId) == Role::Leader &&
         RoleOf(guild, targetId) == Role::CoLeader;
}

bool GuildRoles::CanChangeSettings(const GuildDTO& guild, const std::string& actorId) {
  // An id unknown to the team reads as Member in RoleOf and is refused like one.
  return RoleOf(guild, actorId) != Role::Member;
}

bool GuildRoles::CanHandleApplications(const GuildDTO& guild, const std::string& actorId) {
  return RoleOf(guild, actorId) != Role::Member;
}

}  // namespace orvane
