/*
 * Writes one member's values into whichever display references are set, skipping missing ones.
 * Texts come first, then the choice between rank picture and rank number, then the colours, and
 * last the role badge with the nickname position that goes with it.
 */
#include "game/teams/screens/GuildMemberRowLook.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace orvane {
namespace {

void SetColor(const engine::Ref<engine::Text>& text, engine::Color color) {
  if (engine::Text* t = text.Get()) t->SetColor(color);
}

}  // namespace

void GuildMemberRowLook::Apply(std::int32_t rank, const std::string& nickname, std::int32_t currentLevel,
                               std::int32_t helpCount, bool isMe, bool isLeader, bool isCoLeader,
                               engine::Vec2 leaderNicknameTextPos) const {
  if (engine::Text* t = _rankText.Get()) t->SetText(std::to_string(rank));
  if (engine::Text* t = _nicknameText.Get()) {
    t->SetText(nickname);
    t->SetColor(engine::Color::FromBytes(255, 255, 255));
  }
  if (engine::Text* t = _currentLevelText.Get()) t->SetText(std::to_string(currentLevel));
  if (engine::Text* t = _helpCountText.Get()) t->SetText(std::to_string(helpCount));
  for (const auto& picture : _rankImages) {
    if (engine::GameObject* go = picture.Get()) go->SetActive(false);
  }
  // With three pictures, rank 1 shows index 0 and rank 4 keeps its number. The lower bound matters
  // for rank 0, which would otherwise pass the size check and index before the start.
  if (rank >= 1 && static_cast<std::size_t>(rank) <= _rankImages.size()) {
    if (engine::Text* t = _rankText.Get()) t->GetGameObject()->SetActive(false);
    if (engine::GameObject* go = _rankImages[static_cast<std::size_t>(rank - 1)].Get()) go->SetActive(true);
  }
  if (engine::Image* background = _backgroundImage.Get())
    background->SetColor(isMe ? kSelfBackgroundColor : kForeignBackgroundColor);
  SetColor(_currentLevelTitleText, isMe ? kSelfTitleColor : kForeignTitleColor);
  SetColor(_helpCountTitleText, isMe ? kSelfTitleColor : kForeignTitleColor);
  // On the own row the role titles share the colour of the other titles; on foreign rows they are
  // lighter, 153 against 128.
  SetColor(_leaderTitleText, isMe ? kSelfTitleColor : kForeignRoleTitleColor);
  SetColor(_coLeaderTitleText, isMe ? kSelfTitleColor : kForeignRoleTitleColor);
  if (engine::GameObject* go = _leaderParent.Get()) go->SetActive(isLeader);
  if (engine::GameObject* go = _coLeaderParent.Get()) go->SetActive(!isLeader && isCoLeader);
  // Rows without a role keep the nickname position set in the scene.
  if (isLeader || isCoLeader) {
    if (engine::Text* t = _nicknameText.Get())
      t->GetGameObject()->GetRectTransform()->SetAnchoredPosition(leaderNicknameTextPos);
  }
}

}  // namespace orvane
