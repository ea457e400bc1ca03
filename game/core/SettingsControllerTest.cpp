/*
 * Runs the settings controller in a headless world and checks it by what it leaves behind: the
 * listener's volume, the two preference keys and the log. The controller reads the store only in
 * its Start, so tests with stored settings write them before they create the component and step
 * the world.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Preferences.h"
#include "game/core/AudioController.h"
#include "game/core/ControllerManager.h"
#include "game/core/CryptoHelper.h"
#include "game/core/RegistryTestSupport.h"
#include "game/core/SettingsController.h"
#include "testing/HeadlessWorld.h"

using engine::Preferences;
using orvane::SettingsController;
using testing_support::HeadlessWorld;

namespace {

// The registry is built by the Start helper instead of a SetUp, which lets a test fill the
// preferences first.
class SettingsControllerTest : public ::testing::Test {
 protected:
  // Builds the registry with its audio and settings controllers and runs the first frame.
  SettingsController* Start() {
    auto* registry = testing_support::CreateRegistry();
    registry->AudioController = registry->GetGameObject()->AddComponent<orvane::AudioController>();
    auto* settings = registry->GetGameObject()->AddComponent<SettingsController>();
    registry->SettingsController = settings;
    world.Step();
    return settings;
  }
  bool ListenerMuted() const { return engine::AudioListener::Volume() == 0.0f; }

  HeadlessWorld world;
};

TEST_F(SettingsControllerTest, FirstStartIsUnmutedAndWritesNothing) {
  // Silenced beforehand so that the unmuted check below passes only if Start really applies the
  // default.
  engine::AudioListener::SetVolume(0.0f);
  SettingsController* settings = Start();
  EXPECT_FALSE(settings->IsAudioMuted());
  EXPECT_FALSE(ListenerMuted()) << "the setting is applied at start";
  EXPECT_FALSE(Preferences::HasKey("settings"));
  EXPECT_FALSE(Preferences::HasKey("settings_hash"));
}

// Toggles twice, from the default false to true and back, and checks the flag, the listener and
// both keys after each toggle.
TEST_F(SettingsControllerTest, TogglingAppliesAndStoresPlainJson) {
  SettingsController* settings = Start();
  settings->MuteAudio();
  EXPECT_TRUE(settings->IsAudioMuted());
  EXPECT_TRUE(ListenerMuted());
  EXPECT_EQ(Preferences::GetString("settings"), "{\"IsAudioMuted\":true}");
  EXPECT_EQ(Preferences::GetString("settings_hash"), "null");
  EXPECT_TRUE(Preferences::Store().IsDirty()) << "a toggle saves without flushing";

  settings->MuteAudio();
  EXPECT_FALSE(settings->IsAudioMuted());
  EXPECT_FALSE(ListenerMuted());
  EXPECT_EQ(Preferences::GetString("settings"), "{\"IsAudioMuted\":false}");
  EXPECT_EQ(Preferences::GetString("settings_hash"), "null");

  // The toggles left the store dirty, so a clean store afterwards is the work of the forced flush.
  settings->SaveSettings(true);
  EXPECT_FALSE(Preferences::Store().IsDirty()) << "a forced save flushes the store";
}

TEST_F(SettingsControllerTest, StoredSettingsAreLoadedAtStart) {
  Preferences::SetString("settings", "{\"IsAudioMuted\":true}");
  Preferences::SetString("settings_hash", "null");
  SettingsController* settings = Start();
  EXPECT_TRUE(settings->IsAudioMuted());
  EXPECT_TRUE(ListenerMuted());
}

TEST_F(SettingsControllerTest, LegacyEncipheredSettingsAreReadAndRewrittenOnTheNextToggle) {
  const std::string legacy = orvane::CryptoHelper::Encrypt("{\"IsAudioMuted\":true}");
  // The marker key is left out on purpose: its absence is what sends the load through the
  // deciphering step.
  Preferences::SetString("settings", legacy);
  SettingsController* settings = Start();
  EXPECT_TRUE(settings->IsAudioMuted());
  EXPECT_EQ(Preferences::GetString("settings"), legacy) << "nothing is written back at load";
  EXPECT_FALSE(Preferences::HasKey("settings_hash"));

  settings->MuteAudio();
  EXPECT_EQ(Preferences::GetString("settings"), "{\"IsAudioMuted\":false}");
  EXPECT_EQ(Preferences::GetString("settings_hash"), "null");
}

// A plain TEST without the fixture, because each case builds its own world and the fixture would
// keep a second one alive beside it.
TEST(SettingsControllerFallbackTest, UnreadableSettingsFallBackToTheDefaults) {
  struct Case {
    const char* what;
    std::string text;
    bool plain;  // with "settings_hash"
  };
  // The unmarked cases take the deciphering path and the marked ones go straight to the JSON
  // parse, so both ways of falling back are covered.
  const Case cases[] = {
      {"legacy text that is not Base64", "not base64 at all!", false},
      {"legacy text that does not decipher", "AAAAAAAAAAAAAAAAAAAAAA==", false},
      {"legacy text that deciphers to something else", orvane::CryptoHelper::Encrypt("muted"), false},
      {"plain text that is not JSON", "{\"IsAudioMuted\":tr", true},
      {"plain JSON of the wrong type", "{\"IsAudioMuted\":\"yes\"}", true},
      {"plain JSON that is not an object", "[true]", true},
  };
  for (const Case& c : cases) {
    HeadlessWorld fresh;
    Preferences::SetString("settings", c.text);
    if (c.plain) Preferences::SetString("settings_hash", "null");
    engine::AudioListener::SetVolume(0.0f);
    auto* registry = testing_support::CreateRegistry();
    registry->AudioController = registry->GetGameObject()->AddComponent<orvane::AudioController>();
    auto* settings = registry->GetGameObject()->AddComponent<SettingsController>();
    fresh.Step();
    EXPECT_FALSE(settings->IsAudioMuted()) << c.what;
    EXPECT_EQ(engine::AudioListener::Volume(), 1.0f) << c.what;
    // Exactly one warning whichever step rejects the text: a deciphering failure returns before
    // the parse could add its own.
    EXPECT_EQ(fresh.CountLog(engine::LogType::Warning, "settings"), 1) << c.what;
    settings->MuteAudio();  // the player can go on: the next toggle stores a good record
    // The fallback value is false, so one toggle must store true; a toggle also writes the marker,
    // which makes the new record readable as plain JSON.
    EXPECT_EQ(Preferences::GetString("settings"), "{\"IsAudioMuted\":true}") << c.what;
  }
}

// The registry's audio controller stays unset, so applying the setting finds no target and is
// skipped, while the toggle itself must still take effect.
TEST_F(SettingsControllerTest, WorksWithoutAnAudioController) {
  auto* registry = testing_support::CreateRegistry();
  auto* settings = registry->GetGameObject()->AddComponent<SettingsController>();
  world.Step();
  settings->MuteAudio();
  EXPECT_TRUE(settings->IsAudioMuted());
}

}  // namespace
