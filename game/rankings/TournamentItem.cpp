/*
 * Fills one ranking row from values the caller has already worked out. Init sets texts, flag and
 * colours, then picks at most one prize to show. It starts from a hidden prize area, so a row can
 * be filled again with other values.
 */
#include "game/rankings/TournamentItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rankings/LeaderboardRowParts.h"
#include "game/rewards/TournamentReward.h"

namespace orvane {

using namespace leaderboard_rows;

void TournamentItem::Init(std::int32_t rank, const std::string& nickname, const std::string& countryCode,
                          std::int32_t brickAmount, bool isMe, const TournamentReward& tournamentReward) {
  Rank = rank;
  IsMe = isMe;
  const SceneReferences& r = _sceneReferences;
  SetText(r._rankText, std::to_string(rank));
  SetText(r._nicknameText, nickname);
  SetText(r._brickAmountText, std::to_string(brickAmount));
  if (engine::Image* flag = r._flagImage.Get()) flag->SetSprite(FlagOf(countryCode, isMe));
  if (engine::Image* background = r._backgroundImage.Get()) {
    background->SetColor(isMe ? SelfBackgroundColor() : ForeignBackgroundColor());
  }
  SetColor(r._nicknameText, engine::Color::FromBytes(255, 255, 255, 255));

  // Hidden first, since a row filled earlier may still show a prize that the new rank lacks.
  SetActive(r._goldRewardParent, false);
  SetActive(r._powerUpRewardParent, false);
  SetActive(r._noRewardParent, false);
  SetActive(r._rewardSeparator, false);
  // Gold wins: 300 gold with 7 hints shows just "300".
  if (tournamentReward.GoldRewardAmount > 0) {
    SetActive(r._goldRewardParent, true);
    SetText(r._goldRewardText, std::to_string(tournamentReward.GoldRewardAmount));
    SetActive(r._rewardSeparator, true);
  } else if (tournamentReward.PowerUpReward.powerUpAmount > 0) {
    SetActive(r._powerUpRewardParent, true);
    SetText(r._powerUpRewardText, "x" + std::to_string(tournamentReward.PowerUpReward.powerUpAmount));
    SetActive(r._rewardSeparator, true);
  }
}

}  // namespace orvane
