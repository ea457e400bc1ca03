/*
 * Runs the chest through show, flight, tap, video and hide as a chain of callbacks: the finished
 * scale-in starts the flight, each finished flight starts the next, and ad events take over after
 * a tap. The shown flag admits one run until ResetFlyingChestItem, the clicked flag stops flight
 * and further taps, and two listening flags pair subscriptions with their removal. Flight is
 * worked out in canvas units but taps are tested in world space, so FitCollider must carry the
 * chest's rectangle over to the box before a ray or particle uses it.
 */
#include "game/rewards/FlyingChestController.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/RectLayout.h"
#include "game/core/ControllerManager.h"
#include "game/core/InformationTextController.h"
#include "game/core/PopupController.h"
#include "game/core/TimeController.h"
#include "game/gameplay/board/InputController.h"
#include "game/gameplay/board/ParticleSpawner.h"
#include "game/gameplay/course/GamePlaySceneController.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/profile/UserController.h"
#include "game/rewards/FlyingChestItem.h"
#include "game/rewards/FlyingChestRewardPopupArgs.h"
#include "game/rewards/RewardController.h"

namespace orvane {
namespace {

constexpr float kShowStartScale = 0.3f;
constexpr float kShowDuration = 0.6f;
// Slightly above full size, so the chest swells before the bubble bursts.
constexpr float kHideScale = 1.1f;
constexpr float kHideDuration = 0.3f;
// One of three equal steps: a wobble lasts 0.6 s and ends well before the shortest flight of 4 s
// does.
constexpr float kBubbleStepDuration = 0.2f;
constexpr float kBubbleParticleSeconds = 1.0f;
constexpr float kBubbleParticleRotationX = -118.0f;
constexpr float kInfoTextStartY = -80.0f;
constexpr float kInfoTextRise = 30.0f;
// The level must exceed this, so level 3 is refused and level 4 is the first to qualify.
constexpr int kMinimumLevel = 3;
// A canvas too small for any target 100 units away still gets a flight after this many tries.
constexpr int kMaxTargetTries = 64;

}  // namespace

void FlyingChestController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _advertisementController = registry->AdvertisementController;
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _rewardController = registry->RewardController;
    _informationTextController = registry->InformationTextController;
  }
  if (engine::RectTransform* canvas = _sceneReferences._canvasRectTransform.Get()) {
    _canvasSize = engine::RectLayout::GetSize(canvas);
  }
  if (engine::RectTransform* chest = _sceneReferences._flyingChestRectTransform.Get()) {
    // A caller may show the chest before Start has run; hiding it then would leave an invisible
    // chest in flight.
    if (!_isFlyingChestItemShowed) chest->GetGameObject()->SetActive(false);
  }
}

// Leaves the touch and ad events, since one raised later would otherwise call into a destroyed
// component.
void FlyingChestController::OnDestroy() {
  KillTweens();
  if (_listeningToTouches) {
    if (InputController* input = _sceneReferences._inputController.Get()) {
      input->OnTouchDown.Unsubscribe(this, &FlyingChestController::OnTouchDown);
    }
  }
  StopListeningToVideo();
}

FlyingChestController::FlightArea FlyingChestController::Area() const {
  FlightArea area;
  area.canvasSize = _canvasSize;
  // The negated test sends zero, negative and NaN sizes on either axis to a fresh measurement.
  // That covers a call made before Start, or a canvas that had no size when Start cached it.
  if (!(area.canvasSize.x > 0 && area.canvasSize.y > 0)) {
    if (engine::RectTransform* canvas = _sceneReferences._canvasRectTransform.Get()) {
      area.canvasSize = engine::RectLayout::GetSize(canvas);
    }
  }
  area.top = _sceneReferences._flyTopOffset;
  area.bottom = _sceneReferences._flyBottomOffset;
  area.right = _sceneReferences._flyRightOffset;
  area.left = _sceneReferences._flyLeftOffset;
  return area;
}

// Draws from the middle half of the canvas, narrowed by the margins. On a 1080 x 1920 canvas with
// margins of 100, x lies within 270 - 100 = 170 of the centre and y within 480 - 100 = 380.
engine::Vec2 FlyingChestController::RandomStartPoint(const FlightArea& area) {
  const float w = area.canvasSize.x;
  const float h = area.canvasSize.y;
  return {engine::Random::Range(area.right - w / 4, w / 4 - area.left),
          engine::Random::Range(area.bottom - h / 4, h / 4 - area.top)};
}

