/*
 * Fills one player's row from the values its page hands over and reports taps on it through a
 * stored callback. Init stores the player's data and then writes texts, flag, rank and colours;
 * SetNickname later changes the name alone. The callback receives the row itself, so the page can
 * read its team and position.
 */
#include "game/rankings/LeaderboardPlayerItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rankings/LeaderboardRowParts.h"

namespace orvane {

using namespace leaderboard_rows;

void LeaderboardPlayerItem::Init(std::int32_t rank, const std::string& userId, const std::string& nickname,
                                 const std::string& countryCode, const std::string& teamId, const std::string& teamName,
                                 std::int32_t currentLevel, bool isMe,
                                 std::function<void(LeaderboardPlayerItem*)> onLeaderboardPlayerItemClicked) {
  Rank = rank;
  UserId = userId;
  UserName = nickname;
  TeamId = teamId;
  TeamName = teamName;
  IsMe = isMe;
  _onLeaderboardPlayerItemClicked = std::move(onLeaderboardPlayerItemClicked);
  const SceneReferences& r = _sceneReferences;
  SetText(r._nicknameText, nickname);
  SetText(r._levelText, std::to_string(currentLevel));
  if (engine::Image* flag = r._flagImage.Get()) flag->SetSprite(FlagOf(countryCode, isMe));
  ArrangeRank(r._rank, rank, isMe);
  ArrangeTeamName(r._nicknameText, r._teamNameText, teamId, teamName, _teamNicknameTextPos);
  // Both kinds of row get their colours on each Init, so a second Init with another isMe leaves
  // none of the old ones behind.
  SetColor(r._nicknameText, LeaderboardRowLook::White());
  SetColor(r._levelCaptionText, isMe ? LeaderboardRowLook::SelfCaption() : LeaderboardRowLook::ForeignCaption());
  SetColor(r._teamNameText, isMe ? LeaderboardRowLook::SelfTeamName() : LeaderboardRowLook::ForeignTeamName());
}

void LeaderboardPlayerItem::SetNickname(const std::string& nickname) {
  UserName = nickname;
  SetText(_sceneReferences._nicknameText, nickname);
}

void LeaderboardPlayerItem::OnTeamItemClicked() {
  // Calling an empty std::function throws, so a row without a callback ignores the tap.
  if (_onLeaderboardPlayerItemClicked) _onLeaderboardPlayerItemClicked(this);
}

}  // namespace orvane
