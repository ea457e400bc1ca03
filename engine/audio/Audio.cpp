/*
 * Looks up clips by name and turns requests to audio sources into events for a sound backend. The
 * clip table is filled from a JSON file on first use and is shared by the whole process. A source
 * sends its events through the engine's AudioSystem, which holds the backend and the listener
 * gain. Delayed starts wait in a list there until Pump, run once per frame in the Render phase,
 * begins those that are due. No backend reports the end of a clip: IsPlaying works it out from
 * start time, length and pitch.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Engine.h"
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
  // Set before the file is read, so a missing or malformed file is tried once and not again on
  // every lookup.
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
      continue;  // not a number within float's range
    }
    // Written as !(length > 0) so that NaN is skipped along with zero and negative lengths.
    if (!(length > 0) || !std::isfinite(length)) continue;
    t.clips[it.key()] = std::make_shared<AudioClip>(AudioClip{it.key(), length});
  }
}

double Now() { return Engine::Current() ? Engine::Current()->GetTime().realtimeSinceStartup : 0.0; }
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
  // The file is loaded first; otherwise a later first load could overwrite this definition with
  // the file's entry.
  LoadTable(t);
  t.clips[name] = std::make_shared<AudioClip>(AudioClip{name, lengthSeconds > 0 ? lengthSeconds : 1.0f});
}

AudioSystem::AudioSystem() : backend_(std::make_shared<RecordingAudioBackend>()) {
  systemId_ = Engine::Instance().AddSystem(FramePhase::Render, [this] { Pump(); }, -100);
}

AudioSystem::~AudioSystem() {
  // The callback captures this, so it must be removed, unless the engine is already gone.
  if (Engine* e = Engine::Current()) e->RemoveSystem(systemId_);
}

AudioSystem& AudioSystem::Current() { return Engine::Instance().Service<AudioSystem>(); }

void AudioSystem::SetBackend(std::shared_ptr<AudioBackend> backend) {
  if (!backend) return;
  backend_ = std::move(backend);
  // A new backend has not heard the current gain yet, so it is passed on at once.
  backend_->SetListenerGain(gain_);
}

void AudioSystem::SetListenerGain(float gain) {
  gain_ = std::clamp(gain, 0.0f, 1.0f);
  backend_->SetListenerGain(gain_);
}

void AudioSystem::Pump() {
  if (delayed_.empty()) return;
  const double now = Now();
  // Works on a copy with the member list emptied, so a PlayDelayed made while a source begins
  // appends to the new list without disturbing this loop.
  auto pending = delayed_;
  delayed_.clear();
  for (auto& ref : pending) {
    AudioSource* s = ref.Get();
    // Drops sources that no longer exist and starts cancelled by Stop or Play. After two
    // PlayDelayed calls a source is listed twice, but the first due entry resets scheduledAt_ to
    // -1 and the second is dropped here.
    if (s == nullptr || s->scheduledAt_ < 0) continue;
    if (now + 1e-9 >= s->scheduledAt_) {
      s->scheduledAt_ = -1;
      s->Begin();
    } else {
      delayed_.push_back(ref);
    }
  }
}

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::Awake() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  // A pending start counts too, or a disabled source would still begin when its time came.
  if (playing_ || scheduledAt_ >= 0) Stop();
}

void AudioSource::Emit(AudioEvent::Kind kind, const std::string& clipName, float volume, bool looping) {
  AudioSystem& sys = AudioSystem::Current();
  sys.Backend().Submit(AudioEvent{kind, GetGameObject() ? GetGameObject()->GetName() : std::string(), clipName, pitch_,
                                  volume, sys.ListenerGain(), looping, Now()});
}

void AudioSource::Begin() {
  if (!clip) return;
  playing_ = true;
  startedAt_ = Now();
  Emit(AudioEvent::Kind::Play, clip->name, volume_, loop);
}

void AudioSource::Play() {
  scheduledAt_ = -1;
  Begin();
}

void AudioSource::PlayDelayed(float delaySeconds) {
  if (delaySeconds <= 0) {
    Play();
    return;
  }
  playing_ = false;
  scheduledAt_ = Now() + delaySeconds;
  AudioSystem::Current().delayed_.push_back(Ref<AudioSource>(this));
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!oneShot) return;
  // Leaves playing_ and startedAt_ alone, so IsPlaying does not see one-shots.
  Emit(AudioEvent::Kind::PlayOneShot, oneShot->name, volume_ * volumeScale, false);
}

void AudioSource::Stop() {
  bool wasActive = playing_ || scheduledAt_ >= 0;
  playing_ = false;
  scheduledAt_ = -1;
  if (wasActive) Emit(AudioEvent::Kind::Stop, clip ? clip->name : std::string(), volume_, loop);
}

void AudioSource::Pause() {
  if (!playing_) return;
  playing_ = false;
  Emit(AudioEvent::Kind::Pause, clip ? clip->name : std::string(), volume_, loop);
}

bool AudioSource::IsPlaying() const {
  if (!playing_ || !clip) return false;
  if (loop) return true;
  // The sign of the pitch is ignored, and the floor of 0.01 avoids a division by zero. A 3 s clip
  // started at 10 s with pitch 1.5 plays until 12 s.
  float p = std::fabs(pitch_) < 0.01f ? 0.01f : std::fabs(pitch_);
  return Now() < startedAt_ + clip->length / p;
}

}  // namespace engine
