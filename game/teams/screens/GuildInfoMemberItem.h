/*
 * Passes a member's values on to the shared row look and keeps the rank and two of the flags on
 * the component for later readers. Init does both in one call and can be repeated on the same row.
 */
#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "game/teams/screens/GuildMemberRowLook.h"

namespace orvane {

// A member row of another team's details popup: the shared member display, without a tap.
class GuildInfoMemberItem : public engine::Component {
 public:
  struct SceneReferences {
    GuildMemberRowLook _look;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  // Handed to the look on each Init, for plain members as well.
  static constexpr engine::Vec2 kLeaderNicknameTextPos{279.6f, 27.0f};

  // The co-leader flag goes to the look and is not kept here, unlike the other two.
  void Init(std::int32_t rank, const std::string& nickname, std::int32_t currentLevel, std::int32_t helpCount,
            bool isMe, bool isLeader, bool isCoLeader) {
    Rank = rank;
    IsMe = isMe;
    IsLeader = isLeader;
    _sceneReferences._look.Apply(rank, nickname, currentLevel, helpCount, isMe, isLeader, isCoLeader,
                                 kLeaderNicknameTextPos);
  }

  std::int32_t Rank = 0;
  bool IsMe = false;
  bool IsLeader = false;

 private:
  SceneReferences _sceneReferences;
};

}  // namespace orvane
