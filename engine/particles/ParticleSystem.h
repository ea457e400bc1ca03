#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/particles/Material.h"

namespace engine {

// What Stop does with the particles already in the air.
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

// A number of particles emitted at once, `time` seconds into each emission cycle.
struct ParticleBurst {
  float time = 0.0f;
  int count = 0;
};

// A particle effect as the game drives it: it emits for `duration` seconds after Play (again and
// again when looping), each particle lives `startLifetime` seconds, and it counts as playing until
// it is stopped or, without looping, until its cycle is over and its last particle has died. It
// runs on the frame's scaled time (so it stands still at time scale 0) unless `useUnscaledTime`.
// The particles are only ages here; a renderer draws them from ParticleAges() with the settings
// below. A system on an inactive object does not advance; deactivating it stops and clears it.
//
// The `withChildren` operations act on this system and on every system on the object's
// descendants.
class ParticleSystem : public Component {
 public:
  float duration = 1.0f;
  bool loop = false;
  float startDelay = 0.0f;
  float startLifetime = 1.0f;
  float rateOverTime = 10.0f;  // particles per second while emitting
  std::vector<ParticleBurst> bursts;
  int maxParticles = 1000;
  float simulationSpeed = 1.0f;
  bool useUnscaledTime = false;
  bool playOnAwake = false;
  float startSize = 1.0f;
  Color startColor{1, 1, 1, 1};
  std::shared_ptr<Material> material;

  // Starts a new emission cycle from its beginning; particles already alive live on.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
  // Removes every particle at once.
  void Clear(bool withChildren = true);

  bool IsPlaying(bool withChildren = true) const;
  bool IsEmitting() const { return emitting_; }
  // Playing, or with particles still alive.
  bool IsAlive(bool withChildren = true) const;
  // Seconds into the current emission cycle.
  float GetTime() const { return cycleTime_; }
  int ParticleCount() const { return static_cast<int>(ages_.size()); }
  const std::vector<float>& ParticleAges() const { return ages_; }
  // The emission number of ParticleAges()[0]; particle i is number FirstParticleSerial() + i, the
  // same number all its life, so a renderer can give each particle its own lasting look.
  std::uint64_t FirstParticleSerial() const { return firstSerial_; }

  // Advances this system alone by `deltaTime` seconds of its own clock (times simulationSpeed).
  void Simulate(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  std::vector<ParticleSystem*> Systems(bool withChildren);
  std::vector<const ParticleSystem*> Systems(bool withChildren) const;
  void Advance(float deltaTime);
  void EmitDuring(float step);
  void Emit(int count);
  void ClearParticles();

  bool playing_ = false;
  bool emitting_ = false;
  float delayLeft_ = 0.0f;
  float cycleTime_ = 0.0f;
  float emitCarry_ = 0.0f;
  std::size_t nextBurst_ = 0;
  std::vector<ParticleBurst> sortedBursts_;
  std::vector<float> ages_;
  std::uint64_t firstSerial_ = 0;
};

}  // namespace engine
