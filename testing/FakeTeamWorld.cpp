/*
 * Answers team, help and team event requests from teams and accounts held in memory. Handle finds
 * the session's account and its team, picks a branch by path, runs that branch's checks in order
 * and then changes the state and fills the answer. Membership is kept in two places, the account's
 * guildId and the team's "members" list, so code that moves the player must update both. The
 * player is kPlayerId in whichever team they are in, and the token tells accounts apart. Star
 * totals are kept per team, and event_ sets the goals, end times and which event is active.
 */
#include "testing/FakeTeamWorld.h"

#include <algorithm>
#include <cctype>

namespace testing_support {
namespace {

using engine::Json;

constexpr int kUnauthorized = -9;
// A team of this size refuses joins and accepted applications and is left out of the suggestions.
// AddMember does not check it, so callers must do so first.
constexpr int kMaxMembers = 50;
// The wait between two help requests of one account: 240 * 60 = 14400 seconds, which is four
// hours.
constexpr std::int64_t kHelpIntervalSeconds = 240 * 60;
constexpr int kSendHelpLimit = 15;
// The window starts with the first send request after the former window has ended, not at a fixed
// hour.
constexpr std::int64_t kSendWindowSeconds = 24 * 60 * 60;

// A member that is missing or not a string reads as empty, so an absent id in a request is
// compared like an empty one.
std::string Text(const Json& j, const char* name) {
  auto it = j.find(name);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::int64_t Int(const Json& j, const char* name) {
  auto it = j.find(name);
  return it != j.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

std::string Lower(std::string text) {
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which bytes outside ASCII can have as plain char.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

Json Code(int code) { return Json{{"serverReturnCode", code}}; }

}  // namespace

// Both lists are filled in here because const readers such as IsMember index "members" without
// checking for it. Adding an id that is already there replaces the whole team.
void FakeTeamWorld::AddTeam(const std::string& guildId, Json guild) {
  if (!guild.contains("members")) guild["members"] = Json::array();
  if (!guild.contains("appliedUsers")) guild["appliedUsers"] = Json::array();
  teams_[guildId] = std::move(guild);
}

// Hands out a copy, so changing the result does not change the stored team.
std::optional<Json> FakeTeamWorld::Team(const std::string& guildId) const {
  auto it = teams_.find(guildId);
  if (it == teams_.end()) return std::nullopt;
  return it->second;
}

std::string FakeTeamWorld::TeamOf(const std::string& token) const {
  auto it = accounts_.find(token);
  return it == accounts_.end() ? std::string() : it->second.guildId;
}

bool FakeTeamWorld::IsMember(const std::string& guildId, const std::string& memberId) const {
  auto it = teams_.find(guildId);
  if (it == teams_.end()) return false;
  for (const Json& m : it->second["members"]) {
    if (Text(m, "memberId") == memberId) return true;
  }
  return false;
}

// The leader and co-leader come from the team's own id members, not from the "members" list, which
// only tells "member" from "none".
std::string FakeTeamWorld::RoleOf(const std::string& guildId, const std::string& memberId) const {
  auto it = teams_.find(guildId);
  if (it == teams_.end()) return "none";
  if (Text(it->second, "leaderMemberId") == memberId) return "leader";
  const std::string co = Text(it->second, "coLeaderMemberId");
  // An empty coLeaderMemberId means there is no co-leader, so it must not match an empty memberId.
  if (!co.empty() && co == memberId) return "coleader";
  return IsMember(guildId, memberId) ? "member" : "none";
}

// The team must have been added before. A second call with the same memberId keeps the first
// entry, so its join time and place in the list stand.
void FakeTeamWorld::AddMember(const std::string& guildId, const Json& member) {
  Json& team = teams_[guildId];
  if (!IsMember(guildId, Text(member, "memberId"))) team["members"].push_back(member);
}

// Changes only the team's side; the caller must clear or replace the account's guildId. With
// leader A, co-leader B and member C, removing A makes B leader with no co-leader, and removing B
// then makes C leader.
void FakeTeamWorld::RemoveMember(const std::string& guildId, const std::string& memberId) {
  auto it = teams_.find(guildId);
  if (it == teams_.end()) return;
  Json& team = it->second;
  Json kept = Json::array();
  for (const Json& m : team["members"]) {
    if (Text(m, "memberId") != memberId) kept.push_back(m);
  }
  team["members"] = kept;
  // Done before the successor is chosen, so that the one who leaves cannot be picked again through
  // this id.
  if (Text(team, "coLeaderMemberId") == memberId) team["coLeaderMemberId"] = "";
  if (Text(team, "leaderMemberId") == memberId) {
    // The co-leader, else the longest member, leads next; an empty team is gone.
    std::string next = Text(team, "coLeaderMemberId");
    // AddMember appends, so the first entry left is the one who joined earliest.
    if (next.empty() && !kept.empty()) next = Text(kept[0], "memberId");
    team["leaderMemberId"] = next;
    team["coLeaderMemberId"] = "";
    // Must stay the last step, because team refers into the entry that is erased here.
    if (kept.empty()) teams_.erase(it);
  }
}

// Takes the player out of the former team first, which may pass on its leadership or erase it. For
// the team the player is already in, an existing member entry stays as it is.
void FakeTeamWorld::PutPlayerInTeam(const std::string& token, const std::string& guildId) {
  Account& account = accounts_[token];
  if (!account.guildId.empty() && account.guildId != guildId) RemoveMember(account.guildId, kPlayerId);
  account.guildId = guildId;
  AddMember(guildId, Json{{"memberId", kPlayerId}, {"nickname", "Player"}, {"joinTimestamp", Now()}});
}

// From here on checkAppliedGuildsResults answers 72 with this team's id, which is how the accepted
// application shows to the client.
void FakeTeamWorld::AcceptPlayerApplication(const std::string& token, const std::string& guildId) {
  Account& account = accounts_[token];
  account.applied.erase(std::remove(account.applied.begin(), account.applied.end(), guildId), account.applied.end());
  PutPlayerInTeam(token, guildId);
}

void FakeTeamWorld::RejectPlayerApplication(const std::string& token, const std::string& guildId) {
  Account& account = accounts_[token];
  account.applied.erase(std::remove(account.applied.begin(), account.applied.end(), guildId), account.applied.end());
  // Makes a later applyGuild to this team answer 77. It does not stop joinGuild, which does not
  // look at this set.
  account.rejectedBy.insert(guildId);
}

void FakeTeamWorld::AddWaitingHelp(const std::string& token, Json help) {
  accounts_[token].waitingHelps.push_back(std::move(help));
}

// Uses find rather than [], as the other read-only lookups do, so that asking about an unknown
// account does not create it.
Json FakeTeamWorld::WaitingHelps(const std::string& token) const {
  auto it = accounts_.find(token);
  return it == accounts_.end() ? Json::array() : it->second.waitingHelps;
}

std::int32_t FakeTeamWorld::ChestStars(const std::string& guildId) const {
  auto it = chestStars_.find(guildId);
  return it == chestStars_.end() ? 0 : it->second;
}

std::int32_t FakeTeamWorld::TournamentStars(const std::string& guildId) const {
  auto it = tournamentStars_.find(guildId);
  return it == tournamentStars_.end() ? 0 : it->second;
}

// The count is reset only by the next send request, so it still shows the old number after the
// window has ended.
std::int32_t FakeTeamWorld::SendHelpCount(const std::string& token) const {
  auto it = accounts_.find(token);
  return it == accounts_.end() ? 0 : it->second.sendCount;
}

// The id must exist, since at() throws otherwise. The score is summed into a copy on each call and
// never stored; members at levels 10 and 25 and one without a level give 35.
Json FakeTeamWorld::Info(const std::string& guildId) const {
  Json guild = teams_.at(guildId);
  std::int64_t score = 0;
  for (const Json& m : guild["members"]) score += Int(m, "currentLevel");
  guild["totalGuildScore"] = score;
  return Json{{"guildId", guildId}, {"guild", guild}};
}

// The country code must match exactly, including case. With an empty exclude, teams with ordinary
// ids are all considered.
Json FakeTeamWorld::Suggestions(const std::string& countryCode, const std::string& exclude) const {
  Json list = Json::array();
  for (const auto& [id, team] : teams_) {
    if (id == exclude || Text(team, "countryCode") != countryCode) continue;
    if (team["members"].size() >= static_cast<std::size_t>(kMaxMembers)) continue;
    list.push_back(Info(id));
  }
  return list;
}

bool FakeTeamWorld::ChestCompleted(const std::string& guildId) const {
  // Reaching the goal exactly is enough, and stars beyond it are kept in the total.
  return ChestStars(guildId) >= event_.chestRequiredStars;
}

Json FakeTeamWorld::ChestAnswer(const std::string& guildId) const {
  const Json& team = teams_.at(guildId);
  Json members = Json::array();
  for (const Json& m : team["members"]) {
    // Stars are counted per team and not per member, so each member shows 0 here whatever the
    // total is.
    members.push_back(
        Json{{"memberId", Text(m, "memberId")}, {"nickname", Text(m, "nickname")}, {"collectedStarCount", 0}});
  }
  Json earned = Json::array();
  // Once the chest is complete the whole current list has earned it, including members who joined
  // after the goal was reached.
  if (ChestCompleted(guildId)) {
    for (const Json& m : team["members"]) earned.push_back(Text(m, "memberId"));
  }
  // The chest id joins team and end time: team t1 with end 1000 gives "chest-t1-1000". A new end
  // time therefore makes a new chest that an account can claim again.
  Json chest{{"guildName", Text(team, "guildName")},
             {"leaderMemberId", Text(team, "leaderMemberId")},
             {"badgeId", Int(team, "badgeId")},
             {"starChestData",
              {{"guildStarChestId", "chest-" + guildId + "-" + std::to_string(event_.chestEnd)},
               {"endTimestamp", event_.chestEnd},
               {"requiredStarCount", event_.chestRequiredStars},
               {"totalCollectedStarCount", ChestStars(guildId)},
               {"isCompleted", ChestCompleted(guildId)},
               {"earnedRewardChestMembers", earned}}},
             {"members", members}};
  return Json{{"guildId", guildId}, {"guildStarChestEndTimestamp", event_.chestEnd}, {"guildStarChest", chest}};
}

// Callers make sure the player is in this team, hence the fixed "isJoinedToTournament". The
// ranking holds this team alone, so its rank is 1 with any number of stars.
Json FakeTeamWorld::TournamentAnswer(const std::string& guildId) const {
  const Json& team = teams_.at(guildId);
  Json rewards = Json::array();
  for (std::int32_t gold : event_.tournamentRewardGold) rewards.push_back(Json{{"goldRewardAmount", gold}});
  Json ranking = Json::array();
  ranking.push_back(Json{{"teamId", guildId},
                         {"teamName", Text(team, "guildName")},
                         {"teamRank", 1},
                         {"badgeId", Int(team, "badgeId")},
                         {"starAmount", TournamentStars(guildId)}});
  return Json{{"guildId", guildId},
              {"guildTournamentEndTimestamp", event_.tournamentEnd},
              {"isJoinedToTournament", true},
              {"isTournamentFinished", event_.tournamentFinished},
              {"guildTournament", {{"guildName", Text(team, "guildName")}, {"members", Json::array()}}},
              {"guildTournamentData",
               {{"tournamentBaseId", event_.tournamentBaseId},
                {"tournamentGroupId", event_.tournamentGroupId},
                {"endTimestamp", event_.tournamentEnd}}},
              {"guildTournamentRewards", rewards},
              {"guildTournamentRanking", ranking}};
}

bool FakeTeamWorld::Handle(const std::string& path, const std::string& token, const Json& body, Json& profile,
                           Json& answer) {
  const bool teamPath = path.rfind("/guild/", 0) == 0 || path == "/app/updateEventsProgress" ||
                        path == "/app/getWaitingHelps" || path == "/app/clearWaitingHelps" ||
                        path == "/app/claimWaitingGoldHelp";
  // Returns before anything is touched, so the caller's answer survives and no account is created
  // for a path that belongs elsewhere.
  if (!teamPath) return false;
  Account& account = accounts_[token];
  // A copy of the team id as it was when the request came in; the branches below may change
  // account.guildId.
  const std::string mine = account.guildId;
  // An account can still name a team that has since been erased, and that counts as having no
  // team.
  const bool inTeam = !mine.empty() && teams_.count(mine) > 0;
  const std::string guildId = Text(body, "guildId");
  const bool exists = teams_.count(guildId) > 0;
  // Branches that succeed without data to send, such as updateGuild or a promotion, leave this
  // empty object as the answer.
  answer = Json::object();

  if (path == "/guild/getSuggestedGuilds") {
    answer = Json{{"guilds", Suggestions(Text(body, "countryCode"), mine)}};
  } else if (path == "/guild/searchAppropriateGuilds") {
    const std::string pattern = Lower(Text(body, "searchGuildPattern"));
    Json list = Json::array();
    for (const auto& [id, team] : teams_) {
      // An empty pattern finds nothing rather than each team. Otherwise it may stand anywhere in
      // the name, in either case: "star" finds "AllStars".
      if (!pattern.empty() && Lower(Text(team, "guildName")).find(pattern) != std::string::npos)
        list.push_back(Info(id));
    }
    answer = Json{{"guilds", list}};
  } else if (path == "/guild/getGuild") {
    answer = exists ? Info(guildId) : Code(60);
  } else if (path == "/guild/createGuild") {
    if (inTeam) RemoveMember(mine, kPlayerId);
    const std::string id = "team-new-" + std::to_string(nextTeam_++);
    AddTeam(id, Json{{"guildName", Text(body, "guildName")},
                     {"guildDescription", Text(body, "guildDescription")},
                     {"countryCode", Text(body, "countryCode")},
                     {"leaderMemberId", kPlayerId},
                     {"coLeaderMemberId", ""},
                     {"minLevelRequirement", Int(body, "minLevelRequirement")},
                     {"badgeId", Int(body, "badgeId")},
                     {"status", Int(body, "status")}});
    // The player has already left the old team above; with the id cleared, PutPlayerInTeam does
    // not remove them from it a second time.
    account.guildId.clear();
    PutPlayerInTeam(token, id);
    answer = Info(id);
  } else if (path == "/guild/joinGuild") {
    // The order of the checks decides the code: a player kicked from a team that is also full gets
    // 76, not 74.
    if (!exists) {
      answer = Code(60);
    } else if (mine == guildId) {
      answer = Code(72);
    } else if (account.kickedFrom.count(guildId)) {
      answer = Code(76);
    } else if (teams_[guildId]["members"].size() >= static_cast<std::size_t>(kMaxMembers)) {
      answer = Code(74);
    } else if (Int(teams_[guildId], "status") != 1) {
      answer = Code(75);  // a closed team takes applications only
    } else {
      // The player need not leave first, because PutPlayerInTeam takes them out of the former
      // team.
      PutPlayerInTeam(token, guildId);
      account.applied.clear();
      answer = Info(guildId);
    }
  } else if (path == "/guild/leaveGuild") {
    if (!inTeam || mine != guildId) {
      answer = Code(73);
    } else {
      RemoveMember(mine, kPlayerId);
      account.guildId.clear();
      // Nothing is excluded, so the team just left can be suggested again if it still has members
      // and its country matches.
      answer = Json{{"guilds", Suggestions(Text(body, "countryCode"), {})}};
    }
  } else if (path == "/guild/updateGuild") {
    if (!exists) {
      answer = Code(60);
    } else if (mine != guildId) {
      // Past this check the player is the leader or the co-leader; both may edit the team.
      answer = Code(73);
    } else if (RoleOf(guildId, kPlayerId) == "member") {
      answer = Code(kUnauthorized);
    } else {
      Json& team = teams_[guildId];
      // All three values are overwritten, so the request must carry each of them: a missing
      // description becomes empty and a missing number 0.
      team["guildDescription"] = Text(body, "guildDescription");
      team["minLevelRequirement"] = Int(body, "minLevelRequirement");
      team["status"] = Int(body, "status");
    }
  } else if (path == "/guild/promoteGuildMember" || path == "/guild/demoteGuildMember" ||
             path == "/guild/kickGuildMember") {
    // The three actions share the checks below and differ only in the request member that names
    // the target.
    const char* member = path == "/guild/promoteGuildMember"  ? "promoteUserId"
                         : path == "/guild/demoteGuildMember" ? "demoteUserId"
                                                              : "kickUserId";
    const std::string target = Text(body, member);
    // Safe to ask before exists is checked, because RoleOf answers "none" for an unknown team.
    const std::string actorRole = RoleOf(guildId, kPlayerId);
    const std::string targetRole = RoleOf(guildId, target);
    if (!exists) {
      answer = Code(60);
    } else if (mine != guildId || targetRole == "none") {
      // From here on the target is known to be in the player's own team.
      answer = Code(73);
    } else if (target == kPlayerId || targetRole == "leader") {
      // Nobody can act on themselves or on the leader, so the branches below deal only with a
      // co-leader or a plain member.
      answer = Code(kUnauthorized);
    } else if (path == "/guild/kickGuildMember") {
      // The leader may kick either kind of target, the co-leader only plain members.
      if (actorRole == "leader" || (actorRole == "coleader" && targetRole == "member")) {
        RemoveMember(guildId, target);
      } else {
        answer = Code(kUnauthorized);
      }
    } else if (actorRole != "leader") {
      answer = Code(kUnauthorized);
    } else if (path == "/guild/promoteGuildMember") {
      if (targetRole == "member") {
        // There is a single co-leader place, so a promotion turns the present co-leader back into
        // a plain member.
        teams_[guildId]["coLeaderMemberId"] = target;
      } else {
        answer = Code(kUnauthorized);
      }
    } else if (targetRole == "coleader") {
      teams_[guildId]["coLeaderMemberId"] = "";
    } else {
      answer = Code(kUnauthorized);
    }
  } else if (path == "/guild/checkAppliedGuildsResults") {
    if (inTeam) {
      answer = Json{{"serverReturnCode", 72}, {"guildId", mine}};
    } else {
      Json pending = Json::array();
      for (const std::string& id : account.applied) {
        // Rejected applications and those to erased teams are only filtered from the answer;
        // account.applied keeps them.
        if (teams_.count(id) && !account.rejectedBy.count(id)) pending.push_back(id);
      }
      answer = Json{{"appliedGuilds", pending}};
    }
  } else if (path == "/guild/applyGuild") {
    if (!exists) {
      answer = Code(60);
    } else if (mine == guildId) {
      answer = Code(72);
    } else if (account.rejectedBy.count(guildId)) {
      answer = Code(77);
    } else if (std::find(account.applied.begin(), account.applied.end(), guildId) != account.applied.end()) {
      answer = Json{{"serverReturnCode", 75}, {"guildId", guildId}};
    } else {
      account.applied.push_back(guildId);
      // The application is stored on both sides: the account's list serves
      // checkAppliedGuildsResults, the team's list serves accept and reject.
      teams_[guildId]["appliedUsers"].push_back(
          Json{{"userId", kPlayerId}, {"nickname", Text(profile, "nickname")}, {"applyTimestamp", Now()}});
      answer = Json{{"guildId", guildId}};
    }
  } else if (path == "/guild/acceptApplyGuild" || path == "/guild/rejectApplyGuild") {
    // Here the player decides on someone else's application to their own team, as its leader or
    // co-leader.
    const std::string applicant = Text(body, "applyUserId");
    if (!exists) {
      answer = Code(60);
    } else if (mine != guildId) {
      answer = Code(73);
    } else if (RoleOf(guildId, kPlayerId) == "member") {
      answer = Code(kUnauthorized);
    } else {
      Json& team = teams_[guildId];
      Json kept = Json::array();
      Json found;
      for (const Json& a : team["appliedUsers"]) {
        // Only the first entry of the applicant is taken; found staying null marks that there was
        // none.
        if (Text(a, "userId") == applicant && found.is_null()) {
          found = a;
        } else {
          kept.push_back(a);
        }
      }
      if (found.is_null()) {
        // With no application left, 78 tells that the applicant is already a member and 77 that
        // they are not.
        answer = Code(IsMember(guildId, applicant) ? 78 : 77);
      } else if (path == "/guild/acceptApplyGuild" && team["members"].size() >= static_cast<std::size_t>(kMaxMembers)) {
        // The stored list has not been changed yet, so the application to a full team stays open
        // and can be accepted later.
        answer = Code(74);
      } else {
        team["appliedUsers"] = kept;
        if (path == "/guild/acceptApplyGuild") {
          // The new entry has no "currentLevel", so it adds 0 to the score that Info sums.
          AddMember(guildId, Json{{"memberId", applicant}, {"nickname", Text(found, "nickname")}});
        }
        answer = Json{{"guildId", guildId}};
      }
    }
  } else if (path == "/guild/requestGuildHelp") {
    const std::int64_t next = account.lastHelpRequest + kHelpIntervalSeconds;
    if (!inTeam) {
      // A lastHelpRequest of 0 means none was made yet. After one at 1000 the next is allowed from
      // 15400 on; asking at 5000 answers 7 with 10400 seconds remaining.
      answer = Code(73);
    } else if (account.lastHelpRequest > 0 && Now() < next) {
      answer = Json{{"serverReturnCode", 7},
                    {"guildHelpNextRequestTimestamp", next},
                    {"guildHelpRemainingRequestTimestamp", next - Now()}};
    } else {
      account.lastHelpRequest = Now();
      answer = Json{{"guildHelpNextRequestTimestamp", Now() + kHelpIntervalSeconds},
                    {"guildHelpRemainingRequestTimestamp", kHelpIntervalSeconds}};
    }
  } else if (path == "/guild/sendGuildHelp") {
    // The window is renewed before the limit is tested, so an account at the limit can send again
    // as soon as it ends. One opened at 1000 ends at 87400.
    if (Now() >= account.sendWindowEnd) {
      account.sendCount = 0;
      account.sendWindowEnd = Now() + kSendWindowSeconds;
    }
    const std::string requestUserId = Text(body, "requestUserId");
    if (!inTeam) {
      answer = Code(73);
    } else if (account.sendCount >= kSendHelpLimit) {
      // Fifteen sends pass in a window; the sixteenth lands here and leaves the count at 15.
      answer = Json{{"serverReturnCode", 8},
                    {"guildSendHelpNextResetTimestamp", account.sendWindowEnd},
                    {"guildSendHelpRemainingResetTimestamp", account.sendWindowEnd - Now()},
                    {"guildSendHelpCount", account.sendCount},
                    {"requestUserId", requestUserId}};
    } else {
      ++account.sendCount;
      // The help exists only in this answer; no account's waitingHelps changes. Its id comes from
      // a running counter, and a negative remaining count is sent as 0.
      answer = Json{{"guildSendHelpNextResetTimestamp", account.sendWindowEnd},
                    {"guildSendHelpRemainingResetTimestamp", account.sendWindowEnd - Now()},
                    {"guildSendHelpCount", account.sendCount},
                    {"requestUserId", requestUserId},
                    {"waitingHelp",
                     {{"helpEarnType", 30},
                      {"helpId", "help-" + std::to_string(nextHelp_++)},
                      {"senderId", kPlayerId},
                      {"senderName", Text(profile, "nickname")},
                      {"helpCount", 1},
                      {"remainingHelpCount", std::max<std::int64_t>(0, Int(body, "remainingHelpCount"))}}}};
    }
  } else if (path == "/app/getWaitingHelps") {
    // Reading does not use the helps up; they stay until clearWaitingHelps names them.
    answer = Json{{"waitingHelps", account.waitingHelps}};
  } else if (path == "/app/clearWaitingHelps") {
    Json kept = Json::array();
    // A request without a proper id list clears nothing.
    const Json ids =
        body.contains("clearHelpIds") && body["clearHelpIds"].is_array() ? body["clearHelpIds"] : Json::array();
    for (const Json& help : account.waitingHelps) {
      if (std::find(ids.begin(), ids.end(), Json(Text(help, "helpId"))) == ids.end()) kept.push_back(help);
    }
    account.waitingHelps = kept;
  } else if (path == "/app/claimWaitingGoldHelp") {
    // Changes the caller's profile directly; the answer stays empty.
    profile["waitingGoldHelp"] = 0;
  } else if (path == "/guild/getGuildStarChest" || path == "/guild/updateGuildStarChestProgress") {
    if (!inTeam) {
      answer = Json{{"serverReturnCode", 73}, {"guildStarChestEndTimestamp", event_.chestEnd}};
    } else {
      // Read before the stars are added, so the request that reaches the goal still counts. With a
      // goal of 100 and 95 stars, a delta of 10 gives 105 and no code; the next request adds
      // nothing and answers 192.
      const bool completed = ChestCompleted(mine);
      if (!completed) chestStars_[mine] += static_cast<std::int32_t>(Int(body, "guildChestStarAmountDelta"));
      if (path == "/guild/getGuildStarChest") answer = ChestAnswer(mine);
      // Set after ChestAnswer, which replaces the whole answer and would drop the code.
      if (completed) answer["serverReturnCode"] = 192;
    }
  } else if (path == "/guild/claimGuildStarChestReward") {
    if (!inTeam) {
      answer = Code(73);
    } else {
      // Taken from ChestAnswer so that the claim compares exactly the id that clients are sent.
      const std::string id = ChestAnswer(mine)["guildStarChest"]["starChestData"]["guildStarChestId"];
      if (account.claimedChestId == id) {
        answer = Json{{"serverReturnCode", 196}, {"lastClaimedGuildStarChestId", id}};
      } else if (!ChestCompleted(mine)) {
        answer = Code(195);
      } else {
        // Kept per account, so each account in the team claims the same chest once.
        account.claimedChestId = id;
        answer = Json{{"lastClaimedGuildStarChestId", id}, {"guildStarChestReward", event_.chestReward}};
      }
    }
  } else if (path == "/guild/getGuildTournament" || path == "/guild/updateGuildTournamentProgress") {
    if (!inTeam) {
      answer = Json{{"serverReturnCode", 73}, {"guildTournamentEndTimestamp", event_.tournamentEnd}};
    } else {
      // A finished tournament keeps its totals frozen, and get still sends the final ranking along
      // with 213.
      if (!event_.tournamentFinished) {
        tournamentStars_[mine] += static_cast<std::int32_t>(Int(body, "guildTournamentStarAmountDelta"));
      }
      if (path == "/guild/getGuildTournament") answer = TournamentAnswer(mine);
      if (event_.tournamentFinished) answer["serverReturnCode"] = 213;
    }
  } else if (path == "/guild/claimGuildTournamentReward") {
    if (!inTeam) {
      // The claim is remembered by tournamentBaseId, so a new base id lets the account claim
      // again. A repeated claim answers 218 before the finished state is looked at.
      answer = Code(73);
    } else if (account.claimedTournamentId == event_.tournamentBaseId) {
      answer = Code(218);
    } else if (!event_.tournamentFinished) {
      answer = Code(217);
    } else {
      account.claimedTournamentId = event_.tournamentBaseId;
      answer = Json{{"lastClaimedGuildTournamentId", event_.tournamentBaseId}};
    }
  } else if (path == "/guild/getActiveGuildEvent") {
    answer = Json{{"activeGuildEventType", event_.type},
                  {"guildStarChestEndTimestamp", event_.chestEnd},
                  {"guildTournamentEndTimestamp", event_.tournamentEnd}};
    if (!inTeam) {
      // Without a team, 73 is sent only while some event is active; event type 0 answers 0.
      answer["serverReturnCode"] = event_.type == 0 ? 0 : 73;
    } else if (event_.type == 1) {
      // Asking for the active event also reports progress: the delta is added before the answer is
      // built, under the same rule as on the chest path, and likewise for the tournament below.
      const bool completed = ChestCompleted(mine);
      if (!completed) chestStars_[mine] += static_cast<std::int32_t>(Int(body, "guildChestStarAmountDelta"));
      answer["guildStarChestResponse"] = ChestAnswer(mine);
      if (completed) answer["serverReturnCode"] = 192;
    } else if (event_.type == 2) {
      if (!event_.tournamentFinished) {
        tournamentStars_[mine] += static_cast<std::int32_t>(Int(body, "guildTournamentStarAmountDelta"));
      }
      answer["guildTournamentResponse"] = TournamentAnswer(mine);
      if (event_.tournamentFinished) answer["serverReturnCode"] = 213;
    }
  } else if (path == "/app/updateEventsProgress") {
    // The player's own stars go into the profile whether or not they are in a team.
    profile["tournamentStarAmount"] = Int(profile, "tournamentStarAmount") + Int(body, "starAmountDelta");
    // Each of the two team events gets its own code, and 73 stands when the player has no team or
    // that event is not the active one.
    int chestCode = 73;
    int tournamentCode = 73;
    if (inTeam && event_.type == 1) {
      // The code is fixed before the delta is added, so the request that completes the chest still
      // reports 0.
      chestCode = ChestCompleted(mine) ? 192 : 0;
      if (chestCode == 0) chestStars_[mine] += static_cast<std::int32_t>(Int(body, "guildChestStarAmountDelta"));
    }
    if (inTeam && event_.type == 2) {
      tournamentCode = event_.tournamentFinished ? 213 : 0;
      if (tournamentCode == 0) {
        tournamentStars_[mine] += static_cast<std::int32_t>(Int(body, "guildTournamentStarAmountDelta"));
      }
    }
    answer = Json{{"updateTournamentProgressReturnCode", 0},
                  {"updateGuildStarChestProgressReturnCode", chestCode},
                  {"updateGuildTournamentProgressReturnCode", tournamentCode}};
  } else {
    return false;
  }
  return true;
}

}  // namespace testing_support
