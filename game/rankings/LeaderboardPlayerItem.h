/*
 * Keeps one player's board entry together with the widgets that show it. The scene references have
 * to be set before Init, which writes straight into them, and a tap after that goes to the
 * callback Init stored.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/rankings/LeaderboardItem.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

// A row of the players tab.
class LeaderboardPlayerItem : public LeaderboardItem {
 public:
  struct SceneReferences {
    RankReferences _rank;
    engine::Ref<engine::Text> _nicknameText;
    engine::Ref<engine::Text> _teamNameText;
    engine::Ref<engine::Text> _levelText;
    engine::Ref<engine::Text> _levelCaptionText;
    engine::Ref<engine::Image> _flagImage;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  std::string UserId;
  std::string UserName;
  // Empty for a player without a team; the page then opens no bubble for the row.
  std::string TeamId;
  std::string TeamName;
  // Init passes this position to ArrangeTeamName. Being a const member, it also makes rows
  // non-assignable.
  const engine::Vec2 _teamNicknameTextPos = LeaderboardRowLook::kTeamNicknameTextPos;

  void Init(std::int32_t rank, const std::string& userId, const std::string& nickname, const std::string& countryCode,
            const std::string& teamId, const std::string& teamName, std::int32_t currentLevel, bool isMe,
            std::function<void(LeaderboardPlayerItem*)> onLeaderboardPlayerItemClicked);
  void SetNickname(const std::string& nickname);
  void OnTeamItemClicked();

 private:
  SceneReferences _sceneReferences;
  // Replaced by each Init and called with this row as its argument.
  std::function<void(LeaderboardPlayerItem*)> _onLeaderboardPlayerItemClicked;
};

}  // namespace orvane
