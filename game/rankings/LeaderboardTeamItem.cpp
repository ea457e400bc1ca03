/*
 * Fills one team row from plain values and passes a click on it to the callback given in the same
 * call. Init has to run before clicks have an effect, and running it again replaces both the shown
 * values and the callback.
 */
#include "game/rankings/LeaderboardTeamItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rankings/LeaderboardRowParts.h"
#include "game/teams/GuildBadgeController.h"

namespace orvane {

using namespace leaderboard_rows;

void LeaderboardTeamItem::Init(std::int32_t rank, const std::string& teamId, const std::string& teamName,
                               std::int32_t badgeId, std::int32_t totalScore, bool isMyTeam,
                               std::function<void(LeaderboardTeamItem*)> onLeaderboardTeamItemClicked) {
  Rank = rank;
  TeamId = teamId;
  TeamName = teamName;
  IsMyTeam = isMyTeam;
  _onLeaderboardTeamItemClicked = std::move(onLeaderboardTeamItemClicked);
  const SceneReferences& r = _sceneReferences;
  SetText(r._teamNameText, teamName);
  SetText(r._totalScoreText, std::to_string(totalScore));
  ControllerManager* registry = ControllerManager::Instance();
  // Without the registry or its badge controller the image keeps its present sprite, and the rest
  // of the row is still filled.
  if (const GuildBadgeController* badges = registry != nullptr ? registry->GuildBadgeController.Get() : nullptr) {
    if (engine::Image* badge = r._badgeImage.Get()) badge->SetSprite(badges->GetAppropriateBadge(badgeId));
  }
  ArrangeRank(r._rank, rank, isMyTeam);
  SetColor(r._teamNameText, LeaderboardRowLook::White());
  SetColor(r._scoreCaptionText, isMyTeam ? LeaderboardRowLook::SelfCaption() : LeaderboardRowLook::ForeignCaption());
}

void LeaderboardTeamItem::OnTeamItemClicked() {
  // Calling an empty std::function would throw, so a row without a callback ignores the click.
  if (_onLeaderboardTeamItemClicked) _onLeaderboardTeamItemClicked(this);
}

}  // namespace orvane
