/*
 * Advances a particle effect as a list of ages plus an emission clock. Update and Simulate both
 * feed Advance, which ages and removes particles first, then spends the step on the start delay
 * and on one or more emission cycles. Ages stay ordered oldest first, and this is what keeps the
 * serial numbers right.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

std::vector<ParticleSystem*> ParticleSystem::Systems(bool withChildren) {
  if (!withChildren || GetGameObject() == nullptr) return {this};
  std::vector<ParticleSystem*> all = GetGameObject()->GetComponentsInChildren<ParticleSystem>(true);
  // Guarantees that this system is in the result, even if the search didn't return it.
  if (std::find(all.begin(), all.end(), this) == all.end()) all.insert(all.begin(), this);
  return all;
}

std::vector<const ParticleSystem*> ParticleSystem::Systems(bool withChildren) const {
  std::vector<const ParticleSystem*> out;
  for (ParticleSystem* s : const_cast<ParticleSystem*>(this)->Systems(withChildren)) out.push_back(s);
  return out;
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* s : Systems(withChildren)) {
    s->playing_ = true;
    s->emitting_ = true;
    s->delayLeft_ = std::max(0.0f, s->startDelay);
    s->cycleTime_ = 0.0f;
    s->emitCarry_ = 0.0f;
    s->nextBurst_ = 0;
    s->sortedBursts_ = s->bursts;
    // Sorted so that EmitDuring can walk the bursts with one index. It works on a copy taken at
    // Play, so later edits to bursts wait for the next Play.
    std::stable_sort(s->sortedBursts_.begin(), s->sortedBursts_.end(),
                     [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
  }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) {
  for (ParticleSystem* s : Systems(withChildren)) {
    s->playing_ = false;
    s->emitting_ = false;
    if (stopBehavior == ParticleSystemStopBehavior::StopEmittingAndClear) s->ClearParticles();
  }
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* s : Systems(withChildren)) s->ClearParticles();
}

void ParticleSystem::ClearParticles() {
  // The removed particles' numbers are skipped, so later ones never reuse them.
  firstSerial_ += ages_.size();
  ages_.clear();
}

bool ParticleSystem::IsPlaying(bool withChildren) const {
  for (const ParticleSystem* s : Systems(withChildren)) {
    if (s->playing_) return true;
  }
  return false;
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  for (const ParticleSystem* s : Systems(withChildren)) {
    if (s->playing_ || !s->ages_.empty()) return true;
  }
  return false;
}

void ParticleSystem::Simulate(float deltaTime) { Advance(deltaTime * simulationSpeed); }

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() { Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear); }

void ParticleSystem::Update() {
  const float dt = useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  Advance(dt * simulationSpeed);
}

void ParticleSystem::Emit(int count) {
  // Goes negative when maxParticles was lowered below the live count; the loop then adds nothing.
  const int room = std::max(0, maxParticles) - static_cast<int>(ages_.size());
  for (int i = 0; i < std::min(count, room); ++i) ages_.push_back(0.0f);
}

void ParticleSystem::EmitDuring(float step) {
  const float end = cycleTime_ + step;
  while (nextBurst_ < sortedBursts_.size() && sortedBursts_[nextBurst_].time <= end) {
    Emit(sortedBursts_[nextBurst_].count);
    ++nextBurst_;
  }
  if (rateOverTime > 0.0f && std::isfinite(rateOverTime)) {
    // The fraction is carried between steps: at 10 per second and steps of 0.016 s each adds 0.16,
    // so the seventh reaches 1.12, emits one and keeps 0.12.
    emitCarry_ += rateOverTime * step;
    const int n = static_cast<int>(std::floor(emitCarry_));
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
  }
  cycleTime_ = end;
}

void ParticleSystem::Advance(float deltaTime) {
  // Written as a negation so that NaN is turned away along with zero and negative steps.
  if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime)) return;
  if (!playing_ && ages_.empty()) return;

  const float lifetime = std::max(0.0f, startLifetime);
  // Ageing comes before emission, so particles born in this step start at age 0.
  for (float& age : ages_) age += deltaTime;
  const std::size_t before = ages_.size();
  ages_.erase(std::remove_if(ages_.begin(), ages_.end(), [lifetime](float age) { return age >= lifetime; }),
              ages_.end());
  firstSerial_ += before - ages_.size();  // the oldest die first

  float remaining = deltaTime;
  // One step may span several cycles: looping with duration 1 at time 0.9, a step of 0.25 spends
  // 0.1 finishing the cycle and 0.15 in the next. The start delay isn't repeated between them.
  while (emitting_ && remaining > 0.0f) {
    if (delayLeft_ > 0.0f) {
      const float wait = std::min(remaining, delayLeft_);
      delayLeft_ -= wait;
      remaining -= wait;
      continue;
    }
    const float cycle = std::max(0.0f, duration);
    const float step = std::min(remaining, cycle - cycleTime_);
    EmitDuring(std::max(0.0f, step));
    remaining -= std::max(0.0f, step);
    // The tolerance ends a cycle that rounding left a hair short of its length.
    if (cycleTime_ + 1e-6f >= cycle) {
      // A looping system with no length would loop for ever within one frame: it ends instead.
      if (loop && cycle > 0.0f) {
        cycleTime_ = 0.0f;
        nextBurst_ = 0;
      } else {
        emitting_ = false;
      }
    }
  }
  // Emission being over isn't enough: the system counts as playing until its last particle is
  // gone.
  if (playing_ && !emitting_ && ages_.empty()) playing_ = false;
}

}  // namespace engine
