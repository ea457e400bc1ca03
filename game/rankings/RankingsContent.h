#pragma once
#include "game/menu/BaseMenuPage.h"

namespace engine {
class RectTransform;
}

namespace orvane {

class PopupController;
class GoldBarUI;
class GuildMenuPage;
class LeaderboardMenuPageAB;

// The front door of the leaderboards: registers the row, separator and popup templates and names
// the invite popup on the registry's popup controller. The composition root calls it once.
void RegisterRankingsContent(PopupController& popups);

// The prefab names of the leaderboards' templates.
struct RankingsPrefabs {
  static constexpr const char* kPlayerItem = "Rankings/LeaderboardPlayerItem";
  static constexpr const char* kTeamItem = "Rankings/LeaderboardTeamItem";
  static constexpr const char* kFriendItem = "Rankings/LeaderboardFriendItem";
  static constexpr const char* kSeparator = "Rankings/LeaderboardSeparator";
  static constexpr const char* kInviteFriendsPopup = "Popups/InviteFriendsPopup";
};

// Builds the leaderboard page of the menu pager in `pageRect` (a page of the strip), with its
// three tabs, their lists and bubbles, and the two badges on the menu's tab item `tabItem`.
LeaderboardMenuPageAB* BuildLeaderboardMenuPage(engine::RectTransform* pageRect, BaseMenuPage::SceneReferences page,
                                                GoldBarUI* goldBar, GuildMenuPage* guildPage,
                                                engine::RectTransform* tabItem);

}  // namespace orvane
