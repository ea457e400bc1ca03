#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace testing_support {

// The fake backend's leaderboards and referrals: player and team boards for the world and for
// each country code, each inviter's friend board (by session token), the referral gifts waiting
// in an account's profile ("referralGifts", which the upload answer hands to the client), the
// claim and the add-friend. Not thread-safe: FakeBackend calls it under its lock.
//
// Answers: the leaderboard path sends the world boards under "global" and the request's country's
// under "local", and the inviter's friends as one friend list; a claim takes the claimed friend's
// gifts out of the profile and answers the rest; add-friend records the inviter and answers 0.
class FakeRankingWorld {
 public:
  // True (with `answer` filled) when `path` is a leaderboard or referral path.
  bool Handle(const std::string& path, const std::string& token, const engine::Json& body, engine::Json& profile,
              engine::Json& answer);

  // Rows as the backend sends them (PlayerDTO / TeamLeaderboardDTO / FriendLeaderboardDTO bodies).
  void SetWorldPlayers(engine::Json rows) { worldPlayers_ = std::move(rows); }
  void SetCountryPlayers(const std::string& countryCode, engine::Json rows) {
    countryPlayers_[countryCode] = std::move(rows);
  }
  void SetWorldTeams(engine::Json rows) { worldTeams_ = std::move(rows); }
  void SetCountryTeams(const std::string& countryCode, engine::Json rows) {
    countryTeams_[countryCode] = std::move(rows);
  }
  void SetFriends(const std::string& token, engine::Json rows) { friends_[token] = std::move(rows); }
  // The inviter ids registered through add-friend, in order.
  const std::vector<std::string>& AddedReferrers() const { return addedReferrers_; }

 private:
  engine::Json worldPlayers_ = engine::Json::array();
  engine::Json worldTeams_ = engine::Json::array();
  std::map<std::string, engine::Json> countryPlayers_;
  std::map<std::string, engine::Json> countryTeams_;
  std::map<std::string, engine::Json> friends_;
  std::vector<std::string> addedReferrers_;
};

}  // namespace testing_support
