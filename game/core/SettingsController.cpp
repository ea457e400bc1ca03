/*
 * Loads the mute setting at start, passes it to the audio controller and writes it back on every
 * toggle. Start loads before it applies, so the stored value, or the default when none can be
 * read, is what reaches the audio. Loading writes nothing to the store.
 */
#include "game/core/SettingsController.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "game/core/AudioController.h"
#include "game/core/ControllerManager.h"
#include "game/core/CryptoHelper.h"

namespace orvane {

void SettingsController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) _audioController = registry->AudioController;
  LoadSettings();
  ApplySettings();
}

void SettingsController::LoadSettings() {
  _settings = orvane::Settings{};
  if (!engine::Preferences::HasKey(kSettingsKey)) return;
  std::string text = engine::Preferences::GetString(kSettingsKey);
  // Without the marker key the text is deciphered first. A failure there returns with the defaults
  // set above; text that deciphers to something unreadable is left to the parse below.
  if (!engine::Preferences::HasKey(kSettingsHashKey)) {
    try {
      text = CryptoHelper::Decrypt(text);
    } catch (const std::exception& error) {
      engine::Debug::LogWarning(std::string("Stored settings could not be deciphered; using the defaults: ") +
                                error.what());
      return;
    }
  }
  if (std::optional<orvane::Settings> stored = engine::FromJson<orvane::Settings>(text)) {
    _settings = *stored;
  } else {
    engine::Debug::LogWarning("Stored settings are not readable; using the defaults");
  }
}

void SettingsController::ApplySettings() {
  if (AudioController* audio = _audioController.Get()) audio->SetAudioMuteStatus(_settings.IsAudioMuted);
}

void SettingsController::MuteAudio() {
  _settings.IsAudioMuted = !_settings.IsAudioMuted;
  ApplySettings();
  SaveSettings(false);
}

void SettingsController::SaveSettings(bool forceSave) {
  engine::Preferences::SetString(kSettingsKey, engine::ToJson(_settings));
  // Must accompany the plain JSON, or the next load would try to decipher it.
  engine::Preferences::SetString(kSettingsHashKey, "null");
  if (forceSave) engine::Preferences::Save();
}

}  // namespace orvane
