#pragma once
#include <utility>

#include "game/menu/BaseMenuPage.h"

namespace orvane {

// The store page of the menu pager. The store itself is not in this build yet: the page is empty,
// never restricts scrolling, and swipes and its tab reach it.
class StoreMenuPage : public BaseMenuPage {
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
