#pragma once
#include <cstdint>
#include <functional>
#include <memory>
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

// The card of one member's open help request on the team chat: who asks, the lives (or energy)
// received so far out of 5 with a bar, and, on other members' cards, the help button. The card
// only draws and reports the press: the chat page decides whether help goes out and keeps the list
// of helping members, which the card shares with it (the page adds to it in place).
class GuildHelpItem : public engine::Component {
 public:
  static constexpr std::int32_t kHelpCount = 5;
  using SendHelpCallback =
      std::function<void(const std::string& requestUserId, const std::string& requestUserName,
                         std::int32_t remainingCount, const std::shared_ptr<std::vector<std::string>>& helpedMembers)>;

  struct SceneReferences {
    engine::Ref<engine::Text> _senderNameText;
    engine::Ref<engine::Text> _senderDescText;
    engine::Ref<engine::Text> _helpReceivedDescText;
    engine::Ref<engine::Text> _remainingText;
    engine::Ref<engine::Image> _remainingFillImage;
    engine::Ref<engine::GameObject> _activeState;
    engine::Ref<engine::GameObject> _inactiveState;
    engine::Ref<engine::GameObject> _lifeParent;
    engine::Ref<engine::GameObject> _energyParent;
    engine::Ref<engine::RectTransform> _sliderRectTransform;
    engine::Ref<engine::Button> _helpButton;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  // Draws the card; `userId` is the player's own id, `isEnergy` the energy variant of the game.
  void Init(const std::string& userId, const std::string& requestUserId, const std::string& requestUserName,
            std::int32_t remainingCount, std::shared_ptr<std::vector<std::string>> helpedMembers,
            SendHelpCallback onSendHelp, bool isEnergy);
  // The active look when true, the inactive one when false.
  void SetSendHelpButtonStatus(bool status);
  void OnSendHelpButtonClicked();

  const std::string& GetRequestUserId() const { return _requestUserId; }
  const std::string& GetRequestUserName() const { return _requestUserName; }
  std::int32_t GetRemainingCount() const { return _remainingCount; }
  const std::shared_ptr<std::vector<std::string>>& GetHelpedMembers() const { return _helpedMembers; }

  engine::Vec2 _selfHelpSliderProgressAnchoredPos{15.0f, -21.6f};
  engine::Vec2 _foreignSliderProgressAnchoredPos{-16.0f, -21.6f};

 private:
  SceneReferences _sceneReferences;
  std::string _requestUserId;
  std::string _requestUserName;
  std::int32_t _remainingCount = kHelpCount;
  std::shared_ptr<std::vector<std::string>> _helpedMembers;
  SendHelpCallback _onSendHelp;
};

}  // namespace orvane
