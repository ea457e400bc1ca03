#pragma once
#include <utility>

#include "game/menu/BaseMenuPage.h"

namespace orvane {

// The teams page of the menu pager. Teams are not in this build yet: the page is empty and never
// restricts scrolling; ShowGuildFirstTab only logs.
class GuildMenuPage : public BaseMenuPage {
 public:
  struct SceneReferences {
    BaseMenuPage::SceneReferences _page;
  };
  void SetSceneReferences(SceneReferences references) { SetPageReferences(std::move(references._page)); }

  void ShowPage() override {}
  void HidePage() override {}
  bool IsScrollRestricted() override { return false; }
  // Opens the first tab of the teams page (the chat in a team, the suggested teams otherwise).
  void ShowGuildFirstTab();
};

}  // namespace orvane
