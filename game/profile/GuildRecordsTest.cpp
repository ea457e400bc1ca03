// The team records against the backend's wire format: every member by name and type, nesting,
// members left out (defaults) and unknown ones (ignored), the fresh answer and an answer that
// failed its hash test.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/net/HttpClient.h"
#include "game/core/HashStringHelper.h"
#include "game/profile/FeatureBackendRecords.h"
#include "game/profile/NetworkController.h"

namespace orvane {
namespace {

using engine::Json;

// One record: a full answer as the backend writes it, and checks of what was read.
struct RecordCase {
  // Passed to SCOPED_TRACE, so a failed expectation inside a shared lambda names the record it
  // belongs to.
  const char* name;
  // Holds the envelope members along with the record's own. The wrong-type pass walks the
  // top-level keys of this object, so a record member left out here is not tried with a wrong
  // type.
  Json full;
  // Reads `j` into the record and checks the members of `full`; false when it did not parse.
  std::function<bool(const Json& j, bool expectFull)> readAndCheck;
};

// Parses into a separate record and moves it to `out` only when all of it was read, so a refused
// answer leaves `out` as it was. Only JSON exceptions count as a refusal; another kind of
// exception escapes and fails the test.
template <class T>
bool Read(const Json& j, T& out) {
  try {
    // A new record each time: members absent from `j` must show the record's own defaults, not
    // values left from an earlier read.
    T record{};
    from_json(j, record);
    out = std::move(record);
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

// No value here is zero or empty, so a member that is not read shows up as a difference from its
// default.
const Json kMember = {{"memberId", "m1"},    {"facebookId", "fb"}, {"nickname", "Ann"},
                      {"countryCode", "tr"}, {"currentLevel", 40}, {"highScore", 900},
                      {"guildScore", 40},    {"weeklyHelp", 3},    {"joinTimestamp", 17}};
const Json kApplicant = {{"userId", "u9"}, {"nickname", "Bo"}, {"socketId", "s1"}, {"applyTimestamp", 5}};
// Lists all twelve members of GuildDTO. The write test compares whole objects with this constant,
// so a member added to the record must be added here too. `{kMember}` and `{kApplicant}` each make
// a list of one object.
const Json kGuild = {
    {"guildName", "Ants"},    {"guildDescription", "d"},   {"countryCode", "tr"},  {"leaderMemberId", "m1"},
    {"coLeaderMemberId", ""}, {"minLevelRequirement", 50}, {"badgeId", 7},         {"status", 1},
    {"totalGuildScore", 40},  {"totalWeeklyHelp", 3},      {"members", {kMember}}, {"appliedUsers", {kApplicant}}};
const Json kChestData = {{"guildStarChestId", "c1"},      {"endTimestamp", 1000}, {"requiredStarCount", 300},
                         {"totalCollectedStarCount", 20}, {"isCompleted", true},  {"earnedRewardChestMembers", {"m1"}}};
// Brace depth decides the JSON shape: after "members" the outermost braces make the list, the next
// pair makes one object, and the innermost ones are its name and value pairs. Dropping a level
// would turn the list into a plain object.
const Json kChest = {{"guildName", "Ants"},
                     {"guildDescription", "d"},
                     {"countryCode", "tr"},
                     {"leaderMemberId", "m1"},
                     {"coLeaderMemberId", "m2"},
                     {"badgeId", 7},
                     {"starChestData", kChestData},
                     {"members",
                      {{{"memberId", "m1"},
                        {"facebookId", ""},
                        {"nickname", "Ann"},
                        {"countryCode", "tr"},
                        {"collectedStarCount", 20}}}}};
const Json kTournamentData = {{"tournamentBaseId", "t1"}, {"tournamentGroupId", "g1"}, {"endTimestamp", 2000}};
const Json kTournament = {{"guildName", "Ants"},
                          {"guildDescription", "d"},
                          {"countryCode", "tr"},
                          {"leaderMemberId", "m1"},
                          {"coLeaderMemberId", ""},
                          {"badgeId", 7},
                          {"members",
                           {{{"memberId", "m1"},
                             {"facebookId", ""},
                             {"nickname", "Ann"},
                             {"countryCode", "tr"},
                             {"collectedTournamentStarCount", 9}}}}};
const Json kTeam = {{"teamId", "g"}, {"teamName", "Ants"}, {"teamDescription", "d"}, {"countryCode", "tr"},
                    {"teamRank", 2}, {"badgeId", 7},       {"starAmount", 99}};
// Used both as an answer of its own and nested inside the active event answer. The two rewards
// differ, 500 then 300, so the order of the list can be checked.
const Json kGetTournament = {{"guildId", "g"},
                             {"guildTournamentEndTimestamp", 2000},
                             {"isJoinedToTournament", true},
                             {"isTournamentFinished", false},
                             {"guildTournament", kTournament},
                             {"guildTournamentData", kTournamentData},
                             {"guildTournamentRewards", {{{"goldRewardAmount", 500}}, {{"goldRewardAmount", 300}}}},
                             {"guildTournamentRanking", {kTeam}}};
const Json kGetChest = {{"guildId", "g"}, {"guildStarChestEndTimestamp", 1000}, {"guildStarChest", kChest}};

// Adds the three envelope members that the answers share. `members` is taken by value, so
// constants such as kGetChest stay without an envelope and can be wrapped again elsewhere.
Json Enveloped(Json members, int code = 0) {
  members["salt"] = "1";
  members["serverReturnCode"] = code;
  members["serverTimestamp"] = 123;
  return members;
}

// Checks a team read from kGuild, or a team left at its defaults when `full` is false. Both
// answers that carry teams use it, so their expectations cannot drift apart.
void CheckGuild(const GuildDTO& g, bool full) {
  EXPECT_EQ(g.guildName, full ? "Ants" : "");
  EXPECT_EQ(g.minLevelRequirement, full ? 50 : 0);
  EXPECT_EQ(g.badgeId, full ? 7 : 0);
  EXPECT_EQ(g.status, full ? 1 : 0);
  EXPECT_EQ(g.totalWeeklyHelp, full ? 3 : 0);
  // ASSERT rather than EXPECT, because the code below indexes both lists and must not run when one
  // is empty. ASSERT returns from this function only, and it compiles here because the function
  // returns void; the lambdas in Cases() return bool and could not use it.
  ASSERT_EQ(g.members.size(), full ? 1u : 0u);
  ASSERT_EQ(g.appliedUsers.size(), full ? 1u : 0u);
  // With defaults both lists are empty, so there is no element to look at.
  if (!full) return;
  const GuildMemberDTO& m = g.members[0];
  // Compares all nine members at once through the defaulted ==. The values stand in declaration
  // order, so reordering the fields of GuildMemberDTO changes what this line means.
  EXPECT_EQ(m, (GuildMemberDTO{"m1", "fb", "Ann", "tr", 40, 900, 40, 3, 17}));
  EXPECT_EQ(g.appliedUsers[0], (ApplyGuildUserDTO{"u9", "Bo", "s1", 5}));
}

// Each entry pairs a full answer with a lambda that reads it and checks it. The lambda returns
// false before any check when the record is refused, so its result speaks only of parsing, while
// wrong values are reported by the EXPECT lines. With `full` false the same lines check the
// defaults.
std::vector<RecordCase> Cases() {
  return {
      {"GuildInfoDTO", Enveloped({{"guildId", "g"}, {"guild", kGuild}}),
       [](const Json& j, bool full) {
         GuildInfoDTO r;
         if (!Read(j, r)) return false;
         EXPECT_EQ(r.guildId, full ? "g" : "");
         CheckGuild(r.guild, full);
         return true;
       }},
      {"GetGuildsResponseDTO", Enveloped({{"guilds", {Enveloped({{"guildId", "g"}, {"guild", kGuild}}, 77)}}}),
       [](const Json& j, bool full) {
         GetGuildsResponseDTO r;
         if (!Read(j, r)) return false;
         // The outer envelope is read: 0 comes from Enveloped, and -1 is the default when the code
         // is absent. An answer without a code is therefore not taken for one with code 0.
         EXPECT_EQ(r.serverReturnCode, full ? 0 : -1);
         EXPECT_EQ(r.guilds.size(), full ? 1u : 0u);
         if (full) {
           EXPECT_EQ(r.guilds[0].guildId, "g");
           CheckGuild(r.guilds[0].guild, true);
           // The element was wrapped with code 77, which is neither the outer 0 nor the default
           // -1, so reading the inner envelope or copying the outer one would both show here.
           EXPECT_EQ(r.guilds[0].serverReturnCode, -1) << "an element's envelope is not read";
           EXPECT_EQ(r.guilds[0].salt, "");
         }
         return true;
       }},
      {"CheckAppliedGuildsResponseDTO", Enveloped({{"guildId", "g"}, {"appliedGuilds", {"a", "b"}}}),
       [](const Json& j, bool full) {
         CheckAppliedGuildsResponseDTO r;
         if (!Read(j, r)) return false;
         EXPECT_EQ(r.guildId, full ? "g" : "");
         EXPECT_EQ(r.appliedGuilds, (full ? std::vector<std::string>{"a", "b"} : std::vector<std::string>{}));
         return true;
       }},
      {"ApplyGuildResponseDTO", Enveloped({{"guildId", "g"}}),
       [](const Json& j, bool full) {
         ApplyGuildResponseDTO r;
         if (!Read(j, r)) return false;
         EXPECT_EQ(r.guildId, full ? "g" : "");
         return true;
       }},
      {"RequestGuildHelpResponseDTO",
       Enveloped({{"guildHelpNextRequestTimestamp", 10}, {"guildHelpRemainingRequestTimestamp", 600}}),
       [](const Json& j, bool full) {
         RequestGuildHelpResponseDTO r;
         if (!Read(j, r)) return false;
         EXPECT_EQ(r.guildHelpNextRequestTimestamp, full ? 10 : 0);
         EXPECT_EQ(r.guildHelpRemainingRequestTimestamp, full ? 600 : 0);
         return true;
       }},
      {"SendGuildHelpResponseDTO",
       Enveloped({{"guildSendHelpNextResetTimestamp", 1},
                  {"guildSendHelpRemainingResetTimestamp", 1800},
                  {"guildSendHelpCount", 4},
                  {"requestUserId", "u"},
                  {"waitingHelp", {{"helpEarnType", 30}, {"helpId", "h"}, {"remainingHelpCount", 2}}}}),
       [](const Json& j, bool full) {
         SendGuildHelpResponseDTO r;
         if (!Read(j, r)) return false;
         EXPECT_EQ(r.guildSendHelpRemainingResetTimestamp, full ? 1800 : 0);
         EXPECT_EQ(r.guildSendHelpCount, full ? 4 : 0);
         EXPECT_EQ(r.requestUserId, full ? "u" : "");
         EXPECT_EQ(r.waitingHelp.helpId, full ? "h" : "");
         // The enum travels as a number: 30 in the answer must come out as GuildHelpRequest.
         // Without the member it stays at the value-initialised LifeEarnTypes.
         EXPECT_EQ(r.waitingHelp.helpEarnType, full ? LifeEarnTypes::GuildHelpRequest : LifeEarnTypes{});
         return true;
       }},
      {"GetGuildStarChestResponseDTO", Enveloped(kGetChest),
       [](const Json& j, bool full) {
         GetGuildStarChestResponseDTO r;
         if (!Read(j, r)) return false;
         EXPECT_EQ(r.guildStarChestEndTimestamp, full ? 1000 : 0);
         const GuildStarChestDTO& c = r.guildStarChest;
         EXPECT_EQ(c.coLeaderMemberId, full ? "m2" : "");
         EXPECT_EQ(c.starChestData.guildStarChestId, full ? "c1" : "");
         EXPECT_EQ(c.starChestData.requiredStarCount, full ? 300 : 0);
         // The full answer says true and the default is false, so the expected value is `full`
         // itself.
         EXPECT_EQ(c.starChestData.isCompleted, full);
         EXPECT_EQ(c.starChestData.earnedRewardChestMembers.size(), full ? 1u : 0u);
         EXPECT_EQ(c.members.size(), full ? 1u : 0u);
         if (full) {
           EXPECT_EQ(c.members[0].collectedStarCount, 20);
         }
         return true;
       }},
      {"ClaimGuildStarChestResponseDTO",
       Enveloped({{"lastClaimedGuildStarChestId", "c1"},
                  {"guildStarChestReward",
                   {{"lifeRewardAmount", 2},
                    {"goldRewardAmount", 50},
                    {"powerUpRewardList", {{{"powerUpType", 1}, {"powerUpAmount", 3}}}}}}}),
       [](const Json& j, bool full) {
         ClaimGuildStarChestResponseDTO r;
         if (!Read(j, r)) return false;
         EXPECT_EQ(r.lastClaimedGuildStarChestId, full ? "c1" : "");
         // The reward is optional, so an answer without one can be told from an answer whose
         // reward has zero amounts.
         EXPECT_EQ(r.guildStarChestReward.has_value(), full) << "an answer without a reward carries none";
         if (full) {
           EXPECT_EQ(r.guildStarChestReward->lifeRewardAmount, 2);
           EXPECT_EQ(r.guildStarChestReward->goldRewardAmount, 50);
           EXPECT_EQ(r.guildStarChestReward->powerUpRewardList, (std::vector<PowerUpDTO>{{PowerUpTypes::Hint, 3}}));
         }
         return true;
       }},
      {"GetGuildTournamentResponseDTO", Enveloped(kGetTournament),
       [](const Json& j, bool full) {
         GetGuildTournamentResponseDTO r;
         if (!Read(j, r)) return false;
         EXPECT_EQ(r.isJoinedToTournament, full);
         EXPECT_EQ(r.guildTournamentData, full ? GuildTournamentDataDTO("t1", "g1", 2000) : GuildTournamentDataDTO());
         EXPECT_EQ(r.guildTournament.members.size(), full ? 1u : 0u);
         if (full) {
           EXPECT_EQ(r.guildTournament.members[0].collectedTournamentStarCount, 9);
         }
         EXPECT_EQ(r.guildTournamentRewards.size(), full ? 2u : 0u);
         if (full) {
           // Looks at the second reward, 300 after 500, which shows that the list keeps the order
           // of the answer.
           EXPECT_EQ(r.guildTournamentRewards[1].goldRewardAmount, 300);
         }
         EXPECT_EQ(r.guildTournamentRanking.size(), full ? 1u : 0u);
         if (full) {
           // The last three values are rank 2, badge 7 and 99 stars. They are all different, so
           // two swapped members would fail the comparison.
           EXPECT_EQ(r.guildTournamentRanking[0], (GuildTournamentTeamDTO{"g", "Ants", "d", "tr", 2, 7, 99}));
         }
         return true;
       }},
      {"ClaimGuildTournamentResponseDTO", Enveloped({{"lastClaimedGuildTournamentId", "t1"}}),
       [](const Json& j, bool full) {
         ClaimGuildTournamentResponseDTO r;
         if (!Read(j, r)) return false;
         EXPECT_EQ(r.lastClaimedGuildTournamentId, full ? "t1" : "");
         return true;
       }},
      {"GetActiveGuildEventResponseDTO",
       Enveloped({{"activeGuildEventType", 2},
                  {"guildStarChestEndTimestamp", 11},
                  {"guildTournamentEndTimestamp", 22},
                  {"guildStarChestResponse", Enveloped(kGetChest)},
                  {"guildTournamentResponse", Enveloped(kGetTournament)}}),
       [](const Json& j, bool full) {
         GetActiveGuildEventResponseDTO r;
         if (!Read(j, r)) return false;
         EXPECT_EQ(r.activeGuildEventType, full ? GuildEventTypes::GuildTournament : GuildEventTypes::None);
         // The outer end times are 11 and 22, while the nested answers carry 1000 and 2000. The
         // nested answers use the same member names as the outer one, and the distinct numbers
         // show which level each value came from.
         EXPECT_EQ(r.guildStarChestEndTimestamp, full ? 11 : 0);
         EXPECT_EQ(r.guildTournamentEndTimestamp, full ? 22 : 0);
         EXPECT_EQ(r.guildStarChestResponse.guildStarChest.starChestData.endTimestamp, full ? 1000 : 0);
         EXPECT_EQ(r.guildTournamentResponse.guildTournamentData.endTimestamp, full ? 2000 : 0);
         return true;
       }},
      {"UpdateEventsProgressResponseDTO",
       Enveloped({{"updateTournamentProgressReturnCode", 0},
                  {"updateGuildStarChestProgressReturnCode", 73},
                  {"updateGuildTournamentProgressReturnCode", 213}}),
       [](const Json& j, bool full) {
         UpdateEventsProgressResponseDTO r;
         if (!Read(j, r)) return false;
         // Each part has its own return code with a default of -1, so a part missing from the
         // answer does not read as 0. The three codes in the full answer differ, which exposes a
         // mix-up between them.
         EXPECT_EQ(r.updateTournamentProgressReturnCode, full ? 0 : -1);
         EXPECT_EQ(r.updateGuildStarChestProgressReturnCode, full ? 73 : -1);
         EXPECT_EQ(r.updateGuildTournamentProgressReturnCode, full ? 213 : -1);
         return true;
       }},
  };
}

// Runs four passes over each record: the full answer, the same with an extra member, an empty
// object, and one broken copy for each of the record's own top-level members. Members of nested
// objects are not broken one by one here.
TEST(GuildRecordsTest, EveryRecordReadsItsMembersAndLeavesOutAbsentOnesAndIgnoresUnknownOnes) {
  for (const RecordCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.readAndCheck(c.full, true)) << "the full answer";
    Json withUnknown = c.full;
    withUnknown["somethingNew"] = Json{{"deep", 1}};
    EXPECT_TRUE(c.readAndCheck(withUnknown, true)) << "an unknown member";
    // Every own member left out: the record keeps its defaults (an empty envelope reads -1).
    EXPECT_TRUE(c.readAndCheck(Json::object(), false)) << "every member absent";
    // Each own member of the wrong type refuses the record.
    for (auto it = c.full.begin(); it != c.full.end(); ++it) {
      // These are the keys that Enveloped adds. They belong to the envelope and not to the record,
      // so this test makes no demand on their types.
      if (it.key() == "salt" || it.key() == "serverReturnCode" || it.key() == "serverTimestamp") continue;
      Json wrong = c.full;
      // A string becomes the number 5 and anything else becomes the text "five": guildId "g" turns
      // into 5, and the guild object into "five". A different kind of number would not do, since
      // the JSON library converts between number types without an error.
      wrong[it.key()] = it.value().is_string() ? Json(5) : Json("five");
      // The `true` matters only if the broken answer is accepted by mistake; a refused one returns
      // before the checks.
      EXPECT_FALSE(c.readAndCheck(wrong, true)) << it.key() << " of the wrong type";
    }
  }
}

// Reads a constant, writes the record back and compares the JSON. A name that differs between
// reading and writing, or a member that is dropped or added, makes the objects unequal.
TEST(GuildRecordsTest, RecordsWriteTheMemberNamesTheyRead) {
  GuildInfoDTO info;
  from_json(Enveloped({{"guildId", "g"}, {"guild", kGuild}}), info);
  Json written = info;
  // Compares the team alone; the envelope members that `info` also carries are left out of the
  // comparison.
  EXPECT_EQ(written["guild"], kGuild);
  GuildStarChestDTO chest;
  from_json(kChest, chest);
  EXPECT_EQ(Json(chest), kChest);
  GuildTournamentDTO tournament;
  from_json(kTournament, tournament);
  EXPECT_EQ(Json(tournament), kTournament);
}

// The answer as the backend client reads it: a fresh record without an answer, -10 with data
// when the hash fails, the fresh record for a body of the wrong shape, and no trouble with a list
// of ten thousand teams.
TEST(GuildRecordsTest, TheClientReadsFreshRecordsForMissingOrBadAnswersAndKeepsDataOfAnUnverifiedOne) {
  engine::HttpResponse none;
  const GetActiveGuildEventResponseDTO fresh =
      NetworkController::ReadSignedAnswer<GetActiveGuildEventResponseDTO>(none);
  EXPECT_EQ(fresh.serverReturnCode, -1);
  EXPECT_EQ(fresh.activeGuildEventType, GuildEventTypes::None);
  EXPECT_EQ(fresh.guildTournamentResponse.guildTournamentData, GuildTournamentDataDTO());

  engine::HttpResponse unverified;
  // Status and outcome describe a successful transfer, so the hash is what sets this answer apart.
  unverified.statusCode = 200;
  unverified.outcome = engine::HttpOutcome::Success;
  unverified.body = Enveloped({{"activeGuildEventType", 1}, {"guildStarChestEndTimestamp", 11}}).dump();
  unverified.headers.emplace_back("hash", "00");
  std::string why;
  const auto tampered = NetworkController::ReadSignedAnswer<GetActiveGuildEventResponseDTO>(unverified, &why);
  // The body itself says 0, so -10 is the client's own verdict written over the code the backend
  // sent.
  EXPECT_EQ(tampered.serverReturnCode, -10);
  EXPECT_EQ(tampered.guildStarChestEndTimestamp, 11) << "the data is there; no controller reads it on -10";

  // Four wrong shapes at different depths: text in place of the list, a number in place of a team,
  // a list in place of the whole body, and numbers in place of the members inside a team.
  for (const Json& body : {Enveloped({{"guilds", "not a list"}}), Enveloped({{"guilds", {{{"guild", 5}}}}}),
                           Json::array(), Enveloped({{"guilds", {{{"guild", {{"members", {1, 2}}}}}}}})}) {
    engine::HttpResponse bad;
    bad.statusCode = 200;
    bad.outcome = engine::HttpOutcome::Success;
    bad.body = body.dump();
    std::string reason;
    const auto read = NetworkController::ReadSignedAnswer<GetGuildsResponseDTO>(bad, &reason);
    // Three of the four bodies state code 0, yet -1 is expected: once a body is refused, not even
    // its envelope may remain in the record.
    EXPECT_EQ(read.serverReturnCode, -1) << body.dump();
    // A list read halfway before the error must not reach the caller.
    EXPECT_TRUE(read.guilds.empty());
    EXPECT_FALSE(reason.empty());
  }

  Json many = Json::array();
  // Ids run from "0" to "9999", and each team has only a badge, so the other members take their
  // defaults and the body stays small for its count.
  for (int i = 0; i < 10000; ++i) many.push_back(Json{{"guildId", std::to_string(i)}, {"guild", {{"badgeId", i}}}});
  engine::HttpResponse large;
  large.statusCode = 200;
  large.outcome = engine::HttpOutcome::Success;
  large.body = Enveloped({{"guilds", many}}).dump();
  const auto read = NetworkController::ReadSignedAnswer<GetGuildsResponseDTO>(large);
  // Two results are accepted: the complete list, or a record whose code is -1. A list cut short,
  // such as 9999 teams with code 0, fails.
  EXPECT_TRUE(read.guilds.size() == 10000u || read.serverReturnCode == -1);
}

}  // namespace
}  // namespace orvane
