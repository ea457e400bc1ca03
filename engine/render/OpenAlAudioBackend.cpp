/*
 * Plays audio events through OpenAL, with WAV files loaded by SDL. Submit turns a clip name into a
 * buffer, loaded on first use and then cached, and picks a voice for it: Play uses the one voice
 * kept for its source name, while PlayOneShot borrows from a small pool. Stop and Pause find
 * voices by source name, so they do not reach one-shots. Open returns null when there is no usable
 * device, and the destructor gives everything back in the reverse order of its making.
 */
#include "engine/render/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr std::size_t kOneShotVoices = 12;
}

std::shared_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open(const std::filesystem::path& clipFolder) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (device == nullptr) {
    Debug::Log("Audio: no sound device; the game runs silent");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
    if (context != nullptr) alcDestroyContext(context);
    alcCloseDevice(device);
    Debug::Log("Audio: the sound device cannot play; the game runs silent");
    return nullptr;
  }
  std::shared_ptr<OpenAlAudioBackend> backend(new OpenAlAudioBackend());
  backend->device_ = device;
  backend->context_ = context;
  backend->folder_ = clipFolder;
  return backend;
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
  for (auto& [name, voice] : voices_) {
    alSourceStop(voice);
    alDeleteSources(1, &voice);
  }
  for (unsigned voice : oneShots_) {
    alSourceStop(voice);
    alDeleteSources(1, &voice);
  }
  // Buffers go after the voices because OpenAL refuses to delete a buffer that is still attached
  // to a source.
  for (auto& [name, buffer] : buffers_) {
    if (buffer != 0) alDeleteBuffers(1, &buffer);
  }
  alcMakeContextCurrent(nullptr);
  if (context_ != nullptr) alcDestroyContext(static_cast<ALCcontext*>(context_));
  if (device_ != nullptr) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

std::size_t OpenAlAudioBackend::LoadedClipCount() const {
  std::size_t n = 0;
  // Clips that failed to load are cached as 0 and are not counted.
  for (const auto& [name, buffer] : buffers_) n += buffer != 0 ? 1 : 0;
  return n;
}

// Failures are cached too, so a missing or unusable clip costs one file lookup and one warning. A
// name containing "/" or ".." is not looked up at all and counts as missing.
unsigned OpenAlAudioBackend::Buffer(const std::string& clip) {
  auto it = buffers_.find(clip);
  if (it != buffers_.end()) return it->second;
  unsigned buffer = 0;
  const std::filesystem::path file = folder_ / (clip + ".wav");
  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (clip.find('/') == std::string::npos && clip.find("..") == std::string::npos &&
      SDL_LoadWAV(file.c_str(), &spec, &data, &length) != nullptr) {
    ALenum format = 0;
    if (spec.format == AUDIO_S16LSB)
      format = spec.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    else if (spec.format == AUDIO_U8)
      format = spec.channels == 2 ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8;
    // Format stays 0 for samples that are neither 16-bit little-endian nor unsigned 8-bit. The
    // channel test is needed as well, since the choice above labels anything but stereo as mono.
    if (format != 0 && spec.channels <= 2) {
      alGenBuffers(1, &buffer);
      alBufferData(buffer, format, data, static_cast<ALsizei>(length), static_cast<ALsizei>(spec.freq));
      if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        buffer = 0;
      }
    }
    SDL_FreeWAV(data);
  }
  if (buffer == 0) Debug::LogWarning("Audio: no usable sound file for \"" + clip + "\"; it plays as silence");
  buffers_[clip] = buffer;
  return buffer;
}

unsigned OpenAlAudioBackend::VoiceFor(const std::string& source) {
  auto it = voices_.find(source);
  if (it != voices_.end()) return it->second;
  ALuint voice = 0;
  alGenSources(1, &voice);
  voices_[source] = voice;
  return voice;
}

unsigned OpenAlAudioBackend::OneShotVoice() {
  if (oneShots_.size() < kOneShotVoices) {
    ALuint voice = 0;
    alGenSources(1, &voice);
    oneShots_.push_back(voice);
    return voice;
  }
  for (unsigned voice : oneShots_) {
    ALint state = 0;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) return voice;
  }
  // With every voice busy, one is cut off in turn: the index moves on by one each time and wraps
  // from 11 to 0.
  const unsigned voice = oneShots_[nextOneShot_];
  nextOneShot_ = (nextOneShot_ + 1) % oneShots_.size();
  alSourceStop(voice);
  return voice;
}

void OpenAlAudioBackend::Submit(const AudioEvent& event) {
  switch (event.kind) {
    case AudioEvent::Kind::Play:
    case AudioEvent::Kind::PlayOneShot: {
      const unsigned buffer = Buffer(event.clip);
      if (buffer == 0) return;
      const unsigned voice = event.kind == AudioEvent::Kind::Play ? VoiceFor(event.source) : OneShotVoice();
      // OpenAL rejects a new buffer on a source that is playing or paused, so the voice is stopped
      // first. This also makes Play start from the beginning after a Pause.
      alSourceStop(voice);
      alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
      alSourcei(voice, AL_LOOPING, event.loop ? AL_TRUE : AL_FALSE);
      // OpenAL accepts only a pitch above zero, so zero and negative values become 0.01.
      alSourcef(voice, AL_PITCH, event.pitch > 0.01f ? event.pitch : 0.01f);
      alSourcef(voice, AL_GAIN, event.volume);
      alSourcePlay(voice);
      break;
    }
    case AudioEvent::Kind::Stop:
      if (auto it = voices_.find(event.source); it != voices_.end()) alSourceStop(it->second);
      break;
    case AudioEvent::Kind::Pause:
      if (auto it = voices_.find(event.source); it != voices_.end()) alSourcePause(it->second);
      break;
  }
}

void OpenAlAudioBackend::SetListenerGain(float gain) { alListenerf(AL_GAIN, gain); }

}  // namespace engine
