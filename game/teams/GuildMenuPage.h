#pragma once
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "game/menu/BaseMenuPage.h"
#include "game/profile/FeatureBackendRecords.h"
#include "game/teams/chat/GuildChatPage.h"

namespace orvane {

// The teams page of the menu pager. Teams are not in this build yet: the page is empty and never
// restricts scrolling; ShowGuildFirstTab and GetGuildInfo only log. It keeps the caches other
// screens hand it (the own team, the suggestions) and the join flag.
class GuildMenuPage : public BaseMenuPage {
 public:
  struct SceneReferences {
    BaseMenuPage::SceneReferences _page;
    // The team chat (none while the chat page is not in this build).
    engine::Ref<orvane::GuildChatPage> _guildChatPage;
  };
  void SetSceneReferences(SceneReferences references) {
    SetPageReferences(references._page);
    _guildChatPage = references._guildChatPage;
  }

  void ShowPage() override {}
  void HidePage() override {}
  bool IsScrollRestricted() override { return false; }
  // Opens the first tab of the teams page (the chat in a team, the suggested teams otherwise).
  void ShowGuildFirstTab();

  // Set when the player joins a team: the chat announces the newcomer once.
  bool IsJoinToNewGuild = false;
  // The own team, from the cache or fetched; not in this build: logs, and the callback is not run.
  void GetGuildInfo(std::function<void(const GuildInfoDTO&)> callback);
  void SetGuildInfo(std::optional<GuildInfoDTO> guildInfo) { _guildInfo = std::move(guildInfo); }
  void SetSuggestedGuilds(std::optional<std::vector<GuildInfoDTO>> guilds) { _suggestedGuilds = std::move(guilds); }
  const std::optional<GuildInfoDTO>& GuildInfo() const { return _guildInfo; }
  const std::optional<std::vector<GuildInfoDTO>>& SuggestedGuilds() const { return _suggestedGuilds; }
  orvane::GuildChatPage* GuildChatPage() const { return _guildChatPage.Get(); }

 private:
  engine::Ref<orvane::GuildChatPage> _guildChatPage;
  std::optional<GuildInfoDTO> _guildInfo;
  std::optional<std::vector<GuildInfoDTO>> _suggestedGuilds;
};

}  // namespace orvane
