#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioSource;

// The per-engine audio state: the listener's gain, the backend and the delayed starts.
class AudioSystem {
 public:
  AudioSystem();
  ~AudioSystem();
  static AudioSystem& Current();
  void SetBackend(std::shared_ptr<AudioBackend> backend);
  AudioBackend& Backend() { return *backend_; }
  // The recording backend when it is the one in use (headless), else null.
  RecordingAudioBackend* Recording() { return dynamic_cast<RecordingAudioBackend*>(backend_.get()); }
  float ListenerGain() const { return gain_; }
  void SetListenerGain(float gain);

 private:
  friend class AudioSource;
  void Pump();
  std::shared_ptr<AudioBackend> backend_;
  float gain_ = 1.0f;
  int systemId_ = 0;
  std::vector<Ref<AudioSource>> delayed_;
};

}  // namespace engine
