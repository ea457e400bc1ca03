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

}  // namespace orvane
