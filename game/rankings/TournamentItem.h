#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace orvane {

struct TournamentReward;

// One row of the solo tournament's ranking: rank, flag, nickname, stars and the prize of the rank.
// The prize shows as gold when it has gold, else as the power-up count ("x5"), else not at all;
// the separator shows with a prize. The player's own row has its own background colour and the
// profile's flag.
class TournamentItem : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::Text> _rankText;
    engine::Ref<engine::Text> _nicknameText;
    engine::Ref<engine::Text> _brickAmountText;
    engine::Ref<engine::Text> _goldRewardText;
    engine::Ref<engine::Text> _powerUpRewardText;
    engine::Ref<engine::Image> _backgroundImage;
    engine::Ref<engine::Image> _flagImage;
    engine::Ref<engine::GameObject> _goldRewardParent;
    engine::Ref<engine::GameObject> _powerUpRewardParent;
    engine::Ref<engine::GameObject> _noRewardParent;
    engine::Ref<engine::GameObject> _rewardSeparator;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  static engine::Color SelfBackgroundColor() { return engine::Color::FromBytes(255, 186, 0, 255); }
  static engine::Color ForeignBackgroundColor() { return engine::Color::FromBytes(35, 35, 35, 255); }

  std::int32_t Rank = 0;
  bool IsMe = false;

  void Init(std::int32_t rank, const std::string& nickname, const std::string& countryCode, std::int32_t brickAmount,
            bool isMe, const TournamentReward& tournamentReward);

 private:
  SceneReferences _sceneReferences;
};

}  // namespace orvane