// One coordinate is fixed on the inset edge and the other is drawn along it. On a 1080 x 1920
// canvas with margins of 100, Top gives y = 960 - 100 = 860 with x from -440 to 440. None gives
// the centre.
engine::Vec2 FlyingChestController::RandomEdgePoint(const FlightArea& area, FlyingChestDirections direction) {
  const float w = area.canvasSize.x;
  const float h = area.canvasSize.y;
  switch (direction) {
    case FlyingChestDirections::Top:
      return {engine::Random::Range(area.right - w / 2, w / 2 - area.left), h / 2 - area.top};
    case FlyingChestDirections::Bottom:
      return {engine::Random::Range(area.right - w / 2, w / 2 - area.left), area.bottom - h / 2};
    case FlyingChestDirections::Right:
      return {w / 2 - area.right, engine::Random::Range(area.bottom - h / 2, h / 2 - area.top)};
    case FlyingChestDirections::Left:
      return {area.left - w / 2, engine::Random::Range(area.bottom - h / 2, h / 2 - area.top)};
    case FlyingChestDirections::None: break;
  }
  return {0, 0};
}

// The multiplier means 50 units per second before clamping: 400 units take 8 s, while 100 units
// are raised from 2 s to 4 s and 900 units are cut from 18 s to 12 s.
float FlyingChestController::FlyDuration(float distance) {
  return std::clamp(distance * _flyDurationDistanceMultiplier, kMinFlyDuration, kMaxFlyDuration);
}

bool FlyingChestController::IsShowFlyingRewardAvailable() const {
  if (_isFlyingChestItemShowed) return false;
  const UserController* user = _userController.Get();
  if (user == nullptr) return false;
  const int level = user->GetUserLevel();
  return level > kMinimumLevel && level != user->GetLastFlyingChestRewardWatchedLevel();
}

void FlyingChestController::ShowFlyingChestItem() {
  if (_isFlyingChestItemShowed) return;
  engine::RectTransform* chest = _sceneReferences._flyingChestRectTransform.Get();
  if (chest == nullptr) {
    engine::Debug::LogWarning("FlyingChestController: the scene has no chest; nothing is shown");
    return;
  }
  // Set only after the chest check, so a scene without a chest does not use up its single showing.
  _isFlyingChestItemShowed = true;
  // ResetFlyingChestItem leaves the touch subscription and its flag alone, so this test keeps a
  // show after a reset from subscribing twice.
  if (InputController* input = _sceneReferences._inputController.Get(); input != nullptr && !_listeningToTouches) {
    input->OnTouchDown.Subscribe(this, &FlyingChestController::OnTouchDown);
    _listeningToTouches = true;
  }
  // Has to come before the new tween is stored, because it kills whatever _flyTweener holds, and
  // before activation, so the chest does not appear at its old position.
  PrepareFlyingChestItem();
  chest->SetLocalScale({kShowStartScale, kShowStartScale, kShowStartScale});
  // Activation must precede the burst: FitCollider moves the box only while the chest is active,
  // and the burst spawns at the box.
  chest->GetGameObject()->SetActive(true);
  PlayBubbleParticle();
  // The callback looks the controller up again through the Ref, so a completion that arrives after
  // the controller is gone does nothing.
  const engine::Ref<FlyingChestController> self(this);
  _flyTweener =
      engine::Tween::Scale(chest, 1.0f, kShowDuration).SetEase(engine::Ease::OutQuad).SetLink(this).OnComplete([self] {
        if (FlyingChestController* controller = self.Get()) controller->StartFlying();
      });
}

void FlyingChestController::PrepareFlyingChestItem() {
  _isRewardedClicked = false;
  _rewardedWatched = false;
  KillTweens();
  // None matches no edge, so the first flight may pick from all four.
  _currentFlyingChestDirection = FlyingChestDirections::None;
  _currentFlyPos = RandomStartPoint(Area());
  _previousFlyPos = _currentFlyPos;
  if (engine::RectTransform* chest = _sceneReferences._flyingChestRectTransform.Get()) {
    chest->SetAnchoredPosition(_currentFlyPos);
  }
}

void FlyingChestController::StartFlying() { FlyToNextEdge(); }

