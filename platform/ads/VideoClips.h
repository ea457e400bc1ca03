#pragma once
#include <map>
#include <optional>
#include <string>

namespace platform {

// A packaged video clip: its resource path and its length.
struct VideoClip {
  std::string path;
  double lengthSeconds = 0;
};

// The video clips packaged with the game, by resource path ("CrossPromotion/Videos/{id}"). The
// game's content registers them; Load finds one or gives nothing.
class VideoClips {
 public:
  static void Register(const std::string& path, double lengthSeconds);
  static std::optional<VideoClip> Load(const std::string& path);

 private:
  static std::map<std::string, VideoClip>& Table();
};

}  // namespace platform
