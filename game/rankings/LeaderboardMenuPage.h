#pragma once
#include <utility>

#include "game/menu/BaseMenuPage.h"

namespace orvane {

// The leaderboard page of the menu pager. Leaderboards are not in this build yet: the page is empty
// and never restricts scrolling.
class LeaderboardMenuPage : public BaseMenuPage {
 public:
  struct SceneReferences {
    BaseMenuPage::SceneReferences _page;
  };
  void SetSceneReferences(SceneReferences references) { SetPageReferences(std::move(references._page)); }

  void ShowPage() override {}
  void HidePage() override {}
  bool IsScrollRestricted() override { return false; }
};

}  // namespace orvane
