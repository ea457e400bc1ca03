/*
 * Connects the team screens with the popup controller: the builder registers its templates, then
 * the controller learns the name of each team popup.
 */
#include "game/teams/TeamsContent.h"

#include <string>

#include "game/core/PopupController.h"
#include "game/teams/screens/TeamScreensBuilder.h"

namespace orvane {

void RegisterTeamsContent(PopupController& popups) {
  TeamScreensBuilder::Register();
  // The names come from the builder's own constants, so a renamed template needs no change here,
  // while a new team popup needs its own assignment.
  popups._guildBasicInfoPopup = std::string(TeamScreensBuilder::kGuildBasicInfoPopup);
  popups._guildAdvancedInfoPopup = std::string(TeamScreensBuilder::kGuildAdvancedInfoPopup);
  popups._guildUpdatePopup = std::string(TeamScreensBuilder::kGuildUpdatePopup);
  popups._guildBadgeSelectPopup = std::string(TeamScreensBuilder::kGuildBadgeSelectPopup);
  popups._guildLeaveTeamWarningPopup = std::string(TeamScreensBuilder::kGuildLeaveTeamWarningPopup);
  popups._guildChangeTeamWarningPopup = std::string(TeamScreensBuilder::kGuildChangeTeamWarningPopup);
  popups._guildQuestionPopup = std::string(TeamScreensBuilder::kGuildQuestionPopup);
}

}  // namespace orvane
