#pragma once
#include <string_view>

#include "game/menu/BaseMenuPage.h"

namespace engine {
class RectTransform;
}

namespace orvane {

class GuildMenuPage;
class MenuScrollItemUI;
class GoldBarUI;

// The team screens as scene content: the team page of the menu with its five sub-pages, the row
// templates, and the seven team popups. The prefabs register once with the game's content; the
// menu's scene builder calls BuildGuildMenuPage for its pager.
struct TeamScreensBuilder {
  static constexpr std::string_view kGuildSearchItem = "Teams/GuildSearchItem";
  static constexpr std::string_view kGuildMemberItem = "Teams/GuildMemberItem";
  static constexpr std::string_view kGuildInfoMemberItem = "Teams/GuildInfoMemberItem";
  static constexpr std::string_view kGuildBadgeItem = "Teams/GuildBadgeItem";
  static constexpr std::string_view kGuildBasicInfoPopup = "Popups/GuildBasicInfoPopup";
  static constexpr std::string_view kGuildAdvancedInfoPopup = "Popups/GuildAdvancedInfoPopup";
  static constexpr std::string_view kGuildUpdatePopup = "Popups/GuildUpdatePopup";
  static constexpr std::string_view kGuildBadgeSelectPopup = "Popups/GuildBadgeSelectPopup";
  static constexpr std::string_view kGuildLeaveTeamWarningPopup = "Popups/GuildLeaveTeamWarningPopup";
  static constexpr std::string_view kGuildChangeTeamWarningPopup = "Popups/GuildChangeTeamWarningPopup";
  static constexpr std::string_view kGuildQuestionPopup = "Popups/GuildQuestionPopup";
  static constexpr std::string_view kGuildInfoChatItem = "Teams/GuildInfoChatItem";
  static constexpr std::string_view kOwnGuildUpdateChatItem = "Teams/OwnGuildUpdateChatItem";
  static constexpr std::string_view kOtherGuildUpdateChatItem = "Teams/OtherGuildUpdateChatItem";
  static constexpr std::string_view kGuildHelpItem = "Teams/GuildHelpItem";
  static constexpr std::string_view kGuildApplyItem = "Teams/GuildApplyItem";

  static void Register();
  // Builds the team page on `pageRect` (a page of the pager's strip, with its canvas group); the
  // notification marks go on both looks of the menu's team tab button; the chat page flies the
  // gold its helps earn to `goldBar`.
  static GuildMenuPage* BuildGuildMenuPage(engine::RectTransform* pageRect, BaseMenuPage::SceneReferences page,
                                           MenuScrollItemUI* guildTab, GoldBarUI* goldBar = nullptr);
};

}  // namespace orvane