// Starts one flight whose completion calls this method again, so the chest keeps flying until the
// tween is killed or the clicked flag is set. The distance is measured from the chest's actual
// position, not from the stored target.
void FlyingChestController::FlyToNextEdge() {
  engine::RectTransform* chest = _sceneReferences._flyingChestRectTransform.Get();
  if (chest == nullptr || _isRewardedClicked) return;
  const FlightArea area = Area();
  const engine::Vec2 from = chest->GetAnchoredPosition();
  FlyingChestDirections direction = FlyingChestDirections::None;
  engine::Vec2 target = from;
  std::vector<FlyingChestDirections> candidates;
  // Edge and point are both redrawn until the target is far enough, since a neighbouring edge can
  // be just around the corner: from (440, 850) on the right to (430, 860) at the top is only about
  // 14 units. When every try falls short, the last draw is used.
  for (int attempt = 0; attempt < kMaxTargetTries; ++attempt) {
    candidates.clear();
    for (FlyingChestDirections d : _allFlyingChestDirections) {
      // At most one of the four edges is left out, so the index below has three or four choices
      // and the list is not empty.
      if (d != _currentFlyingChestDirection) candidates.push_back(d);
    }
    direction = candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
    target = RandomEdgePoint(area, direction);
    if (glm::length(target - from) >= kMinFlyDistance) break;
  }
  _previousFlyPos = _currentFlyPos;
  _currentFlyPos = target;
  _currentFlyingChestDirection = direction;
  _currentFlightDuration = FlyDuration(glm::length(target - from));
  const engine::Ref<FlyingChestController> self(this);
  _flyTweener = engine::Tween::To(
                    chest, [chest] { return chest->GetAnchoredPosition(); },
                    [chest](engine::Vec2 p) { chest->SetAnchoredPosition(p); }, target, _currentFlightDuration)
                    .SetEase(engine::Ease::OutSine)
                    .SetLink(this)
                    .OnComplete([self] {
                      FlyingChestController* controller = self.Get();
                      if (controller == nullptr) return;
                      controller->PlayBubbleAnimation();
                      controller->FlyToNextEdge();
                    });
}

void FlyingChestController::PlayBubbleAnimation() {
  const FlyingChestItem* item = _sceneReferences._flyingChestItem.Get();
  engine::Image* bubble = item != nullptr ? item->BubbleImage.Get() : nullptr;
  if (bubble == nullptr) return;
  engine::Transform* t = bubble->GetTransform();
  // An unfinished wobble is dropped first, so that two sequences do not drive the same scale.
  _bubbleSequence.Kill();
  _bubbleSequence = engine::Tween::Sequence();
  _bubbleSequence
      .Append(engine::Tween::Scale(t, {_bubbleFirstScale.x, _bubbleFirstScale.y, 1.0f}, kBubbleStepDuration)
                  .SetEase(engine::Ease::OutQuad))
      .Append(engine::Tween::Scale(t, {_bubbleSecondScale.x, _bubbleSecondScale.y, 1.0f}, kBubbleStepDuration)
                  .SetEase(engine::Ease::OutQuad))
      .Append(engine::Tween::Scale(t, {1.0f, 1.0f, 1.0f}, kBubbleStepDuration).SetEase(engine::Ease::OutQuad))
      .SetLink(this);
}

// Lays the box over the chest as the camera sees it. The chest's world rectangle serves as screen
// coordinates, and its corners are projected at the depth the box already has along the view
// direction, so refitting keeps that depth. For a hidden chest the box is only disabled and stays
// where it was.
void FlyingChestController::FitCollider() {
  engine::BoxCollider* box = _sceneReferences._chestCollider.Get();
  engine::Camera* camera = _sceneReferences._mainCamera.Get();
  engine::RectTransform* chest = _sceneReferences._flyingChestRectTransform.Get();
  if (box == nullptr || camera == nullptr || chest == nullptr) return;
  const bool shown = chest->GetGameObject()->ActiveInHierarchy();
  box->SetEnabled(shown);
  if (!shown) return;
  const engine::Rect screen = engine::RectLayout::GetWorldRect(chest);
  engine::Transform* view = camera->GetTransform();
  engine::Transform* area = box->GetTransform();
  const float depth = glm::dot(area->GetPosition() - view->GetPosition(), view->Forward());
  const engine::Vec3 lo = camera->ScreenToWorldPoint({screen.x, screen.y, depth});
  const engine::Vec3 hi = camera->ScreenToWorldPoint({screen.x + screen.width, screen.y + screen.height, depth});
  const engine::Vec2 centre = screen.Center();
  area->SetPositionAndRotation(camera->ScreenToWorldPoint({centre.x, centre.y, depth}), view->GetRotation());
  // The diagonal is measured along the camera's own axes, so a turned camera still yields the
  // width and height it sees. With an unrotated camera, a diagonal of (2, 3, 0) gives a box of 2 x
  // 3 x 0.1.
  box->SetSize({std::fabs(glm::dot(hi - lo, view->Right())), std::fabs(glm::dot(hi - lo, view->Up())), 0.1f});
}

