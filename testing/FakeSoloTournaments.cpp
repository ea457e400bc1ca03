/*
 * Runs one solo tournament group for the accounts placed in it. Get-data places an account, adds
 * its stars and answers a ranking built afresh from the rivals and the account's own total; update
 * only adds stars; a claim removes the placement and counts it. An account sees the rivals and
 * itself, not other accounts. Ended depends on the clock given to SetNow, and without one the
 * tournament never ends.
 */
#include "testing/FakeSoloTournaments.h"

#include <algorithm>

namespace testing_support {

using engine::Json;

namespace {
constexpr int kNoTournamentToClaim = 85;

// A delta that is missing or not an integer counts as 0.
std::int32_t DeltaOf(const Json& body) {
  const auto it = body.find("starAmountDelta");
  return it != body.end() && it->is_number_integer() ? it->get<std::int32_t>() : 0;
}
}  // namespace

std::int32_t FakeSoloTournaments::StarsOf(const std::string& token) const {
  const auto it = placed_.find(token);
  return it != placed_.end() ? it->second : 0;
}

int FakeSoloTournaments::Claims(const std::string& token) const {
  const auto it = claims_.find(token);
  return it != claims_.end() ? it->second : 0;
}

Json FakeSoloTournaments::Ranking(const std::string& token) const {
  struct Row {
    std::string userId, nickname, countryCode;
    std::int32_t stars;
  };
  std::vector<Row> rows;
  for (const FakeTournamentRival& r : tournament_.rivals)
    rows.push_back({r.userId, r.nickname, r.countryCode, r.starAmount});
  rows.push_back({kPlayerId, "Me", "tr", StarsOf(token)});
  // The player is added last and the sort is stable, so a rival with equal stars ranks above:
  // rivals at 9 and 5 with the player at 5 give the player rank 3.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.stars > b.stars; });
  Json list = Json::array();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    list.push_back(Json{{"userId", rows[i].userId},
                        {"nickname", rows[i].nickname},
                        {"countryCode", rows[i].countryCode},
                        {"rank", static_cast<int>(i + 1)},
                        {"starAmount", rows[i].stars}});
  }
  return list;
}

bool FakeSoloTournaments::Handle(const std::string& path, const std::string& token, const Json& body, Json& answer) {
  const Json data{{"tournamentBaseId", tournament_.tournamentBaseId},
                  {"tournamentGroupId", tournament_.tournamentGroupId},
                  {"endTimestamp", tournament_.endTimestamp}};
  if (path == "/app/getTournamentData") {
    // Placement comes before the delta is added, so the placing request's own stars count. A
    // closed or ended tournament takes no new accounts, but those already placed go on below.
    if (!IsPlaced(token) && open_ && !Ended()) placed_[token] = 0;
    if (!IsPlaced(token)) {
      answer = Json{{"isJoinedToTournament", false},
                    {"isTournamentFinished", false},
                    {"tournamentData", Json{{"tournamentBaseId", ""}, {"tournamentGroupId", ""}, {"endTimestamp", 0}}},
                    {"tournamentRewards", Json::array()},
                    {"tournament", Json::array()}};
      return true;
    }
    // A negative delta is taken as 0, so a request cannot lower the total.
    placed_[token] += std::max(0, DeltaOf(body));
    // An ended tournament's player is no longer in a running one: the final ranking comes as
    // "not joined, finished" until the claim takes them out.
    answer = Json{{"isJoinedToTournament", !Ended()},
                  {"isTournamentFinished", Ended()},
                  {"tournamentData", data},
                  {"tournamentRewards", tournament_.rewards},
                  {"tournament", Ranking(token)}};
    return true;
  }
  if (path == "/app/updateTournamentProgress") {
    if (IsPlaced(token)) placed_[token] += std::max(0, DeltaOf(body));
    return true;
  }
  if (path == "/app/claimTournamentReward") {
    // Without a tournament of a test, a claim is answered as any other path (0).
    if (!open_ && !IsPlaced(token)) return false;
    // An account placed before Close can still claim once the tournament has ended.
    if (!IsPlaced(token) || !Ended()) {
      answer["serverReturnCode"] = kNoTournamentToClaim;
      return true;
    }
    // Without the placement a second claim answers 85 while the tournament is open, and get-data
    // cannot place the account again because the tournament has ended.
    placed_.erase(token);
    ++claims_[token];
    return true;
  }
  return false;
}

}  // namespace testing_support
