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

// A row of the friends tab: the level once the friend's gift is collected, the collect button
// while it waits (never both), with a preloader while a claim is out.
class LeaderboardFriendItem : public LeaderboardItem {
 public:
  struct SceneReferences {
    RankReferences _rank;
    engine::Ref<engine::Text> _nicknameText;
    engine::Ref<engine::Text> _teamNameText;
    engine::Ref<engine::Text> _levelText;
    engine::Ref<engine::Text> _levelCaptionText;
    engine::Ref<engine::Text> _giftGoldCountText;
    engine::Ref<engine::Image> _flagImage;
    engine::Ref<engine::GameObject> _levelParent;
    engine::Ref<engine::Button> _collectButton;
    engine::Ref<engine::GameObject> _preloader;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  std::string UserId;
  std::string UserName;
  std::string TeamId;
  std::string TeamName;
  const engine::Vec2 _teamNicknameTextPos = LeaderboardRowLook::kTeamNicknameTextPos;

  void Init(std::int32_t rank, const std::string& userId, const std::string& nickname, const std::string& countryCode,
            const std::string& teamId, const std::string& teamName, std::int32_t currentLevel, bool isMe,
            bool isCollected, std::function<void(LeaderboardFriendItem*)> onClaimButtonClicked);
  // The level (collected) or the collect button (waiting).
  void ArrangeAppropriateButton(bool isCollected);
  void ShowPreLoader();
  void HidePreLoader();
  void SetNickname(const std::string& nickname);
  bool IsCollected() const { return _isCollected; }
  void OnCollectButtonClicked();
  void OnFriendItemClicked() {}

 private:
  SceneReferences _sceneReferences;
  std::function<void(LeaderboardFriendItem*)> _onClaimButtonClicked;
  bool _isCollected = true;
};

}  // namespace orvane