void FlyingChestController::PlayBubbleParticle() {
  const std::string& prefab = _sceneReferences._bubbleParticleSpawnerPrefab;
  engine::BoxCollider* box = _sceneReferences._chestCollider.Get();
  if (prefab.empty() || box == nullptr) return;
  // The box's position stands in for the chest's place in the world, so it has to be refitted
  // before the effect spawns there.
  FitCollider();
  engine::GameObject* effect = engine::ObjectPool::Current().Spawn(
      prefab, box->GetTransform()->GetPosition(), engine::EulerToQuat({kBubbleParticleRotationX, 0, 0}));
  ParticleSpawner* spawner = effect != nullptr ? effect->GetComponentInChildren<ParticleSpawner>() : nullptr;
  if (spawner != nullptr) spawner->PlayParticle(kBubbleParticleSeconds);
  // Kept so that ResetFlyingChestItem can stop a running burst; it becomes null when no effect or
  // spawner was found.
  _bubbleParticleSpawner = spawner;
}

void FlyingChestController::OnTouchDown() {
  if (_isRewardedClicked) return;
  engine::Camera* camera = _sceneReferences._mainCamera.Get();
  if (camera == nullptr) return;
  const engine::Vec2 point = engine::Input::TouchCount() > 0 ? engine::Input::GetTouch(0).position : engine::Vec2{0, 0};
  const engine::Ray ray = camera->ScreenPointToRay(point);
  // The box is refitted on demand, not every frame, so in flight it falls behind the chest. It
  // must be moved, and the move passed to physics, before the ray is cast, or the tap would be
  // tested against an old place.
  FitCollider();
  engine::Physics::SyncTransforms();
  if (!engine::Physics::Raycast(ray.origin, ray.direction, _hit, kTapRayLength, _watchLayerMask)) return;
  AdvertisementController* ads = _advertisementController.Get();
  // Without a video only the text appears: flight, stored level and clicked flag stay untouched,
  // so the player can tap again.
  if (ads == nullptr || !ads->IsRewardedVideoLoaded()) {
    if (InformationTextController* info = _informationTextController.Get()) {
      info->ShowInfoText(kNoVideoText, kInfoTextStartY, kInfoTextRise, false);
    }
    return;
  }
  // Stored at the tap, before the outcome is known, so a video that fails also uses up this
  // level's chance.
  if (UserController* user = _userController.Get()) user->SetLastFlyingChestRewardWatchedLevel(user->GetUserLevel());
  // From here on FlyToNextEdge and further taps return at once, so one showing requests one video.
  _isRewardedClicked = true;
  _flyTweener.Kill();
  // Subscribing comes before ShowRewardedVideo, so a result reported during that call is still
  // heard.
  ads->OnRewardedAdRewarded.Subscribe(this, &FlyingChestController::OnRewardedAdRewarded);
  ads->OnRewardedAdClosed.Subscribe(this, &FlyingChestController::OnRewardedAdClosed);
  ads->OnRewardedAdFailed.Subscribe(this, &FlyingChestController::OnRewardedAdFailed);
  ads->OnRewardedAdFailedToDisplay.Subscribe(this, &FlyingChestController::OnRewardedAdFailed);
  _listeningToVideo = true;
  ads->ShowRewardedVideo(kRewardedPlacement);
}

void FlyingChestController::StopListeningToVideo() {
  // The close and failure handlers call this and then HideFlyingChestItem, which calls it again;
  // the flag makes the second call do nothing.
  if (!_listeningToVideo) return;
  _listeningToVideo = false;
  AdvertisementController* ads = _advertisementController.Get();
  if (ads == nullptr) return;
  ads->OnRewardedAdRewarded.Unsubscribe(this, &FlyingChestController::OnRewardedAdRewarded);
  ads->OnRewardedAdClosed.Unsubscribe(this, &FlyingChestController::OnRewardedAdClosed);
  ads->OnRewardedAdFailed.Unsubscribe(this, &FlyingChestController::OnRewardedAdFailed);
  ads->OnRewardedAdFailedToDisplay.Unsubscribe(this, &FlyingChestController::OnRewardedAdFailed);
}

void FlyingChestController::OnRewardedAdRewarded() {
  if (AdvertisementController* ads = _advertisementController.Get()) {
    ads->OnRewardedAdRewarded.Unsubscribe(this, &FlyingChestController::OnRewardedAdRewarded);
  }
  // Only records the payment; the popup waits for OnRewardedAdClosed, which reads this flag.
  _rewardedWatched = true;
}

