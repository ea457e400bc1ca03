#pragma once
#include <functional>
#include <string>
#include <vector>

namespace orvane {

// One rule of the menu's automatic popup order: its test and the popup it shows.
struct MenuPopupRule {
  std::string name;
  std::function<bool()> test;
  std::function<void()> show;
};

// The choice of a menu visit's one automatic popup: the tests are asked in order, and the first
// that answers true shows its popup and ends the choice; later tests are not asked. A rule without
// a test never applies.
struct MenuPopupChoice {
  // The index of the rule whose popup was shown, or -1 when none applied.
  static int Choose(const std::vector<MenuPopupRule>& rules);
};

}  // namespace orvane
