#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "game/teams/screens/GuildMemberRowLook.h"

namespace orvane {

// A member row of the own team's list: the shared member display, and a tap that hands the row to
// the team page (which decides whether a bubble of member operations opens).
class GuildMemberItem : public engine::Component {
 public:
  struct SceneReferences {
    GuildMemberRowLook _look;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  static constexpr engine::Vec2 kLeaderNicknameTextPos{46.6f, 4.5f};

  void Init(std::int32_t rank, const std::string& userId, const std::string& nickname, std::int32_t currentLevel,
            std::int32_t helpCount, bool isMe, bool isLeader, bool isCoLeader,
            std::function<void(GuildMemberItem&)> onGuildMemberClicked);
  void OnMemberItemClicked();

  std::int32_t Rank = 0;
  bool IsMe = false;
  bool IsLeader = false;
  std::string UserId;
  std::string UserName;
  bool IsCoLeader = false;

 private:
  SceneReferences _sceneReferences;
  std::function<void(GuildMemberItem&)> _onGuildMemberClicked;
};

}  // namespace orvane
