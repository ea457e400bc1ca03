#pragma once
#include <optional>
#include <string>

#include "game/profile/GuildDTO.h"
#include "game/teams/GuildRoles.h"
#include "game/teams/screens/GuildMemberOperationsItem.h"

namespace orvane {

// Which bubble of member operations a tap on a member row opens (none: no bubble): the leader gets
// kick and demote on the co-leader and kick and promote on anyone else, the co-leader gets kick on
// plain members, a plain member nothing; nobody gets a bubble on the own or the leader's row, nor
// while the menu pager is dragged.
struct GuildMemberOperationsRule {
  static std::optional<GuildMemberOperationTypes> For(const GuildDTO& guild, const std::string& actorId,
                                                      const std::string& targetId, bool isPagerDragging) {
    if (isPagerDragging) return std::nullopt;
    if (GuildRoles::CanDemote(guild, actorId, targetId)) return GuildMemberOperationTypes::KickDemote;
    if (GuildRoles::CanPromote(guild, actorId, targetId)) return GuildMemberOperationTypes::KickPromote;
    if (GuildRoles::CanKick(guild, actorId, targetId)) return GuildMemberOperationTypes::Kick;
    return std::nullopt;
  }
};

}  // namespace orvane
