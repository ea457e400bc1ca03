#pragma once
#include <cstdint>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/IVexoScrollPoolItem.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace orvane {

class UserController;
class GuildBadgeController;
class GuildBadgeSelectPopup;

// One cell of the badge picker: bound to entry i it stands for badge i + 1 (an entry past the last
// badge shows nothing); a tap hands the badge to the picker it was found under.
class GuildBadgeItem : public engine::Component, public IVexoScrollPoolItem {
 public:
  struct SceneReferences {
    engine::Ref<engine::Image> _badgeImage;
    engine::Ref<engine::Button> _badgeItemButton;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  void Awake() override;
  void Setup(int index) override;
  void InitializeUI();
  void OnBadgeItemButtonClicked();

  std::int32_t BadgeId() const { return _badgeId; }

 private:
  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<GuildBadgeController> _guildBadgeController;
  engine::Ref<GuildBadgeSelectPopup> _guildBadgeSelectPopup;
  std::int32_t _badgeId = 0;
};

}  // namespace orvane
