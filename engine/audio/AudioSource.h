#pragma once
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Component.h"

namespace engine {

// One player: a clip, loop, pitch and volume. Playing runs in real time (time scale does not
// touch it); a clip that does not loop stops by itself after length / pitch seconds.
class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  bool loop = false;
  bool playOnAwake = false;

  float GetPitch() const { return pitch_; }
  void SetPitch(float pitch) { pitch_ = pitch; }
  float GetVolume() const { return volume_; }
  void SetVolume(float volume);

  void Play();
  void PlayDelayed(float delaySeconds);
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
  void Stop();
  void Pause();
  bool IsPlaying() const;

  void Awake() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  void Begin();
  void Emit(AudioEvent::Kind kind, const std::string& clipName, float volume, bool looping);
  float pitch_ = 1.0f;
  float volume_ = 1.0f;
  bool playing_ = false;
  double startedAt_ = 0;
  double scheduledAt_ = -1;  // a pending delayed start
};

}  // namespace engine
