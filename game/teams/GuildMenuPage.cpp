/*
 * Both methods write one log line and return; neither reads nor changes the team caches that the
 * page holds.
 */
#include "game/teams/GuildMenuPage.h"

#include "engine/core/Log.h"

namespace orvane {

void GuildMenuPage::ShowGuildFirstTab() {
  engine::Debug::Log("GuildMenuPage: the teams page is not in this build; its first tab is not opened");
}

void GuildMenuPage::GetGuildInfo(std::function<void(const GuildInfoDTO&)> callback) {
  (void)callback;
  engine::Debug::Log("GuildMenuPage: the teams page is not in this build; the own team is not fetched");
}

}  // namespace orvane
