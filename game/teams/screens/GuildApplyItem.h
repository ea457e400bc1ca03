#pragma once
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace orvane {

// The card of one pending application, placed by the chat page: the applicant's name and an
// accept and a reject button, each handing the applicant's id and the card's own object to the
// chat page, which decides what follows.
class GuildApplyItem : public engine::Component {
 public:
  using Callback = std::function<void(const std::string& userId, engine::GameObject* card)>;

  struct SceneReferences {
    engine::Ref<engine::Text> _senderNameText;
    engine::Ref<engine::Button> _acceptButton;
    engine::Ref<engine::Button> _rejectButton;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  void Init(const std::string& userId, const std::string& userName, Callback onAcceptButtonClicked,
            Callback onRejectButtonClicked);
  void OnAcceptButtonClicked();
  void OnRejectButtonClicked();

 private:
  SceneReferences _sceneReferences;
  Callback _onAcceptButtonClicked;
  Callback _onRejectButtonClicked;
  std::string _userId;
  std::string _userName;
};

}  // namespace orvane
