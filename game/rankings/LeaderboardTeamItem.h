/*
 * Describes a row of a team board and the contract between the row and the page that lists it. The
 * page calls Init with the row's data and a click callback, and that callback hands back the row
 * itself, from which the page reads the team id.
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

// A row of the teams tab.
class LeaderboardTeamItem : public LeaderboardItem {
 public:
  struct SceneReferences {
    RankReferences _rank;
    engine::Ref<engine::Text> _teamNameText;
    engine::Ref<engine::Text> _totalScoreText;
    engine::Ref<engine::Text> _scoreCaptionText;
    engine::Ref<engine::Image> _badgeImage;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  // An empty id makes the page ignore a tap on this row.
  std::string TeamId;
  std::string TeamName;
  bool IsMyTeam = false;

  void Init(std::int32_t rank, const std::string& teamId, const std::string& teamName, std::int32_t badgeId,
            std::int32_t totalScore, bool isMyTeam,
            std::function<void(LeaderboardTeamItem*)> onLeaderboardTeamItemClicked);
  void OnTeamItemClicked();

 private:
  SceneReferences _sceneReferences;
  std::function<void(LeaderboardTeamItem*)> _onLeaderboardTeamItemClicked;
};

}  // namespace orvane
