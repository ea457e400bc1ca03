#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace orvane {

class UserController;
class AdvertisementController;

// The small label beside a free-gold video button that shows how many counting rewarded videos
// are left today: the profile's remaining limit as a plain number, shown again on every change.
class RewardedVideoLimitUI : public engine::Component {
 public:
  // Set by the scene before the component starts.
  struct SceneReferences {
    engine::Ref<engine::Text> _remainingRewardedVideoLimitText;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = references; }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Start() override;
  void OnDestroy() override;

 private:
  void OnRewardedVideoRemainingLimitChanged(std::int32_t change);
  void ShowRemainingLimit();

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<AdvertisementController> _advertisementController;
};

}  // namespace orvane
