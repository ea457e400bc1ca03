/*
 * Puts team-named calls in front of the shared operations bubble; showing, hiding and viewing are
 * forwarded to the base class, which receives this class's button tag on construction.
 */
#pragma once
#include <functional>
#include <utility>

#include "game/rankings/LeaderboardOperationsItem.h"

namespace orvane {

// The teams tab's view-team bubble.
class LeaderboardTeamOperationsItem : public LeaderboardOperationsItem {
 public:
  static constexpr const char* kButtonTag = "LeaderboardTeamOperationsButton";
  LeaderboardTeamOperationsItem() : LeaderboardOperationsItem(kButtonTag) {}
  void ShowLeaderboardTeamOperations(const engine::Vec3& leaderboardItemPosition, std::function<void()> onViewTeam) {
    Show(leaderboardItemPosition, std::move(onViewTeam));
  }
  void HideLeaderboardTeamOperations() { Hide(); }
  void OnViewTeamButtonClicked() { ViewTeam(); }
};

}  // namespace orvane
