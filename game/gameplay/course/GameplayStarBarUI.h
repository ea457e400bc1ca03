#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/EnumTable.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace orvane {

class AudioController;
class UserController;

// Where an end-game star flight starts.
ORVANE_ENUM(CollectStarPlaces, std::int32_t, InGame = 0, EndGame = 1);

// The star counter of a level: stars fly into its icon from a merge, from a combo-rank bonus or,
// at the end of a won level, from a fixed point, and the counter grows as each one lands. It
// shows a number only; the level course keeps the stars themselves.
//
// Flights take their star from the object pool and return it on landing; they run in unscaled
// time, so a flight started before a pause lands during it, and flights still in the air when the
// level ends land normally. Positions are positions on the gameplay canvas (screen pixels).
// End-game stars may be worth fractions: the exact total is kept beside the shown count, which is
// the total rounded to the nearest whole number (halves to even).
class GameplayStarBarUI : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::RectTransform> _starImageRectTransform;
    std::string _collectStarItemPrefab;
    std::string _collectStarItemComboRewardPrefab;
    engine::Ref<engine::Text> _starCountText;
    engine::Ref<engine::Transform> _collectStarInGameReferenceTransform;
    engine::Ref<engine::Transform> _collectStarEndGameReferenceTransform;
    engine::AnimationCurve _collectInGameAnimationCurve;
    engine::AnimationCurve _collectEndGameAnimationCurve;
    // Where flying stars are put on the canvas (above the rest of the HUD).
    engine::Ref<engine::Transform> _collectStarItemParent;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Start() override;

  void PrepareGameplayStarBarUI();
  void SetCollectedStarCount(int collectedStarCount);
  void UpdateStarCountText();
  // Counts the text up from `currentStarCount` to the shown count in 0.2 s.
  void UpdateStarCountTextWithAnimation(int currentStarCount);

  // One star of a merge; it adds 1 when it lands.
  void CollectStarFromGivenPosition(const engine::Vec3& starPosition);
  // One combo-rank bonus star; it adds 1 when it lands.
  void CollectComboRewardStarFromGivenPosition(const engine::Vec3& starPosition);
  // One end-game star worth `starValue`.
  void CollectStarAB(CollectStarPlaces collectStarPlace, float starValue);

  int GetCollectedStarCount() const { return _collectedStarCount; }
  float GetCollectedStarValue() const { return _collectedStarValue; }

  void SetAnimationDurations(float inGame, float endGame) {
    _animationDurationInGame = inGame;
    _animationDurationEndGame = endGame;
  }

 private:
  static constexpr float _inGameFlightDuration = 0.65f;
  static constexpr float _comboRewardFlightDuration = 0.5f;
  static constexpr float _comboRewardStartScale = 0.75f;
  static constexpr float _flightEndScale = 0.5f;
  static constexpr float _countUpDuration = 0.2f;
  static constexpr float _arrivalShakeDuration = 0.3f;
  static constexpr float _arrivalShakeStrength = 0.4f;
  static constexpr int _arrivalShakeVibrato = 10;

  engine::GameObject* SpawnStar(const std::string& prefab, const engine::Vec3& position, const engine::Quat& rotation,
                                float scale);
  void FlyFromGivenPosition(const std::string& prefab, const engine::Vec3& starPosition, float startScale,
                            float duration);
  // Returns the star to the pool and shakes the icon.
  void OnStarArrived(engine::GameObject* star);

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<AudioController> _audioController;
  int _collectedStarCount = 0;
  float _collectedStarValue = 0.0f;
  engine::Tween _starTextIncreasingAnimation;
  float _animationDurationInGame = 0.9f;
  float _animationDurationEndGame = 0.2f;
};

}  // namespace orvane
