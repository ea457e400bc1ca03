#pragma once
#include <string>

namespace engine {

// What a source asked the sound device to do.
struct AudioEvent {
  enum class Kind { Play, PlayOneShot, Stop, Pause } kind;
  std::string source;  // the source's object name
  std::string clip;
  float pitch = 1;
  float volume = 1;        // the source's volume (times the one-shot scale)
  float listenerGain = 1;  // the listener's gain at that moment
  bool loop = false;
  double time = 0;  // real time since start
};

// Where sound goes: the headless build records it; the desktop build plays it.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Submit(const AudioEvent& event) = 0;
  virtual void SetListenerGain(float gain) = 0;
};

}  // namespace engine
