/*
 * Keeps one listener gain in step with whichever backend is in use, and starts delayed sources
 * from a pump registered for the engine's render phase. The destructor unregisters the pump only
 * if an engine still exists.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

AudioSystem::AudioSystem() : backend_(std::make_shared<RecordingAudioBackend>()) {
  systemId_ = Engine::Instance().AddSystem(
      FramePhase::Render, [this] { Pump(); }, -100);
}

AudioSystem::~AudioSystem() {
  if (Engine* e = Engine::Current()) e->RemoveSystem(systemId_);
}

AudioSystem& AudioSystem::Current() { return Engine::Instance().Service<AudioSystem>(); }

void AudioSystem::SetBackend(std::shared_ptr<AudioBackend> backend) {
  if (!backend) return;
  backend_ = std::move(backend);
  backend_->SetListenerGain(gain_);
}

void AudioSystem::SetListenerGain(float gain) {
  gain_ = std::clamp(gain, 0.0f, 1.0f);
  backend_->SetListenerGain(gain_);
}

void AudioSystem::Pump() {
  if (delayed_.empty()) return;
  const double now = Time::RealtimeSinceStartup();
  // The list is copied and emptied first, so sources still waiting can be pushed back without
  // disturbing the walk.
  auto pending = delayed_;
  delayed_.clear();
  for (auto& ref : pending) {
    AudioSource* s = ref.Get();
    if (s == nullptr || s->scheduledAt_ < 0) continue;
    if (now + 1e-9 >= s->scheduledAt_) {
      // Marks the start as used up.
      s->scheduledAt_ = -1;
      s->Begin();
    } else {
      delayed_.push_back(ref);
    }
  }
}

}  // namespace engine
