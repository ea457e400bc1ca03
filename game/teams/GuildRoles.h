#pragma once
#include <string>

#include "game/profile/GuildDTO.h"

namespace orvane {

// Who in a team may do what. A team has one leader (`leaderMemberId`), at most one co-leader
// (`coLeaderMemberId`, empty for none) and plain members. Nobody acts on their own row or on the
// leader's row; the leader kicks anyone else, promotes a plain member (replacing a co-leader, after
// a question, when there is one) and demotes the co-leader; the co-leader kicks plain members; the
// leader and the co-leader change the settings and handle applications; everyone may leave. A pure
// rule: the team screens and the chat page ask it and carry out what it allows.
class GuildRoles {
 public:
  enum class Role { Leader, CoLeader, Member };

  // The role of `userId` in `guild`; an id that is neither leader nor co-leader is a member. An
  // empty co-leader id never matches.
  static Role RoleOf(const GuildDTO& guild, const std::string& userId);
  static bool HasCoLeader(const GuildDTO& guild) { return !guild.coLeaderMemberId.empty(); }

  // Actions of `actorId` on the member row of `targetId`.
  static bool CanKick(const GuildDTO& guild, const std::string& actorId, const std::string& targetId);
  static bool CanPromote(const GuildDTO& guild, const std::string& actorId, const std::string& targetId);
  static bool CanDemote(const GuildDTO& guild, const std::string& actorId, const std::string& targetId);
  // A promotion that replaces the present co-leader, so the screen asks first.
  static bool PromoteNeedsQuestion(const GuildDTO& guild) { return HasCoLeader(guild); }

  // Actions on the team itself.
  static bool CanChangeSettings(const GuildDTO& guild, const std::string& actorId);
  static bool CanHandleApplications(const GuildDTO& guild, const std::string& actorId);
  static bool CanLeave(const GuildDTO&, const std::string&) { return true; }

 private:
  static bool ActsOnOther(const GuildDTO& guild, const std::string& actorId, const std::string& targetId);
};

}  // namespace orvane
