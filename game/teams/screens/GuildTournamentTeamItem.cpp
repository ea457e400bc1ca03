/*
 * Fills one ranking row from the values passed to Init and picks between a self and a foreign look
 * with a single flag. Awake has to run first, because it fetches the badge controller that Init
 * asks for the sprite. Each scene reference is checked on its own, so a missing one leaves out
 * only its part of the row.
 */
#include "game/teams/screens/GuildTournamentTeamItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/teams/GuildBadgeController.h"

namespace orvane {

// Without a registry the reference stays empty, and Init then leaves the badge's sprite as it is.
void GuildTournamentTeamItem::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _guildBadgeController = registry->GuildBadgeController;
  }
}

// Both looks set every colour and material, so a row can be filled again for another team without
// keeping traces of the last.
void GuildTournamentTeamItem::Init(int guildRank, const std::string& /*guildId*/, const std::string& guildName,
                                   const std::string& /*guildDescription*/, int badgeId, int collectedStarCount,
                                   bool isMyGuild, const GuildTournamentReward& tournamentReward) {
  const SceneReferences& r = _sceneReferences;
  const engine::Color white = engine::Color::FromBytes(255, 255, 255);
  if (engine::Text* text = r._rankText.Get()) {
    text->SetText(std::to_string(guildRank));
    text->SetMaterial(isMyGuild ? r._selfRankTextMaterial : r._foreignRankTextMaterial);
    text->SetColor(white);
  }
  if (engine::Text* text = r._guildNameText.Get()) {
    text->SetText(guildName);
    text->SetColor(isMyGuild ? kSelfName : white);
  }
  if (engine::Text* text = r._collectedStarCountText.Get()) {
    text->SetText(std::to_string(collectedStarCount));
    text->SetMaterial(isMyGuild ? r._selfStarTextMaterial : r._foreignStarTextMaterial);
    text->SetColor(white);
  }
  if (engine::Text* text = r._goldRewardText.Get()) {
    text->SetMaterial(isMyGuild ? r._selfGoldTextMaterial : r._foreignGoldTextMaterial);
    text->SetColor(white);
  }
  if (engine::Image* badge = r._badgeImage.Get()) {
    if (const GuildBadgeController* badges = _guildBadgeController.Get()) {
      badge->SetSprite(badges->GetAppropriateBadge(badgeId));
    }
  }
  if (engine::Image* background = r._backgroundImage.Get()) {
    background->SetColor(isMyGuild ? kSelfBackground : kForeignBackground);
  }
  if (engine::Image* shadow = r._badgeShadowImage.Get()) {
    shadow->SetColor(isMyGuild ? kSelfBadgeShadow : kForeignBadgeShadow);
  }
  // Hidden first and shown again only for a prize above 0, so a reused row can't keep an old prize
  // visible.
  engine::GameObject* slot = r._goldRewardParent.Get();
  if (slot != nullptr) slot->SetActive(false);
  if (tournamentReward.GoldRewardAmount > 0) {
    if (engine::Text* text = r._goldRewardText.Get()) text->SetText(std::to_string(tournamentReward.GoldRewardAmount));
    if (slot != nullptr) slot->SetActive(true);
  }
}

}  // namespace orvane
