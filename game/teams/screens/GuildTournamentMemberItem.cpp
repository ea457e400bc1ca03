/*
 * Fills one row with a member's rank, name, stars and title, and gives it the own or the foreign
 * look. Init hides the gold slot at its end and a separate call shows it again for a positive
 * amount, so that call has to come after Init. Scene parts that are not set are skipped one by
 * one.
 */
#include "game/teams/screens/GuildTournamentMemberItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rewards/TournamentReward.h"

namespace orvane {

void GuildTournamentMemberItem::Init(int rank, const std::string& nickname, int collectedStarCount, bool isMe,
                                     bool isLeader, bool isCoLeader) {
  const SceneReferences& r = _sceneReferences;
  const engine::Color white = engine::Color::FromBytes(255, 255, 255);
  if (engine::Text* text = r._rankText.Get()) {
    text->SetText(std::to_string(rank));
    text->SetMaterial(isMe ? r._selfRankTextMaterial : r._foreignRankTextMaterial);
    text->SetColor(white);
  }
  if (engine::Text* text = r._nicknameText.Get()) {
    text->SetText(nickname);
    text->SetColor(isMe ? kSelfNickname : white);
    // A titled member's nickname moves to a position of its own. Without a title the text keeps
    // the position it has.
    if (isLeader || isCoLeader) text->GetGameObject()->GetRectTransform()->SetAnchoredPosition(_leaderNicknameTextPos);
  }
  if (engine::Text* text = r._collectedStarCountText.Get()) {
    text->SetText(std::to_string(collectedStarCount));
    text->SetMaterial(isMe ? r._selfStarTextMaterial : r._foreignStarTextMaterial);
    text->SetColor(white);
  }
  if (engine::Text* text = r._goldRewardText.Get()) {
    text->SetMaterial(isMe ? r._selfGoldTextMaterial : r._foreignGoldTextMaterial);
    text->SetColor(white);
  }
  if (engine::Image* background = r._backgroundImage.Get()) {
    background->SetColor(isMe ? kSelfBackground : kForeignBackground);
  }
  // Both titles are coloured whether or not they will show; their visibility is decided separately
  // below.
  for (const auto& title : {r._leaderTitleText, r._coLeaderTitleText}) {
    if (engine::Text* text = title.Get()) text->SetColor(isMe ? kTitleOnSelf : kTitleOnForeign);
  }
  if (engine::GameObject* leader = r._leaderParent.Get()) leader->SetActive(isLeader);
  if (engine::GameObject* coLeader = r._coLeaderParent.Get()) coLeader->SetActive(isCoLeader);
  // The gold text already has its material and colour by now, so showing the slot later needs just
  // the amount.
  if (engine::GameObject* slot = r._goldRewardParent.Get()) slot->SetActive(false);
}

void GuildTournamentMemberItem::ArrangeAppropriateTournamentReward(const TournamentReward& reward) {
  // A zero or negative amount leaves both the text and the slot as they are, hidden after Init.
  if (reward.GoldRewardAmount <= 0) return;
  if (engine::Text* text = _sceneReferences._goldRewardText.Get()) {
    text->SetText(std::to_string(reward.GoldRewardAmount));
  }
  if (engine::GameObject* slot = _sceneReferences._goldRewardParent.Get()) slot->SetActive(true);
}

}  // namespace orvane
