#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "game/core/Popup.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

class LifeController;
class PopupController;
class SceneLoadingController;
class UserController;

// The endless run's result: the score, the player's best, a rank-up marker that bobs unless the
// total score is exactly 1, a leaderboard button (the leaderboard popup, then this popup again
// with the same score), replay (through the lives popup when no life is left) and close to the
// menu. The endless run plays in "CrowdRunnerScene", so replay reopens that scene.
class InfinityLevelEndPopup : public Popup {
 public:
  struct SceneReferences {
    engine::Ref<engine::Text> _currentScoreText;
    engine::Ref<engine::Text> _bestScoreText;
    engine::Ref<engine::RectTransform> _leaderboardRankUp;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& References() const { return _sceneReferences; }

  static constexpr const char* kReplayScene = "CrowdRunnerScene";
  static constexpr const char* kMenuScene = "MenuScene";
  static constexpr float kBobHeight = 5.0f;
  static constexpr float kBobSeconds = 0.6f;

  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void OnLeaderboardButtonClicked();
  void OnReplayButtonClicked();
  void OnCloseButtonClicked() override;
  void HideLeaderboardRankUp();

  std::int32_t Score() const { return _score; }

 private:
  void OpenScene(const char* scene) const;

  SceneReferences _sceneReferences;
  std::int32_t _score = 0;
  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<LifeController> _lifeController;
  engine::Ref<SceneLoadingController> _sceneLoadingController;
};

}  // namespace orvane
