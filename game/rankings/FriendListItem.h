#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/rankings/RankingRecords.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace orvane {

class UserController;

// A row of an older friend list: order, trophies, nickname, the own row highlighted, and the
// picture, which it waits for (the player's own picture for the own row, else the friend's) and
// then shows whole, centred (a picture's sprite is drawn at 100 pixels per unit). Nothing in the
// game makes these rows; the template is there for a list that wants them.
class FriendListItem : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::Text> OrderText;
    engine::Ref<engine::Text> TrophyText;
    engine::Ref<engine::Text> NickNameText;
    engine::Ref<engine::GameObject> Highlighter;
    engine::Ref<engine::Image> ProfileImage;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  bool IsMe = false;
  std::int32_t Order = 0;

  // `friend_` is the shared record whose picture may come later (none: a friend's row waits for
  // ever and shows no picture).
  void Init(std::int32_t order, std::int32_t trophy, const std::string& nickname, bool isMe,
            std::shared_ptr<const Friend> friend_);

 private:
  // Waits while the picture is missing, then sets it.
  engine::Routine SetProfilePicture(bool isMe, std::shared_ptr<const Friend> friend_);

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
};

}  // namespace orvane
