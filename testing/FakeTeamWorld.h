#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace testing_support {

// The team event of the fake backend's world, as a test sets it: which event the backend names
// (0 none, 1 star chest, 2 tournament) and each team's chest and tournament phase.
struct FakeTeamEvent {
  int type = 0;
  std::int32_t chestEnd = 0;  // end of every team's star chest
  std::int32_t chestRequiredStars = 100;
  std::int32_t tournamentEnd = 0;
  bool tournamentFinished = false;  // the tournament is over (213); its reward may be claimed
  std::string tournamentBaseId = "tour-1";
  std::string tournamentGroupId = "group-1";
  std::vector<std::int32_t> tournamentRewardGold = {500, 300, 100};  // by rank from 1
  engine::Json chestReward =
      engine::Json{{"lifeRewardAmount", 1}, {"goldRewardAmount", 50}, {"powerUpRewardList", engine::Json::array()}};
};

// The fake backend's teams: teams by id with their members, roles, status, minimum level and
// applications; which team each account (session token) is in; help requests and helps; each
// team's star chest and tournament. An account's player is the member whose id is the empty text
// (the id the client knows as its own in this edition). Not thread-safe: FakeBackend calls it
// under its lock.
//
// Codes it answers: 60 missing team, 72 already in that team (or accepted), 73 not in a team (or
// not in that team), 74 full (50), 75 already applied, 76 kicked from that team, 77 application
// rejected, 78 application already accepted, -9 a role that may not do it; help 7 (a request
// within 240 minutes, with the remaining seconds) and 8 (15 helps sent in the window, with the
// seconds to the reset); chest 192 completed, 195 nothing to open, 196 already opened; tournament
// 213 over, 217 nothing to claim, 218 already claimed.
class FakeTeamWorld {
 public:
  static constexpr const char* kPlayerId = "";

  // True (with `answer` filled: its members and serverReturnCode) when `path` is a team path.
  bool Handle(const std::string& path, const std::string& token, const engine::Json& body, engine::Json& profile,
              engine::Json& answer);

  // Seeds a team; `guild` is a team body (guildName, members, leaderMemberId, ...).
  void AddTeam(const std::string& guildId, engine::Json guild);
  std::optional<engine::Json> Team(const std::string& guildId) const;
  // Puts the account's player into the team (as a plain member unless it is listed already).
  void PutPlayerInTeam(const std::string& token, const std::string& guildId);
  std::string TeamOf(const std::string& token) const;
  // The team accepts or rejects the account's pending application.
  void AcceptPlayerApplication(const std::string& token, const std::string& guildId);
  void RejectPlayerApplication(const std::string& token, const std::string& guildId);
  // A help another member sent to the account's player, waiting to be fetched.
  void AddWaitingHelp(const std::string& token, engine::Json help);
  engine::Json WaitingHelps(const std::string& token) const;
  void SetEvent(FakeTeamEvent event) { event_ = std::move(event); }
  const FakeTeamEvent& Event() const { return event_; }
  std::int32_t ChestStars(const std::string& guildId) const;
  std::int32_t TournamentStars(const std::string& guildId) const;
  void SetChestStars(const std::string& guildId, std::int32_t stars) { chestStars_[guildId] = stars; }
  // Helps the account has sent in the current window.
  std::int32_t SendHelpCount(const std::string& token) const;

  void SetNow(std::int64_t (*now)()) { now_ = now; }

 private:
  struct Account {
    std::string guildId;
    std::vector<std::string> applied;
    std::set<std::string> rejectedBy;
    std::set<std::string> kickedFrom;
    std::int64_t lastHelpRequest = 0;
    std::int32_t sendCount = 0;
    std::int64_t sendWindowEnd = 0;
    engine::Json waitingHelps = engine::Json::array();
    std::string claimedChestId;
    std::string claimedTournamentId;
  };

  engine::Json Info(const std::string& guildId) const;
  engine::Json Suggestions(const std::string& countryCode, const std::string& exclude) const;
  engine::Json ChestAnswer(const std::string& guildId) const;
  engine::Json TournamentAnswer(const std::string& guildId) const;
  bool ChestCompleted(const std::string& guildId) const;
  std::string RoleOf(const std::string& guildId, const std::string& memberId) const;
  bool IsMember(const std::string& guildId, const std::string& memberId) const;
  void AddMember(const std::string& guildId, const engine::Json& member);
  void RemoveMember(const std::string& guildId, const std::string& memberId);
  std::int64_t Now() const { return now_(); }

  std::map<std::string, engine::Json> teams_;
  std::map<std::string, Account> accounts_;
  std::map<std::string, std::int32_t> chestStars_;
  std::map<std::string, std::int32_t> tournamentStars_;
  FakeTeamEvent event_;
  int nextTeam_ = 1;
  int nextHelp_ = 1;
  std::int64_t (*now_)() = nullptr;
};

}  // namespace testing_support
