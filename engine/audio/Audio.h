#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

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

// The recording backend of headless runs and tests.
class RecordingAudioBackend final : public AudioBackend {
 public:
  void Submit(const AudioEvent& event) override { events.push_back(event); }
  void SetListenerGain(float gain) override { listenerGain = gain; }
  std::vector<AudioEvent> events;
  float listenerGain = 1;
};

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
  std::vector<Ref<class AudioSource>> delayed_;
};

// The global listener: one gain over every source (0 mutes everything).
class AudioListener {
 public:
  static float Volume() { return AudioSystem::Current().ListenerGain(); }
  static void SetVolume(float gain) { AudioSystem::Current().SetListenerGain(gain); }
};

// One player: a clip, loop, pitch and volume. Playing runs in real time (time scale does not
// touch it); a clip that does not loop stops by itself after length / pitch seconds.
class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  bool loop = false;
  bool playOnAwake = false;

  float GetPitch() const { return pitch_; }
  void SetPitch(float pitch) { pitch_ = pitch; }
  float GetVolume() const { return volume_; }
  void SetVolume(float volume);

  void Play();
  void PlayDelayed(float delaySeconds);
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
  void Stop();
  void Pause();
  bool IsPlaying() const;

  void Awake() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  void Begin();
  void Emit(AudioEvent::Kind kind, const std::string& clipName, float volume, bool looping);
  float pitch_ = 1.0f;
  float volume_ = 1.0f;
  bool playing_ = false;
  double startedAt_ = 0;
  double scheduledAt_ = -1;  // a pending delayed start
};

}  // namespace engine
