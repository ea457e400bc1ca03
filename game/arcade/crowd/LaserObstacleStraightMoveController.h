#pragma once
#include <string>
#include <utility>

#include "engine/sprite/SpriteRenderer.h"
#include "game/arcade/crowd/BaseCollidableController.h"

namespace orvane {

// A laser emitter that runs back and forth between two points (each leg in `_moveTotalTime`
// seconds; none when it is not above zero, and then its path sprite is hidden), turns at
// `_rotateSpeed` degrees a second when that is not 0, and casts a 2D ray from its start along the
// start's right axis on the blocker layer each frame. The beam reaches the first blocker, or
// `_laserMaxDistance` without one; at a blocker a hit effect plays at most once every
// `_laserShowParticleTimeFrequency` seconds. The beam itself touches nobody.
class LaserObstacleStraightMoveController : public BaseCollidableController {
 public:
  struct SceneReferences {
    engine::Ref<engine::Transform> _moveStartTransform;
    engine::Ref<engine::Transform> _moveEndTransform;
    engine::Ref<engine::SpriteRenderer> _movePathSpriteRenderer;
    engine::Ref<engine::Transform> _laserStartTransform;
    // The beam's sprite sits half a unit up its parent, which stands at the laser's start and
    // carries the beam's scale, so the beam starts at the start.
    engine::Ref<engine::SpriteRenderer> _laserBodySpriteRenderer;
    engine::Ref<engine::SpriteRenderer> _laserEndpointSpriteRenderer;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& References() const { return _sceneReferences; }

  static constexpr float kHitParticleSeconds = 2.0f;
  // World units of beam per unit of the beam sprite's height (our sprites are one unit tall).
  static constexpr float kBeamSpriteUnitsPerLength = 1.0f;

  float _moveTotalTime = 0.0f;
  float _moveStartTime = 0.0f;
  float _rotateSpeed = 0.0f;
  float _movePathSpriteHeight = 0.03f;
  double _moveStartTimeOffset = 0.0;
  std::string _laserHitParticle;  // pooled template of the hit effect
  float _laserMaxDistance = 10.0f;
  int _laserBlockerLayerMask = 0x10000;
  float _laserShowParticleTimeFrequency = 0.5f;
  float _laserBodyHeight = 0.3f;

  void Awake() override { InitializeVariables(); }
  void Update() override;
  void InitializeVariables();

  // The beam's length of the last frame, and whether it ended at a blocker.
  float BeamLength() const { return _beamLength; }
  bool IsBlocked() const { return _isBlocked; }

 private:
  void CastLaser();

  SceneReferences _sceneReferences;
  bool _isMoving = false;
  double _lastParticleTime = -1e9;
  float _beamLength = 0.0f;
  bool _isBlocked = false;
};

}  // namespace orvane
