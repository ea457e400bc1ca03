#pragma once
// Test support for the teams: the shipped game started against the fake backend with a session
// token, the player at a level where teams are open, and helpers that seed teams and wait for the
// backend's answers.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "game/core/ControllerManager.h"
#include "game/core/TimeController.h"
#include "game/core/VexoLogController.h"
#include "game/profile/UserController.h"
#include "game/teams/GuildController.h"
#include "game/teams/GuildStarChestController.h"
#include "game/teams/GuildTournamentController.h"
#include "testing/BackendTestSupport.h"

namespace testing_support {

// A team body for the fake backend: led by `leader`, with plain members `others`.
inline engine::Json TeamBody(const std::string& name, int status, const std::string& leader,
                             const std::vector<std::string>& others = {}, const std::string& coLeader = {}) {
  engine::Json members = engine::Json::array();
  members.push_back(engine::Json{{"memberId", leader}, {"nickname", "Lead"}, {"currentLevel", 30}});
  for (const std::string& id : others) members.push_back(engine::Json{{"memberId", id}, {"nickname", id}});
  if (!coLeader.empty()) members.push_back(engine::Json{{"memberId", coLeader}, {"nickname", "Co"}});
  return engine::Json{{"guildName", name},
                      {"guildDescription", "we play"},
                      {"countryCode", "tr"},
                      {"leaderMemberId", leader},
                      {"coLeaderMemberId", coLeader},
                      {"minLevelRequirement", 0},
                      {"badgeId", 3},
                      {"status", status},
                      {"members", members}};
}

// The fake backend's clock (the wall clock): the server time of its answers.
inline int BackendNow() {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

class TeamGame {
 public:
  explicit TeamGame(int level = 8, bool withToken = true) : w(withToken) {
    orvane::VexoLogController::IsLoggingEnabled = true;
    w.user->SetUserLevel(level);
    guild = w.registry->GuildController.Get();
    chest = w.registry->GuildStarChestController.Get();
    tournament = w.registry->GuildTournamentController.Get();
    time = w.registry->TimeController.Get();
  }
  ~TeamGame() { orvane::VexoLogController::IsLoggingEnabled = false; }

  void Seed(const std::string& id, engine::Json body) {
    w.backend.Teams([&](FakeTeamWorld& t) { t.AddTeam(id, std::move(body)); });
  }
  // Steps until `path` has had `count` requests in all and no answer of ours is on its way.
  bool WaitFor(const std::string& path, std::size_t count) {
    return w.StepUntil([&] { return w.backend.RequestCount(path) >= count; }) && Settle();
  }
  // A few frames for the answers already sent to arrive.
  bool Settle() {
    int frames = 0;
    return w.StepUntil([&] { return ++frames > 20; });
  }
  std::size_t Requests(const std::string& path) const { return w.backend.RequestCount(path); }
  engine::Json LastBody(const std::string& path) const { return w.backend.LastBody(path); }

  // Joins an open team through the controller and waits for the answer.
  orvane::ReturnCodes Join(const std::string& id) {
    std::optional<orvane::ReturnCodes> code;
    guild->JoinGuild(id, [&](orvane::ReturnCodes c, const orvane::GuildInfoDTO*) { code = c; });
    EXPECT_TRUE(w.StepUntil([&] { return code.has_value(); }));
    Settle();
    return code.value_or(orvane::ReturnCodes::InternalServerError);
  }
  orvane::ReturnCodes Leave(const std::string& id) {
    std::optional<orvane::ReturnCodes> code;
    guild->LeaveGuild(id, [&](orvane::ReturnCodes c, const std::vector<orvane::GuildInfoDTO>*) { code = c; });
    EXPECT_TRUE(w.StepUntil([&] { return code.has_value(); }));
    return code.value_or(orvane::ReturnCodes::InternalServerError);
  }
  std::string TeamId() const {
    const auto& data = w.user->GetGuildData();
    return data ? data->guildId : std::string();
  }

  ShippedGameWorld w;
  orvane::GuildController* guild = nullptr;
  orvane::GuildStarChestController* chest = nullptr;
  orvane::GuildTournamentController* tournament = nullptr;
  orvane::TimeController* time = nullptr;
};

}  // namespace testing_support
