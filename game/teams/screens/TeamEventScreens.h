#pragma once

namespace engine {
class GameObject;
}

namespace orvane {

class PopupController;
class MenuUI;
class GuildMenuPage;
class GoldBarUI;
class LifeBarUI;

// The screens of the team events: the star chest and tournament bars of the menu, their popups
// (chest, opened chest, tournament, both invitations to join a team), their rows, and the
// gold-help popup. Templates are prefabs registered by name.
struct TeamEventScreens {
  static constexpr const char* kGuildStarChestPopup = "Popups/GuildStarChestPopup";
  static constexpr const char* kGuildStarChestRewardPopup = "Popups/GuildStarChestRewardPopup";
  static constexpr const char* kGuildJoinStarChestPopup = "Popups/GuildJoinStarChestPopup";
  static constexpr const char* kGuildTournamentPopup = "Popups/GuildTournamentPopup";
  static constexpr const char* kGuildJoinStarTournamentPopup = "Popups/GuildJoinStarTournamentPopup";
  static constexpr const char* kGoldHelpPopup = "Popups/GoldHelpPopup";
  static constexpr const char* kGuildChestMemberItem = "Popups/GuildChestMemberItem";
  static constexpr const char* kGuildTournamentMemberItem = "Popups/GuildTournamentMemberItem";
  static constexpr const char* kGuildTournamentTeamItem = "Popups/GuildTournamentTeamItem";

  // Registers every template and names the popup kinds' templates on the popup controller.
  static void Register(PopupController& popups);
  // Turns the menu's two event slots (hidden images of the right column) into the star chest bar
  // and the tournament bar.
  static void BuildMenuBars(engine::GameObject* starChestSlot, engine::GameObject* tournamentSlot, MenuUI* pager,
                            GuildMenuPage* guildPage, GoldBarUI* goldBar, LifeBarUI* lifeBar);
};

// The front door of the team event screens.
void RegisterTeamEventContent(PopupController& popups);

}  // namespace orvane
