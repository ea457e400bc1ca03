#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/MathUtil.h"
#include "engine/physics2d/CollisionListener2D.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/sprite/WorldText.h"
#include "game/arcade/BlockController.h"

namespace orvane {

// A brick of the brick breaker: a health counter that the ball wears down (by its power, unless
// the brick is locked), a fill colour by health against two limits, the two lock halves of the
// lockable kinds that flip at every turn, a turning or back-and-forth motion, hidden above
// y = 4.42, and an explosion that plays a particle by colour and releases the effect of its kind
// (line destroyer, bomb, ultimate bomb). A brick that enters the "FailArea" fails (its collider off)
// until a rewarded video revives it; the "WarningArea" flags it while it is inside.
//
// A failed, hidden or destroyed brick ignores all damage.
class BrickController : public BlockController, public engine::CollisionListener2D {
 public:
  struct SceneReferences {
    engine::Ref<engine::WorldText> HeathText;
    engine::Ref<engine::SpriteRenderer> SpriteRenderer;
    engine::Ref<engine::SpriteRenderer> LeftLockSprite;
    engine::Ref<engine::SpriteRenderer> RightLockSprite;
    std::vector<engine::Ref<engine::SpriteRenderer>> MoveLineSprites;
    engine::Ref<engine::Transform> MoveFromTransform;
    engine::Ref<engine::Transform> MoveToTransform;
    std::string LineDestroyerPrefab;
    std::string AdjacentDestroyer;
    std::string LevelDestroyer;
    std::string GreenExplodeParticle;
    std::string PurpleExplodeParticle;
    std::string RedExplodeParticle;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  static constexpr float _hideYLimit = 4.42f;
  static constexpr float _hideLockX = 0.85f;
  static constexpr float _showLockX = 0.17f;
  static constexpr float _lockHeight = 1.51f;
  static constexpr float _moveSpeed = 0.5f;
  static constexpr engine::Color _redColor = engine::Color::FromBytes(255, 49, 88);
  static constexpr engine::Color _purpleColor = engine::Color::FromBytes(126, 77, 164);
  static constexpr engine::Color _greenColor = engine::Color::FromBytes(130, 188, 51);

  std::int32_t Health = 10;
  std::int32_t PreviousHealth = 0;
  orvane::MoveAxis MoveAxis = orvane::MoveAxis::None;
  std::int32_t RotateDirection = 0;

  engine::Event<BrickController*> OnExplode;
  engine::Event<float> OnEffectSpawn;
  engine::Event<> OnFail;
  engine::Event<std::int32_t> OnHit;
  engine::Event<> OnEnterWarning;
  engine::Event<> OnExitWarning;

  bool IsBrick() const override { return true; }
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

  void Init(std::int32_t health);
  void SetColorLimits(std::int32_t purpleLimit);
  void UpdateColor(bool withAnim);
  void Collided(std::int32_t damage);
  void Hit(std::int32_t damage);
  void Explode();
  void ExplodeImmediately() { Collided(Health); }
  void HalveHealth();
  void PlayExplodeParticle();
  void PlayExplodeAudio() {}
  void SetActive(bool active);
  void ShowLock(bool showImmediate);
  void HideLock(bool showImmediate);
  void StartStep();
  bool RewardedWatched();
  void UpdateHealthText();

  void CollideWithLaser();
  void CollideWithLineDestroyer() { Collided(Health); }
  void CollideWithAdjacentDestroyer() { Collided(Health); }
  void CollideWithLevelDestroyer() { Collided(Health); }

  bool IsLocked() const { return _isLocked; }
  bool IsFailed() const { return _fail; }
  bool IsActive() const { return _isActive; }
  bool IsInWarningArea() const { return _isInWarningArea; }
  const engine::Color& ActiveColor() const { return _activeColor; }

 private:
  void SetLockWidth(float width);
  void TweenLock(float from, float to);

  SceneReferences _sceneReferences;
  engine::Color _activeColor{0, 0, 0, 1};
  std::int32_t _purpleColorLimit = 0;
  std::int32_t _redColorLimit = 0;
  bool _fail = false;
  bool _isInWarningArea = false;
  bool _isLocked = false;
  bool _isActive = true;
};

}  // namespace orvane
