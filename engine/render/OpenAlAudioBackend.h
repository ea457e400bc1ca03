#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

namespace engine {

// Plays the audio layer's sounds through OpenAL Soft: each clip is the file <folder>/<name>.wav,
// loaded on first use; every AudioSource (by object name) has a voice of its own, and one-shots
// share a small pool of voices (the oldest is taken over when all are busy). A clip without a
// file plays as silence, with one warning per name. Open answers null, with one log line, when
// there is no sound device: the game then runs silent.
class OpenAlAudioBackend final : public AudioBackend {
 public:
  static std::shared_ptr<OpenAlAudioBackend> Open(const std::filesystem::path& clipFolder);
  ~OpenAlAudioBackend() override;

  void Submit(const AudioEvent& event) override;
  void SetListenerGain(float gain) override;

  // How many clips were loaded from files so far.
  std::size_t LoadedClipCount() const;

 private:
  OpenAlAudioBackend() = default;
  unsigned Buffer(const std::string& clip);
  unsigned VoiceFor(const std::string& source);
  unsigned OneShotVoice();

  void* device_ = nullptr;
  void* context_ = nullptr;
  std::filesystem::path folder_;
  std::map<std::string, unsigned> buffers_;  // 0 for a clip with no usable file
  std::map<std::string, unsigned> voices_;
  std::vector<unsigned> oneShots_;
  std::size_t nextOneShot_ = 0;
};

}  // namespace engine
