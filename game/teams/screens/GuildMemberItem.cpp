/*
 * Copies one member's values into the row's public fields and its shared display, then hands the
 * whole row to the stored callback when it is tapped, so the receiver can read the id and roles
 * from it.
 */
#include "game/teams/screens/GuildMemberItem.h"

namespace orvane {

void GuildMemberItem::Init(std::int32_t rank, const std::string& userId, const std::string& nickname,
                           std::int32_t currentLevel, std::int32_t helpCount, bool isMe, bool isLeader, bool isCoLeader,
                           std::function<void(GuildMemberItem&)> onGuildMemberClicked) {
  Rank = rank;
  UserId = userId;
  UserName = nickname;
  IsMe = isMe;
  IsLeader = isLeader;
  IsCoLeader = isCoLeader;
  _onGuildMemberClicked = std::move(onGuildMemberClicked);
  _sceneReferences._look.Apply(rank, nickname, currentLevel, helpCount, isMe, isLeader, isCoLeader,
                               kLeaderNicknameTextPos);
}

void GuildMemberItem::OnMemberItemClicked() {
  // Calling an empty std::function throws, so a row without a callback ignores the tap.
  if (_onGuildMemberClicked) _onGuildMemberClicked(*this);
}

}  // namespace orvane
