/*
 * Sends pooled star objects flying to the counter icon and raises the star count as they land.
 * Merge and combo stars share one flight routine and add 1 each, while CollectStarAB adds a float
 * value and derives the count by rounding the running total. Spawning and landing go through the
 * same two helpers for both kinds of flight. The count and the float total are shared state,
 * changed in the completion callbacks, so the order of landing, not of launch, decides what is
 * shown. Those callbacks reach the component through a Ref, because it may be gone by then.
 */
#include "game/gameplay/course/GameplayStarBarUI.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/pool/ObjectPool.h"
#include "game/core/AudioController.h"
#include "game/core/ControllerManager.h"

namespace orvane {
namespace {

// nearbyint follows the current rounding mode, which by default sends halves to the even
// neighbour: 2.5 gives 2 and 3.5 gives 4. std::round would give 3 for the first.
int RoundHalfToEven(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

void GameplayStarBarUI::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _audioController = registry->AudioController;
  }
  _collectedStarCount = 0;
  _collectedStarValue = 0.0f;
  if (engine::Text* text = _sceneReferences._starCountText.Get()) text->SetText("0");
}

void GameplayStarBarUI::PrepareGameplayStarBarUI() {
  _collectedStarCount = 0;
  _collectedStarValue = 0.0f;
  UpdateStarCountText();
}

// Overwrites the exact total together with the count, since CollectStarAB rounds from the total.
// After a call with 7, a star worth 0.4 makes 7.4 and still shows 7.
void GameplayStarBarUI::SetCollectedStarCount(int collectedStarCount) {
  _collectedStarCount = collectedStarCount;
  _collectedStarValue = static_cast<float>(collectedStarCount);
  UpdateStarCountText();
}

void GameplayStarBarUI::UpdateStarCountText() {
  if (engine::Text* text = _sceneReferences._starCountText.Get()) text->SetText(std::to_string(_collectedStarCount));
}

void GameplayStarBarUI::UpdateStarCountTextWithAnimation(int currentStarCount) {
  // Stops the earlier count-up first, otherwise two tweens would write different numbers to the
  // same text.
  _starTextIncreasingAnimation.Kill(false);
  const engine::Ref<GameplayStarBarUI> self(this);
  _starTextIncreasingAnimation =
      engine::Tween::Value(this, 0.0f, 1.0f, _countUpDuration, [self, currentStarCount](float t) {
        GameplayStarBarUI* bar = self.Get();
        engine::Text* text = bar != nullptr ? bar->_sceneReferences._starCountText.Get() : nullptr;
        if (text == nullptr) return;
        // The end value is read from the component on every tick, so a star landing during the
        // count-up is included. Going from 3 to 5, t = 0.25 gives 3.5 and shows 4, and t = 1 shows
        // 5.
        const double shown = currentStarCount + (bar->_collectedStarCount - currentStarCount) * static_cast<double>(t);
        text->SetText(std::to_string(RoundHalfToEven(shown)));
      }).SetEase(engine::Ease::Linear);
}

// Returns null when the pool yields no object, so callers must check the result before starting a
// flight.
engine::GameObject* GameplayStarBarUI::SpawnStar(const std::string& prefab, const engine::Vec3& position,
                                                 const engine::Quat& rotation, float scale) {
  engine::GameObject* star =
      engine::ObjectPool::Current().Spawn(prefab, position, rotation, _sceneReferences._collectStarItemParent.Get());
  if (star == nullptr) return nullptr;
  star->GetTransform()->SetPosition(position);
  // Flights shrink their star to _flightEndScale, so the scale is set on each spawn instead of
  // relying on what the last flight left.
  star->GetTransform()->SetLocalScale(engine::Vec3(scale));
  return star;
}

void GameplayStarBarUI::CollectStarFromGivenPosition(const engine::Vec3& starPosition) {
  FlyFromGivenPosition(_sceneReferences._collectStarItemPrefab, starPosition, 1.0f, _inGameFlightDuration);
}

void GameplayStarBarUI::CollectComboRewardStarFromGivenPosition(const engine::Vec3& starPosition) {
  FlyFromGivenPosition(_sceneReferences._collectStarItemComboRewardPrefab, starPosition, _comboRewardStartScale,
                       _comboRewardFlightDuration);
}

void GameplayStarBarUI::FlyFromGivenPosition(const std::string& prefab, const engine::Vec3& starPosition,
                                             float startScale, float duration) {
  engine::RectTransform* icon = _sceneReferences._starImageRectTransform.Get();
  // Only the rotation comes from this reference; the start position is the caller's.
  const engine::Transform* reference = _sceneReferences._collectStarInGameReferenceTransform.Get();
  engine::GameObject* star = SpawnStar(
      prefab, starPosition, reference != nullptr ? reference->GetRotation() : engine::kQuatIdentity, startScale);
  if (star == nullptr) return;
  if (icon == nullptr) {
    OnStarArrived(star);
    return;
  }
  engine::Transform* t = star->GetTransform();
  // The icon's position is read once at launch, so a flight does not follow an icon that moves
  // meanwhile.
  const engine::Vec3 target = icon->GetPosition();
  const engine::Ref<GameplayStarBarUI> self(this);
  const engine::Ref<engine::GameObject> flying(star);
  // All four tweens start at 0 and run side by side. Giving each axis its own easing bends the
  // path: at half time InQuad has covered 0.25 of the x distance, while InBack is still behind its
  // starting y.
  engine::Tween::Sequence()
      .Insert(0, engine::Tween::Scale(t, _flightEndScale, duration).SetEase(engine::Ease::InQuad))
      .Insert(0, engine::Tween::MoveX(t, target.x, duration).SetEase(engine::Ease::InQuad))
      .Insert(0, engine::Tween::MoveY(t, target.y, duration).SetEase(engine::Ease::InBack))
      .Insert(0, engine::Tween::MoveZ(t, target.z, duration).SetEase(_sceneReferences._collectInGameAnimationCurve))
      .OnComplete([self, flying] {
        GameplayStarBarUI* bar = self.Get();
        if (bar == nullptr) return;
        bar->OnStarArrived(flying.Get());
        // The count and the total both grow by 1, so a later CollectStarAB rounds from a total
        // that includes this star.
        ++bar->_collectedStarCount;
        bar->_collectedStarValue += 1.0f;
        bar->UpdateStarCountText();
      })
      .SetUpdate(engine::UpdateType::Unscaled)
      .SetLink(star);
}

// The place picks the start point, start scale, duration and easing. A missing reference transform
// falls back to the origin with no rotation.
void GameplayStarBarUI::CollectStarAB(CollectStarPlaces collectStarPlace, float starValue) {
  const bool endGame = collectStarPlace == CollectStarPlaces::EndGame;
  const engine::Transform* reference = endGame ? _sceneReferences._collectStarEndGameReferenceTransform.Get()
                                               : _sceneReferences._collectStarInGameReferenceTransform.Get();
  const engine::Vec3 from = reference != nullptr ? reference->GetPosition() : engine::Vec3(0.0f);
  const engine::Quat rotation = reference != nullptr ? reference->GetRotation() : engine::kQuatIdentity;
  engine::GameObject* star = SpawnStar(_sceneReferences._collectStarItemPrefab, from, rotation, endGame ? 1.0f : 1.2f);
  const engine::Ref<GameplayStarBarUI> self(this);
  // Shared by the normal landing and the immediate path below, so the star's value is added in the
  // same way with or without a flight.
  auto arrive = [self, endGame, starValue](engine::GameObject* landed) {
    GameplayStarBarUI* bar = self.Get();
    if (bar == nullptr) return;
    bar->OnStarArrived(landed);
    // Must be read before the count changes, as it is where the count-up starts.
    const int shownBefore = bar->_collectedStarCount;
    bar->_collectedStarValue += starValue;
    // Rounds the whole total, not each star. Three stars worth 0.4 show 0, 1 and 1 (totals 0.4,
    // 0.8, 1.2), whereas rounding each one would stay at 0.
    bar->_collectedStarCount = RoundHalfToEven(bar->_collectedStarValue);
    bar->UpdateStarCountTextWithAnimation(shownBefore);
    if (endGame) {
      if (AudioController* audio = bar->_audioController.Get()) audio->PlayStarCollectSound();
    }
  };
  engine::RectTransform* icon = _sceneReferences._starImageRectTransform.Get();
  // Without a star or a target there is nothing to animate, so the value is credited at once. A
  // star that did spawn still goes back to the pool through OnStarArrived.
  if (star == nullptr || icon == nullptr) {
    arrive(star);
    return;
  }
  engine::Transform* t = star->GetTransform();
  const engine::Vec3 target = icon->GetPosition();
  const float duration = endGame ? _animationDurationEndGame : _animationDurationInGame;
  engine::Sequence flight = engine::Tween::Sequence();
  if (endGame) {
    flight.Insert(0, engine::Tween::Scale(t, _flightEndScale, duration).SetEase(engine::Ease::OutQuad))
        .Insert(0, engine::Tween::MoveX(t, target.x, duration).SetEase(engine::Ease::OutQuad))
        .Insert(0, engine::Tween::MoveY(t, target.y, duration).SetEase(_sceneReferences._collectEndGameAnimationCurve))
        .Insert(0, engine::Tween::MoveZ(t, target.z, duration).SetEase(engine::Ease::OutBack));
  } else {
    flight.Insert(0, engine::Tween::Scale(t, _flightEndScale, duration).SetEase(engine::Ease::InQuad))
        .Insert(0, engine::Tween::MoveX(t, target.x, duration).SetEase(engine::Ease::InQuad))
        .Insert(0, engine::Tween::MoveY(t, target.y, duration).SetEase(engine::Ease::InBack))
        .Insert(0, engine::Tween::MoveZ(t, target.z, duration).SetEase(engine::Ease::InBack));
  }
  const engine::Ref<engine::GameObject> flying(star);
  // The Ref may be empty by now; OnStarArrived accepts null and the value is still added.
  flight.OnComplete([arrive, flying] { arrive(flying.Get()); }).SetUpdate(engine::UpdateType::Unscaled).SetLink(star);
}

void GameplayStarBarUI::OnStarArrived(engine::GameObject* star) {
  if (star != nullptr) engine::ObjectPool::Current().Despawn(star);
  engine::RectTransform* icon = _sceneReferences._starImageRectTransform.Get();
  if (icon == nullptr) return;
  // Stars can land less than one shake apart. Ending the running shake and restoring scale 1 makes
  // each shake start from the icon's normal size, not from a half-shaken one.
  engine::Tween::KillTweensOf(icon);
  icon->SetLocalScale(engine::Vec3(1.0f));
  engine::Tween::ShakeScale(icon, _arrivalShakeDuration, _arrivalShakeStrength, _arrivalShakeVibrato, 90.0f, true)
      .SetUpdate(engine::UpdateType::Unscaled);
}

}  // namespace orvane
