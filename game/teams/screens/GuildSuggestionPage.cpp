/*
 * Replaces the suggestion rows wholesale: old ones are cleared while the content is hidden, and
 * new ones are built once it is active.
 */
#include "game/teams/screens/GuildSuggestionPage.h"

namespace orvane {

void GuildSuggestionPage::ShowPage(const std::vector<GuildInfoDTO>& guilds) {
  SetContentActive(false);
  ClearRows();
  SetContentActive(true);
  BuildRows(guilds);
}

void GuildSuggestionPage::HidePage() {
  SetContentActive(false);
  ClearRows();
}

}  // namespace orvane
