#pragma once

#include "engine/audio/AudioSystem.h"

namespace engine {

// The global listener: one gain over every source (0 mutes everything).
class AudioListener {
 public:
  static float Volume() { return AudioSystem::Current().ListenerGain(); }
  static void SetVolume(float gain) { AudioSystem::Current().SetListenerGain(gain); }
};

}  // namespace engine
