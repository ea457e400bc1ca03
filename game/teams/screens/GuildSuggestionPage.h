#pragma once
#include <utility>
#include <vector>

#include "game/teams/screens/GuildListPage.h"

namespace orvane {

// The Teams tab of a player without a team: the teams the backend suggests, fetched anew each time
// the page opens. Its rows live while the page shows.
class GuildSuggestionPage : public GuildListPage {
 public:
  struct SceneReferences {
    GuildBasePage::SceneReferences _base;
    GuildListPage::ListReferences _list;
  };
  void SetSceneReferences(SceneReferences references) {
    SetBaseReferences(references._base);
    _list = std::move(references._list);
  }

  void ShowPage(const std::vector<GuildInfoDTO>& guilds);
  void UpdatePage(const std::vector<GuildInfoDTO>& guilds) { BuildRows(guilds); }
  void HidePage();
};

}  // namespace orvane