void FlyingChestController::OnRewardedAdFailed() {
  // Nothing was shown: the chest goes without a reward, and no later video of another screen
  // reaches it.
  StopListeningToVideo();
  HideFlyingChestItem(false);
}

void FlyingChestController::OnRewardedAdClosed() {
  StopListeningToVideo();
  const AdvertisementController* ads = _advertisementController.Get();
  const TimeController* time =
      ControllerManager::Instance() != nullptr ? ControllerManager::Instance()->TimeController.Get() : nullptr;
  const std::int64_t now = time != nullptr ? time->GetClientUTCTimestamp() : 0;
  // Either signal is enough, so a close without a reward event can still pay if the video was open
  // long enough. Without a time controller, now is 0.
  const bool watched = _rewardedWatched || (ads != nullptr && ads->WasRewardedOpenLongEnough(now));
  HideFlyingChestItem(false);
  if (!watched) return;
  GamePlaySceneController* course = _sceneReferences._gamePlaySceneController.Get();
  if (course != nullptr) course->SetIsGamePaused(true);
  RewardController* rewards = _rewardController.Get();
  PopupController* popups = _popupController.Get();
  if (rewards == nullptr || popups == nullptr) {
    // The game was paused just above and no popup will open whose close could resume it, so the
    // pause has to be lifted here.
    if (course != nullptr) course->SetIsGamePaused(false);
    return;
  }
  // Calculated once and captured by value, so the reward passed to the popup is also the one
  // claimed.
  const FlyingChestReward reward = rewards->CalculateFlyingChestReward();
  const engine::Ref<RewardController> rewardsRef(rewards);
  const engine::Ref<GamePlaySceneController> courseRef(course);
  popups->ShowFlyingChestRewardPopup(std::make_shared<FlyingChestRewardPopupArgs>(
      reward,
      [rewardsRef, reward] {
        if (RewardController* r = rewardsRef.Get()) r->ClaimFlyingChestReward(reward);
      },
      nullptr,
      [courseRef] {
        if (GamePlaySceneController* c = courseRef.Get()) c->SetIsGamePaused(false);
      }));
}

void FlyingChestController::HideFlyingChestItem(bool hideImmediate) {
  if (!_isFlyingChestItemShowed) return;
  if (_listeningToTouches) {
    if (InputController* input = _sceneReferences._inputController.Get()) {
      input->OnTouchDown.Unsubscribe(this, &FlyingChestController::OnTouchDown);
    }
    _listeningToTouches = false;
  }
  StopListeningToVideo();
  _flyTweener.Kill();
  _bubbleSequence.Kill();
  engine::RectTransform* chest = _sceneReferences._flyingChestRectTransform.Get();
  if (chest == nullptr) return;
  if (hideImmediate) {
    chest->GetGameObject()->SetActive(false);
    return;
  }
  const engine::Ref<FlyingChestController> self(this);
  // Stored in _flyTweener so that KillTweens can stop the hide animation as well.
  _flyTweener = engine::Tween::Scale(chest, kHideScale, kHideDuration)
                    .SetEase(engine::Ease::OutQuad)
                    .SetLink(this)
                    .OnComplete([self] {
                      FlyingChestController* controller = self.Get();
                      if (controller == nullptr) return;
                      // The burst plays while the chest is still active, because FitCollider would
                      // otherwise leave the box at its old place. The second fit, after
                      // deactivation, then switches the box off.
                      controller->PlayBubbleParticle();
                      if (engine::RectTransform* c = controller->_sceneReferences._flyingChestRectTransform.Get()) {
                        c->GetGameObject()->SetActive(false);
                      }
                      controller->FitCollider();
                    });
}

void FlyingChestController::KillTweens() {
  _flyTweener.Kill();
  _bubbleSequence.Kill();
}

// Makes another showing possible in the same scene. HideFlyingChestItem returns early once the
// shown flag is cleared, and killing the tweens also stops a hide animation before it deactivates
// the chest, so a caller who wants the chest gone should call HideFlyingChestItem(true) first.
void FlyingChestController::ResetFlyingChestItem() {
  _isFlyingChestItemShowed = false;
  _isRewardedClicked = false;
  _rewardedWatched = false;
  KillTweens();
  if (engine::RectTransform* chest = _sceneReferences._flyingChestRectTransform.Get()) {
    // _flyTweener refers only to the latest tween, so this also catches an earlier one still
    // acting on the chest.
    engine::Tween::KillTweensOf(chest);
  }
  if (ParticleSpawner* spawner = _bubbleParticleSpawner.Get()) spawner->StopParticle();
  _bubbleParticleSpawner = {};
}

}  // namespace orvane
