#pragma once
#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Ref.h"

namespace orvane {

class AudioController;

// The player's device settings as stored in the preference "settings".
struct Settings {
  bool IsAudioMuted = false;
};
ORVANE_JSON(Settings, IsAudioMuted)

// Keeps the player's device settings (whether the game's audio is muted) in the preference store
// and applies them. A stored text that cannot be read leaves the defaults in force. A component of
// the persistent registry.
class SettingsController : public engine::Component {
 public:
  static constexpr const char* kSettingsKey = "settings";
  // Written as "null" with every save; its presence marks "settings" as plain JSON rather than the
  // enciphered form of older versions.
  static constexpr const char* kSettingsHashKey = "settings_hash";

  bool IsAudioMuted() const { return _settings.IsAudioMuted; }
  // Toggles the mute, applies it and saves (without flushing the store to disk).
  void MuteAudio();
  // Stores the settings; `forceSave` also flushes the preference store to disk at once.
  void SaveSettings(bool forceSave);

  void Start() override;

 private:
  void LoadSettings();
  void ApplySettings();

  orvane::Settings _settings;
  engine::Ref<AudioController> _audioController;
};

}  // namespace orvane
