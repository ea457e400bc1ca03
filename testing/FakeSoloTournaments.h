#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace testing_support {

// One rival of the fake backend's solo tournament group.
struct FakeTournamentRival {
  std::string userId;
  std::string nickname;
  std::string countryCode = "tr";
  std::int32_t starAmount = 0;
};

// The solo tournament the fake backend places players in, as a test sets it: its ids, its end on
// the backend's clock, the reward list (entry i for rank i + 1) and the rest of the group.
struct FakeSoloTournament {
  std::string tournamentBaseId = "solo-1";
  std::string tournamentGroupId = "group-1";
  std::int32_t endTimestamp = 0;
  std::vector<engine::Json> rewards;  // TournamentRewardDTO bodies
  std::vector<FakeTournamentRival> rivals;
};

// The fake backend's solo tournaments: the open tournament, which account (session token) is placed
// in it with how many stars, and the claims. Get-data places an account that is not placed while
// the tournament runs, adds the request's star delta and answers the ranking (by stars, the player
// as the empty user id), as joined while it runs and as not joined and finished once it has ended;
// update adds stars; claim of an ended tournament takes the account out
// (code 0), anything else answers 85 (no tournament to claim) once a test has opened a tournament;
// before that a claim is answered 0 as every other path. Not thread-safe: FakeBackend calls
// it under its lock.
class FakeSoloTournaments {
 public:
  static constexpr const char* kPlayerId = "";

  // True (with `answer` filled) when `path` is a solo tournament path.
  bool Handle(const std::string& path, const std::string& token, const engine::Json& body, engine::Json& answer);

  void Open(FakeSoloTournament tournament) { tournament_ = std::move(tournament), open_ = true; }
  void Close() { open_ = false; }
  FakeSoloTournament& Current() { return tournament_; }
  bool IsPlaced(const std::string& token) const { return placed_.count(token) > 0; }
  std::int32_t StarsOf(const std::string& token) const;
  int Claims(const std::string& token) const;
  void SetNow(std::int64_t (*now)()) { now_ = now; }

 private:
  engine::Json Ranking(const std::string& token) const;
  bool Ended() const { return now_ != nullptr && tournament_.endTimestamp <= now_(); }

  FakeSoloTournament tournament_;
  bool open_ = false;
  std::map<std::string, std::int32_t> placed_;  // token -> stars
  std::map<std::string, int> claims_;
  std::int64_t (*now_)() = nullptr;
};

}  // namespace testing_support
