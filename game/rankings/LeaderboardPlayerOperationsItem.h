/*
 * Gives the shared bubble the players tab's button tag and opens its protected show, hide and
 * view-team steps to the page under public names.
 */
#pragma once
#include <functional>
#include <utility>

#include "game/rankings/LeaderboardOperationsItem.h"

namespace orvane {

// The players tab's view-team bubble.
class LeaderboardPlayerOperationsItem : public LeaderboardOperationsItem {
 public:
  // Must equal the tag on the button's object, since Update compares the two.
  static constexpr const char* kButtonTag = "LeaderboardPlayerOperationsButton";
  LeaderboardPlayerOperationsItem() : LeaderboardOperationsItem(kButtonTag) {}
  void ShowLeaderboardPlayerOperations(const engine::Vec3& leaderboardItemPosition, std::function<void()> onViewTeam) {
    Show(leaderboardItemPosition, std::move(onViewTeam));
  }
  void HideLeaderboardPlayerOperations() { Hide(); }
  void OnViewTeamButtonClicked() { ViewTeam(); }
};

}  // namespace orvane
