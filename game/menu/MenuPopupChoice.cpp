/*
 * Walks the rules from the front, so a rule's place in the list is its priority.
 */
#include "game/menu/MenuPopupChoice.h"

namespace orvane {

int MenuPopupChoice::Choose(const std::vector<MenuPopupRule>& rules) {
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const MenuPopupRule& rule = rules[i];
    if (!rule.test || !rule.test()) continue;
    // A rule with no show action still ends the choice, and its index is returned.
    if (rule.show) rule.show();
    return static_cast<int>(i);
  }
  return -1;
}

}  // namespace orvane
