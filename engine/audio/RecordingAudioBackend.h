#pragma once
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The recording backend of headless runs and tests.
class RecordingAudioBackend final : public AudioBackend {
 public:
  void Submit(const AudioEvent& event) override { events.push_back(event); }
  void SetListenerGain(float gain) override { listenerGain = gain; }
  std::vector<AudioEvent> events;
  float listenerGain = 1;
};

}  // namespace engine
