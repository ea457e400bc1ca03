#pragma once
#include <memory>
#include <string>

namespace engine {

// A named sound. Headless runs have no sound files: a clip is its name and its length.
struct AudioClip {
  std::string name;
  float length = 1.0f;  // seconds at pitch 1
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// The clips the game knows, by name (assets/audio/clips.json: {"name": lengthSeconds, ...}).
class AudioClips {
 public:
  // The clip of that name; an unknown name gives a 1 s clip (logged once) so callers never get null.
  static AudioClipPtr Get(const std::string& name);
  static void Define(const std::string& name, float lengthSeconds);
};

}  // namespace engine
