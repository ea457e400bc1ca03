/*
 * Answers leaderboard and referral requests by exact path, from boards that the setters have
 * filled. Leaderboard requests only read the stored rows, a claim rewrites the gift list in the
 * caller's profile, and an add-friend request is just recorded. Each handled path sets code 0;
 * another path returns false with answer and profile untouched.
 */
#include "testing/FakeRankingWorld.h"

namespace testing_support {

using engine::Json;

bool FakeRankingWorld::Handle(const std::string& path, const std::string& token, const Json& body, Json& profile,
                              Json& answer) {
  if (path == "/app/getAllUserAndTeamAndFriendLeaderboards") {
    const std::string country = body.value("countryCode", std::string());
    // A country without stored rows gives an empty list, so the "local" entry is present in both
    // board lists.
    auto rowsOf = [&](const std::map<std::string, Json>& boards) {
      auto it = boards.find(country);
      return it != boards.end() ? it->second : Json::array();
    };
    answer["leaderboards"] =
        Json::array({Json{{"leaderboardType", "global"}, {"leaderboard", worldPlayers_}},
                     Json{{"leaderboardType", "local"}, {"leaderboard", rowsOf(countryPlayers_)}}});
    answer["teamLeaderboards"] =
        Json::array({Json{{"teamLeaderboardType", "global"}, {"teamLeaderboard", worldTeams_}},
                     Json{{"teamLeaderboardType", "local"}, {"teamLeaderboard", rowsOf(countryTeams_)}}});
    auto friends = friends_.find(token);
    answer["friendLeaderboards"] =
        Json::array({Json{{"friendLeaderboard", friends != friends_.end() ? friends->second : Json::array()}}});
    answer["serverReturnCode"] = 0;
    return true;
  }
  if (path == "/referral/claimReferralGifts") {
    Json remaining = Json::array();
    const Json ids = body.value("claimUserIds", Json::array());
    if (profile.contains("referralGifts") && profile["referralGifts"].is_array()) {
      for (const Json& gift : profile["referralGifts"]) {
        const std::string userId = gift.value("userId", std::string());
        bool claimed = false;
        // A claimed user id takes out each gift of that user: gifts from a, b and a with
        // claimUserIds ["a"] leave only b's. Ids that are not strings match nothing.
        for (const Json& id : ids) claimed = claimed || (id.is_string() && id.get<std::string>() == userId);
        if (!claimed) remaining.push_back(gift);
      }
    }
    // Written even if the profile had no gift list, so it holds an array after a claim.
    profile["referralGifts"] = remaining;
    answer["remainingReferralGifts"] = remaining;
    answer["serverReturnCode"] = 0;
    return true;
  }
  if (path == "/referral/addReferralFriend") {
    addedReferrers_.push_back(body.value("referrerUserId", std::string()));
    answer["serverReturnCode"] = 0;
    return true;
  }
  return false;
}

}  // namespace testing_support
