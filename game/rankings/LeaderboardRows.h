#pragma once
// The rows of the leaderboard tabs: a player, a team and a friend. A row shows what it is given
// and reports a tap; the pages decide what a tap does.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

class CountryFlagController;
class GuildBadgeController;
class UserController;

// The colours and the team-name place the rows share.
struct LeaderboardRowLook {
  static engine::Color SelfBackground() { return engine::Color::FromBytes(255, 186, 0, 255); }
  static engine::Color ForeignBackground() { return engine::Color::FromBytes(58, 58, 58, 255); }
  static engine::Color White() { return engine::Color::FromBytes(255, 255, 255, 255); }
  static engine::Color SelfCaption() { return engine::Color::FromBytes(161, 119, 3, 255); }
  static engine::Color ForeignCaption() { return engine::Color::FromBytes(128, 128, 128, 255); }
  static engine::Color SelfTeamName() { return engine::Color::FromBytes(161, 119, 3, 255); }
  static engine::Color ForeignTeamName() { return engine::Color::FromBytes(153, 153, 153, 255); }
  static constexpr engine::Vec2 kTeamNicknameTextPos{108, 9};
};

// What every row has: the rank (a number, or rank image rank - 1 for the ranks that have one),
// the background and the tap.
class LeaderboardItem : public engine::Component {
 public:
  struct RankReferences {
    engine::Ref<engine::Text> _rankText;
    // Image i stands for rank i + 1.
    std::vector<engine::Ref<engine::GameObject>> _rankImages;
    engine::Ref<engine::Image> _backgroundImage;
  };

  std::int32_t Rank = 0;
  const engine::Color _selfBackgroundColor = LeaderboardRowLook::SelfBackground();
  const engine::Color _foreignBackgroundColor = LeaderboardRowLook::ForeignBackground();

  // The row's rectangle (its world position places the bubble).
  engine::RectTransform* Rect() const;

 protected:
  // The rank as a number, or its image for 1 .. the number of images; the background.
  void ArrangeRank(const RankReferences& r, std::int32_t rank, bool isMe) const;
};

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
  std::string TeamId;
  std::string TeamName;
  bool IsMe = false;
  const engine::Vec2 _teamNicknameTextPos = LeaderboardRowLook::kTeamNicknameTextPos;

  void Init(std::int32_t rank, const std::string& userId, const std::string& nickname, const std::string& countryCode,
            const std::string& teamId, const std::string& teamName, std::int32_t currentLevel, bool isMe,
            std::function<void(LeaderboardPlayerItem*)> onLeaderboardPlayerItemClicked);
  void SetNickname(const std::string& nickname);
  void OnTeamItemClicked();

 private:
  SceneReferences _sceneReferences;
  std::function<void(LeaderboardPlayerItem*)> _onLeaderboardPlayerItemClicked;
};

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
  bool IsMe = false;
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

// The view-team bubble of a tab: shown at a tapped row, above or below it by the row's height on
// the list; the next touch that begins elsewhere hides it.
class LeaderboardOperationsItem : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::RectTransform> _operationsItem;
    engine::Ref<engine::RectTransform> _operationsContent;
    engine::Ref<engine::Image> _backgroundImage;
    engine::Ref<engine::GameObject> _topArrow;
    engine::Ref<engine::GameObject> _bottomArrow;
    engine::Ref<engine::Button> _viewTeamButton;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  const engine::Vec2 _showItemTopOffset{74.7f, -74.0f};
  const engine::Vec2 _showItemBottomOffset{74.7f, 20.0f};
  static constexpr float kShowSeconds = 0.32f;

  bool IsShown() const;
  void Update() override;
  void OnDestroy() override;

 protected:
  explicit LeaderboardOperationsItem(std::string buttonTag) : _buttonTag(std::move(buttonTag)) {}
  void Show(const engine::Vec3& leaderboardItemPosition, std::function<void()> onViewTeam);
  void Hide();
  void ViewTeam();

 private:
  SceneReferences _sceneReferences;
  std::string _buttonTag;
  std::function<void()> _onViewTeam;
  // The running show animation.
  engine::Sequence _showSequence;
};

class LeaderboardPlayerOperationsItem : public LeaderboardOperationsItem {
 public:
  static constexpr const char* kButtonTag = "LeaderboardPlayerOperationsButton";
  LeaderboardPlayerOperationsItem() : LeaderboardOperationsItem(kButtonTag) {}
  void ShowLeaderboardPlayerOperations(const engine::Vec3& leaderboardItemPosition, std::function<void()> onViewTeam) {
    Show(leaderboardItemPosition, std::move(onViewTeam));
  }
  void HideLeaderboardPlayerOperations() { Hide(); }
  void OnViewTeamButtonClicked() { ViewTeam(); }
};

class LeaderboardTeamOperationsItem : public LeaderboardOperationsItem {
 public:
  static constexpr const char* kButtonTag = "LeaderboardTeamOperationsButton";
  LeaderboardTeamOperationsItem() : LeaderboardOperationsItem(kButtonTag) {}
  void ShowLeaderboardTeamOperations(const engine::Vec3& leaderboardItemPosition, std::function<void()> onViewTeam) {
    Show(leaderboardItemPosition, std::move(onViewTeam));
  }
  void HideLeaderboardTeamOperations() { Hide(); }
  void OnViewTeamButtonClicked() { ViewTeam(); }
};

}  // namespace orvane
