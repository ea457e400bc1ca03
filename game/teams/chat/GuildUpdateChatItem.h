#pragma once
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

// One text bubble of the team chat: the sender's name ("you" on the player's own bubbles), the
// message as typed, and how long ago it was sent when a time is given. The chat page measures the
// message and hands the bubble its height; the bubble sizes itself and its background from it.
// Names and messages come from other players, so both texts show as typed, tags and all.
class GuildUpdateChatItem : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::Text> _guildChatSenderNameText;
    engine::Ref<engine::Text> _guildChatMessageText;
    engine::Ref<engine::Text> _guildChatTimeText;
    engine::Ref<engine::Image> _guildChatBackgroundImage;
    engine::Ref<engine::GameObject> _guildChatMessageContent;
    engine::Ref<engine::RectTransform> _guildChatItemRectTransform;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  // Without a time.
  void Init(bool isOwn, const std::string& senderName, const std::string& message, float measuredHeight);
  // With the time text ("… ago").
  void InitWithChatTime(bool isOwn, const std::string& senderName, const std::string& message,
                        const std::string& chatTime, float measuredHeight);

  // The bubble's height for a message measured at `measuredHeight`; its background is this times
  // _backgroundSizeMultiplier.
  float BubbleHeight(float measuredHeight) const {
    return _initialGuildChatItemSize + _messageSizeMultiplier * measuredHeight;
  }

  float _initialGuildChatItemSize = 36.0f;
  float _messageSizeMultiplier = 0.6f;
  float _backgroundSizeMultiplier = 3.2333333f;

 private:
  void Fill(bool isOwn, const std::string& senderName, const std::string& message, const std::string* chatTime,
            float measuredHeight);

  SceneReferences _sceneReferences;
};

}  // namespace orvane
