#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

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
// the background and the tap. The tabbed page's rows derive from it.
//
// On its own it is the row of the older one-board screens (the leaderboard popup's panel and the
// older menu page): rank "{0}.", nickname, flag, level, and a high-score block that shows only
// from level 10,000,000 up; the own row is highlighted and carries the profile's flag.
class LeaderboardItem : public engine::Component {
 public:
  // The older row's parts; missing parts are passed over.
  struct SceneReferences {
    engine::Ref<engine::Text> _rankText;
    engine::Ref<engine::Text> _nicknameText;
    engine::Ref<engine::Text> _currentLevelText;
    engine::Ref<engine::Text> _highScoreText;
    engine::Ref<engine::GameObject> _highScoreParent;
    engine::Ref<engine::Image> _highlightImage;
    engine::Ref<engine::Image> _flagImage;
  };
  struct RankReferences {
    engine::Ref<engine::Text> _rankText;
    // Image i stands for rank i + 1.
    std::vector<engine::Ref<engine::GameObject>> _rankImages;
    engine::Ref<engine::Image> _backgroundImage;
  };

  // Levels up to this one show no high score on an older row.
  static constexpr std::int32_t kHighScoreHiddenUpToLevel = 9'999'999;

  std::int32_t Rank = 0;
  bool IsMe = false;
  const engine::Color _selfBackgroundColor = LeaderboardRowLook::SelfBackground();
  const engine::Color _foreignBackgroundColor = LeaderboardRowLook::ForeignBackground();

  // The row's rectangle (its world position places the bubble).
  engine::RectTransform* Rect() const;

  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }
  // Fills an older row. The flag is the profile's for the own row, else the given code's (in lower
  // case).
  void Init(std::int32_t rank, const std::string& nickname, const std::string& countryCode, std::int32_t currentLevel,
            std::int32_t highScore, bool isMe);
  void SetNickname(const std::string& text);

 protected:
  // The rank as a number, or its image for 1 .. the number of images; the background.
  void ArrangeRank(const RankReferences& r, std::int32_t rank, bool isMe) const;

 private:
  SceneReferences _sceneReferences;
};

}  // namespace orvane
