/*
 * Fills one row of the chest's member list in a single Init call. The rank picks between a medal
 * and a number, isMe picks the colours, and the two role flags pick the title and the place of the
 * nickname. References that are not set are skipped.
 */
#include "game/teams/screens/GuildChestMemberItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace orvane {

void GuildChestMemberItem::Init(int rank, const std::string& nickname, int collectedStarCount, bool isMe, bool isLeader,
                                bool isCoLeader) {
  const SceneReferences& r = _sceneReferences;
  engine::Text* rankText = r._rankText.Get();
  engine::Text* nicknameText = r._nicknameText.Get();
  engine::Text* starText = r._collectedStarCountText.Get();
  if (rankText != nullptr) rankText->SetText(std::to_string(rank));
  if (nicknameText != nullptr) nicknameText->SetText(nickname);
  if (starText != nullptr) starText->SetText(std::to_string(collectedStarCount));
  // Every medal goes off first, so one left on earlier cannot stay beside the medal or number
  // chosen below.
  for (const auto& medal : r._rankImages) {
    if (engine::Image* image = medal.Get()) image->GetGameObject()->SetActive(false);
  }
  // With three medals, rank 1 takes index 0 and rank 3 index 2, while rank 4 shows its number. The
  // lower bound matters: rank 0 would pass the size check and then read index -1.
  if (rank >= 1 && static_cast<std::size_t>(rank) <= r._rankImages.size()) {
    if (rankText != nullptr) rankText->GetGameObject()->SetActive(false);
    if (engine::Image* medal = r._rankImages[static_cast<std::size_t>(rank - 1)].Get()) {
      medal->GetGameObject()->SetActive(true);
    }
  } else if (rankText != nullptr) {
    rankText->GetGameObject()->SetActive(true);
  }
  if (engine::Image* background = r._backgroundImage.Get()) {
    background->SetColor(isMe ? _selfBackgroundColor : _foreignBackgroundColor);
  }
  const engine::Color white = engine::Color::FromBytes(255, 255, 255);
  if (nicknameText != nullptr) nicknameText->SetColor(white);
  if (starText != nullptr) starText->SetColor(white);
  // Both titles get their colour whether or not they will show; the parents switched at the end
  // decide which one is seen.
  for (const auto& title : {r._leaderTitleText, r._coLeaderTitleText}) {
    if (engine::Text* text = title.Get()) text->SetColor(isMe ? kTitleOnSelf : kTitleOnForeign);
  }
  // Only a row with a title moves its nickname to the position set for titled rows.
  if (isLeader || isCoLeader) {
    if (nicknameText != nullptr)
      nicknameText->GetGameObject()->GetRectTransform()->SetAnchoredPosition(_leaderNicknameTextPos);
  }
  if (engine::GameObject* leader = r._leaderParent.Get()) leader->SetActive(isLeader);
  if (engine::GameObject* coLeader = r._coLeaderParent.Get()) coLeader->SetActive(isCoLeader);
}

}  // namespace orvane
