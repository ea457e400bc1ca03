/*
 * Keeps the clip table in a function-local static, built on first use, so it is ready whenever
 * Register is called.
 */
#include "platform/ads/VideoClips.h"

namespace platform {

std::map<std::string, VideoClip>& VideoClips::Table() {
  static std::map<std::string, VideoClip> table;
  return table;
}

void VideoClips::Register(const std::string& path, double lengthSeconds) {
  // Registering a path again replaces its clip.
  Table()[path] = VideoClip{path, lengthSeconds};
}

std::optional<VideoClip> VideoClips::Load(const std::string& path) {
  auto it = Table().find(path);
  if (it == Table().end()) return std::nullopt;
  return it->second;
}

}  // namespace platform
