/*
 * Maps clip names to shared clip records, reading the length table from JSON the first time a clip
 * is looked up or defined. Unknown names are given a 1 s clip that is stored like the others, so
 * later lookups return the same object. The table is a function-local static, so its contents
 * outlast any single engine.
 */
#include "engine/audio/AudioClips.h"

#include <cmath>
#include <map>
#include <set>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {
struct ClipTable {
  bool loaded = false;
  std::map<std::string, AudioClipPtr> clips;
  std::set<std::string> warned;
};

ClipTable& Table() {
  static ClipTable table;
  return table;
}

void LoadTable(ClipTable& t) {
  if (t.loaded) return;
  t.loaded = true;
  auto text = Resources::LoadText("audio/clips.json");
  if (!text) return;
  auto json = ParseJson(*text);
  if (!json || !json->is_object()) {
    Debug::LogError("Audio: assets/audio/clips.json is not a JSON object");
    return;
  }
  for (auto it = json->begin(); it != json->end(); ++it) {
    float length = 0;
    try {
      ReadJsonValue(it.value(), length);
    } catch (const nlohmann::json::exception&) {
      // One bad entry is skipped and the rest of the file still loads.
      continue;  // not a number within float's range
    }
    if (!(length > 0) || !std::isfinite(length)) continue;
    t.clips[it.key()] = std::make_shared<AudioClip>(AudioClip{it.key(), length});
  }
}
}  // namespace

AudioClipPtr AudioClips::Get(const std::string& name) {
  ClipTable& t = Table();
  LoadTable(t);
  if (auto it = t.clips.find(name); it != t.clips.end()) return it->second;
  if (t.warned.insert(name).second) Debug::LogWarning("Audio: no clip named \"" + name + "\"; using a 1 s silence");
  auto clip = std::make_shared<AudioClip>(AudioClip{name, 1.0f});
  t.clips[name] = clip;
  return clip;
}

void AudioClips::Define(const std::string& name, float lengthSeconds) {
  ClipTable& t = Table();
  LoadTable(t);
  // Replaces the table entry only: pointers handed out earlier keep the old clip and length. A
  // length that is not positive becomes 1 s.
  t.clips[name] = std::make_shared<AudioClip>(AudioClip{name, lengthSeconds > 0 ? lengthSeconds : 1.0f});
}

}  // namespace engine
