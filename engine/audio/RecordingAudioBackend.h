#pragma once
#include <cstddef>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The recording backend of headless runs and tests. It keeps the newest kKeptEvents events in room
// reserved when it is made: once full it drops the older half, so a long headless run neither
// grows nor allocates as sounds play.
class RecordingAudioBackend final : public AudioBackend {
 public:
  static constexpr std::size_t kKeptEvents = 2048;

  RecordingAudioBackend() { events.reserve(kKeptEvents); }
  void Submit(const AudioEvent& event) override {
    if (events.size() >= kKeptEvents) {
      events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(kKeptEvents / 2));
    }
    events.push_back(event);
  }
  void SetListenerGain(float gain) override { listenerGain = gain; }
  std::vector<AudioEvent> events;
  float listenerGain = 1;
};

}  // namespace engine
