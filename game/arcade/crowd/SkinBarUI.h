#pragma once
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace orvane {

class AudioController;
class CrowdRunLevelController;
class SkinUI;
class UserController;

// The skin shop's button on the crowd runner's screen: a tap opens the shop afresh.
class SkinBarUI : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<SkinUI> _skinUI;
    engine::Ref<CrowdRunLevelController> _gamePlaySceneController;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  void Awake() override;
  void OnSkinButtonClicked();

 private:
  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<AudioController> _audioController;
};

}  // namespace orvane
