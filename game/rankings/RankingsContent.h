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
class LeaderboardMenuPage;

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
  // The older one-board screens' row and popup, and the older friend list's row.
  static constexpr const char* kOlderItem = "Rankings/LeaderboardItem";
  static constexpr const char* kFriendListItem = "Rankings/FriendListItem";
  static constexpr const char* kLeaderboardPopup = "Popups/LeaderboardPopup";
};

// Builds the leaderboard page of the menu pager in `pageRect` (a page of the strip), with its
// three tabs, their lists and bubbles, and the two badges on the menu's tab item `tabItem`.
LeaderboardMenuPageAB* BuildLeaderboardMenuPage(engine::RectTransform* pageRect, BaseMenuPage::SceneReferences page,
                                                GoldBarUI* goldBar, GuildMenuPage* guildPage,
                                                engine::RectTransform* tabItem);

// Builds the older one-board leaderboard page in `pageRect`, its rank-up badge on `rankUpParent`
// (none without one). The shipped pager holds the tabbed page; nothing there calls this.
LeaderboardMenuPage* BuildOlderLeaderboardMenuPage(engine::RectTransform* pageRect, BaseMenuPage::SceneReferences page,
                                                   engine::RectTransform* rankUpParent);

}  // namespace orvane
