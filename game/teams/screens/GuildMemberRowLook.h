#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace orvane {

// The display the two member rows share (the own team's list and another team's details): rank
// number or rank picture, nickname, level, weekly help, own-row colours and the leader or
// co-leader badge. Filled once per row; rows are made fresh for every list, so nothing resets.
struct GuildMemberRowLook {
  engine::Ref<engine::Text> _rankText;
  engine::Ref<engine::Text> _nicknameText;
  engine::Ref<engine::Text> _currentLevelText;
  engine::Ref<engine::Text> _currentLevelTitleText;
  engine::Ref<engine::Text> _helpCountText;
  engine::Ref<engine::Text> _helpCountTitleText;
  engine::Ref<engine::Text> _leaderTitleText;
  engine::Ref<engine::Text> _coLeaderTitleText;
  engine::Ref<engine::Image> _backgroundImage;
  engine::Ref<engine::GameObject> _leaderParent;
  engine::Ref<engine::GameObject> _coLeaderParent;
  std::vector<engine::Ref<engine::GameObject>> _rankImages;

  static constexpr engine::Color kSelfBackgroundColor = engine::Color::FromBytes(255, 186, 0);
  static constexpr engine::Color kForeignBackgroundColor = engine::Color::FromBytes(58, 58, 58);
  static constexpr engine::Color kSelfTitleColor = engine::Color::FromBytes(161, 119, 3);
  static constexpr engine::Color kForeignTitleColor = engine::Color::FromBytes(128, 128, 128);
  static constexpr engine::Color kForeignRoleTitleColor = engine::Color::FromBytes(153, 153, 153);

  // A leader row never shows the co-leader badge, even when the same id is named co-leader too.
  void Apply(std::int32_t rank, const std::string& nickname, std::int32_t currentLevel, std::int32_t helpCount,
             bool isMe, bool isLeader, bool isCoLeader, engine::Vec2 leaderNicknameTextPos) const;
};

}  // namespace orvane
