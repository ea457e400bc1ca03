/*
 * Runs the OpenAL backend without a real sound card: ALSOFT_DRIVERS is set first, then Open is
 * tried, and the outcome is read from its return value, its clip count and the world's log.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/OpenAlAudioBackend.h"
#include "testing/HeadlessWorld.h"

namespace engine {
namespace {

// OpenAL Soft's driver list: "null" plays into nothing (a device without speakers), a name no
// driver has leaves no device at all.
class DriverScope {
 public:
  // The last argument, 1, replaces a value already in the environment; the destructor then removes
  // the variable and does not restore that value.
  explicit DriverScope(const char* drivers) { setenv("ALSOFT_DRIVERS", drivers, 1); }
  ~DriverScope() { unsetenv("ALSOFT_DRIVERS"); }
};

TEST(OpenAlAudioBackendTest, ShippedClipsPlayFromTheirFilesAndAMissingOneIsSilenceLoggedOnce) {
  testing_support::HeadlessWorld world;
  DriverScope drivers("null");
  auto backend = OpenAlAudioBackend::Open(world.Engine().AssetsDir() / "audio");
  ASSERT_NE(backend, nullptr);
  AudioSystem::Current().SetBackend(backend);
  auto* source = GameObject::Create("Pop")->AddComponent<AudioSource>();
  source->clip = AudioClips::Get("Pop");
  source->Play();
  source->PlayOneShot(AudioClips::Get("Button"));
  source->PlayOneShot(AudioClips::Get("NoSuchClip"));
  source->PlayOneShot(AudioClips::Get("NoSuchClip"));
  source->Stop();
  // Pop and Button count; the two NoSuchClip requests add nothing, as no file is loaded for them.
  EXPECT_EQ(backend->LoadedClipCount(), 2u);
  EXPECT_EQ(world.CountLog(LogType::Warning, "no usable sound file for \"NoSuchClip\""), 1);
}

TEST(OpenAlAudioBackendTest, WithoutASoundDeviceTheGameRunsSilent) {
  testing_support::HeadlessWorld world;
  DriverScope drivers("no-such-driver");
  EXPECT_EQ(OpenAlAudioBackend::Open(world.Engine().AssetsDir() / "audio"), nullptr);
  EXPECT_EQ(world.CountLog(LogType::Log, "no sound device; the game runs silent"), 1);
}

}  // namespace
}  // namespace engine
