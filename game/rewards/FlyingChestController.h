#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/rewards/FlyingChestDirections.h"

namespace engine {
class BoxCollider;
class Camera;
class RectTransform;
}  // namespace engine

namespace orvane {

class AdvertisementController;
class FlyingChestItem;
class GamePlaySceneController;
class InformationTextController;
class InputController;
class ParticleSpawner;
class PopupController;
class RewardController;
class UserController;

// The chest in a bubble that can float over a level. Shown (only when a caller asks: nothing in
// the level flow does), it scales in at a random point of the canvas's middle, then flies from
// edge to edge in game time, wobbling its bubble at each edge. A tap on it (a ray of 40 units from
// the main camera against its collider on layer 23) offers a rewarded video ("FlyingReward"); a
// video that paid (rewarded, or up for 20 s) hides the chest, pauses the game and queues the
// reward popup, whose close resumes the game. A video that fails, fails to display or pays
// nothing hides the chest without a reward. At most one chest per scene and, through the stored
// level, one chest video per level. A component of "GameplayScene".
class FlyingChestController : public engine::Component {
 public:
  using FlyingChestDirections = orvane::FlyingChestDirections;

  static constexpr int kWatchLayer = 23;
  static constexpr int _watchLayerMask = 1 << kWatchLayer;
  static constexpr float _flyDurationDistanceMultiplier = 0.02f;
  static constexpr float kMinFlyDuration = 4.0f;
  static constexpr float kMaxFlyDuration = 12.0f;
  static constexpr float kMinFlyDistance = 100.0f;
  static constexpr float kTapRayLength = 40.0f;
  static constexpr const char* kRewardedPlacement = "FlyingReward";
  static constexpr const char* kNoVideoText = "No video available!";
  static constexpr engine::Vec2 _bubbleFirstScale{0.9f, 1.1f};
  static constexpr engine::Vec2 _bubbleSecondScale{1.1f, 0.9f};

  struct SceneReferences {
    engine::Ref<GamePlaySceneController> _gamePlaySceneController;
    engine::Ref<InputController> _inputController;
    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<FlyingChestItem> _flyingChestItem;
    std::string _bubbleParticleSpawnerPrefab;
    engine::Ref<engine::RectTransform> _flyingChestRectTransform;
    engine::Ref<engine::RectTransform> _canvasRectTransform;
    // The chest's tap target: a box on layer 23 that follows the chest on the camera's canvas plane.
    engine::Ref<engine::BoxCollider> _chestCollider;
    float _flyTopOffset = 0;
    float _flyBottomOffset = 0;
    float _flyRightOffset = 0;
    float _flyLeftOffset = 0;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Start() override;
  void OnDestroy() override;

  // False once the chest was shown in this scene; else the player's level is above 3 and not the
  // level of the last chest video.
  bool IsShowFlyingRewardAvailable() const;
  // Ignored when the chest was already shown in this scene.
  void ShowFlyingChestItem();
  // Ignored unless shown: stops listening to taps and ads, stops the flight and plays the hide
  // animation (or hides at once). The chest stays counted as shown.
  void HideFlyingChestItem(bool hideImmediate);
  // Clears the flags, kills the tweens and returns a running bubble particle to its pool.
  void ResetFlyingChestItem();

  // The placement rules, in canvas units (anchored positions centred on the canvas).
  struct FlightArea {
    engine::Vec2 canvasSize;
    float top = 0, bottom = 0, right = 0, left = 0;
  };
  static engine::Vec2 RandomStartPoint(const FlightArea& area);
  static engine::Vec2 RandomEdgePoint(const FlightArea& area, FlyingChestDirections direction);
  static float FlyDuration(float distance);

  bool IsShown() const { return _isFlyingChestItemShowed; }
  bool IsTapped() const { return _isRewardedClicked; }
  FlyingChestDirections CurrentDirection() const { return _currentFlyingChestDirection; }
  engine::Vec2 CurrentTarget() const { return _currentFlyPos; }
  float CurrentFlightDuration() const { return _currentFlightDuration; }

 private:
  void PrepareFlyingChestItem();
  void StartFlying();
  void FlyToNextEdge();
  void PlayBubbleAnimation();
  void PlayBubbleParticle();
  void OnTouchDown();
  void FitCollider();
  void StopListeningToVideo();
  void OnRewardedAdRewarded();
  void OnRewardedAdClosed();
  void OnRewardedAdFailed();
  void KillTweens();
  FlightArea Area() const;

  SceneReferences _sceneReferences;
  engine::Ref<AdvertisementController> _advertisementController;
  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<RewardController> _rewardController;
  engine::Ref<InformationTextController> _informationTextController;
  bool _isFlyingChestItemShowed = false;
  bool _isRewardedClicked = false;
  bool _rewardedWatched = false;
  bool _listeningToTouches = false;
  bool _listeningToVideo = false;
  engine::Vec2 _canvasSize{0, 0};
  engine::Vec2 _currentFlyPos{0, 0};
  engine::Vec2 _previousFlyPos{0, 0};
  float _currentFlightDuration = 0;
  FlyingChestDirections _currentFlyingChestDirection = FlyingChestDirections::None;
  engine::Tween _flyTweener;
  engine::Sequence _bubbleSequence;
  engine::Ref<ParticleSpawner> _bubbleParticleSpawner;
  engine::RaycastHit _hit;
  static constexpr std::array<FlyingChestDirections, 4> _allFlyingChestDirections{
      FlyingChestDirections::Top, FlyingChestDirections::Bottom, FlyingChestDirections::Right,
      FlyingChestDirections::Left};
};

}  // namespace orvane
