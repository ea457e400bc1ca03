/*
 * Implements a sound source as a small state machine that reports each change to the audio backend
 * as an event. playing_ and startedAt_ describe a started clip, while scheduledAt_ holds the time
 * of a pending start, or -1 for none. Play and a due delayed start both go through Begin, which
 * needs a clip. Times are real time since startup.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::Awake() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  if (playing_ || scheduledAt_ >= 0) Stop();
}

void AudioSource::Emit(AudioEvent::Kind kind, const std::string& clipName, float volume, bool looping) {
  AudioSystem& sys = AudioSystem::Current();
  sys.Backend().Submit(AudioEvent{kind, GetGameObject() ? GetGameObject()->GetName() : std::string(), clipName, pitch_,
                                  volume, sys.ListenerGain(), looping, Time::RealtimeSinceStartup()});
}

void AudioSource::Begin() {
  if (!clip) return;
  playing_ = true;
  startedAt_ = Time::RealtimeSinceStartup();
  Emit(AudioEvent::Kind::Play, clip->name, volume_, loop);
}

void AudioSource::Play() {
  scheduledAt_ = -1;
  Begin();
}

void AudioSource::PlayDelayed(float delaySeconds) {
  if (delaySeconds <= 0) {
    Play();
    return;
  }
  // Ends the current playback without a Stop event. With 0.5 s asked for at 10 s, the start falls
  // due at 10.5 s.
  playing_ = false;
  scheduledAt_ = Time::RealtimeSinceStartup() + delaySeconds;
  AudioSystem::Current().delayed_.push_back(Ref<AudioSource>(this));
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!oneShot) return;
  Emit(AudioEvent::Kind::PlayOneShot, oneShot->name, volume_ * volumeScale, false);
}

void AudioSource::Stop() {
  // Read before the fields are reset. A start still pending also sends a Stop event, though no
  // Play was sent for it.
  bool wasActive = playing_ || scheduledAt_ >= 0;
  playing_ = false;
  scheduledAt_ = -1;
  if (wasActive) Emit(AudioEvent::Kind::Stop, clip ? clip->name : std::string(), volume_, loop);
}

void AudioSource::Pause() {
  if (!playing_) return;
  playing_ = false;
  Emit(AudioEvent::Kind::Pause, clip ? clip->name : std::string(), volume_, loop);
}

bool AudioSource::IsPlaying() const {
  if (!playing_ || !clip) return false;
  if (loop) return true;
  // The pitch is read at each call, so changing it during playback moves the computed end.
  float p = std::fabs(pitch_) < 0.01f ? 0.01f : std::fabs(pitch_);
  return Time::RealtimeSinceStartup() < startedAt_ + clip->length / p;
}

}  // namespace engine
