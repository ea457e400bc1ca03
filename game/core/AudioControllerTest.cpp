/*
 * Checks what the audio controller sends to its players by stepping the clock of a headless world
 * and reading the audio events it records. The fixture wires one controller to nine named players
 * and clears the events of its own setup, so a test starts counting at zero. Tests pick one
 * player's events by name and compare the pitch, volume, clip or listener gain stored with each.
 * The last test works without the fixture, because it needs a controller whose players are
 * unassigned.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "game/core/AudioController.h"
#include "testing/HeadlessWorld.h"

using namespace orvane;
using engine::AudioClips;
using engine::AudioEvent;
using engine::AudioSource;
using testing_support::HeadlessWorld;

namespace {

// An audio controller on its own object with one child object per player, named after the field,
// so the recorded events say which player sounded.
class AudioControllerTest : public ::testing::Test {
 protected:
  AudioControllerTest() {
    auto* root = engine::GameObject::Create("Audio");
    audio = root->AddComponent<AudioController>();
    // The object name given here is the source name in the recorded events, so it must match the
    // text passed to EventsOf exactly.
    auto player = [&](const char* name) {
      auto* source = engine::GameObject::Create(name, root->GetTransform())->AddComponent<AudioSource>();
      return engine::Ref<AudioSource>(source);
    };
    // The spray shake, flame thrower, water cooler and wheel players stay unassigned. A test for
    // one of those sounds has to add its player here first, or the controller will only log a
    // warning.
    AudioController::SceneReferences players;
    players._soundAudioSource = player("_soundAudioSource");
    players._musicAudioSource = player("_musicAudioSource");
    players._popAudioSource = player("_popAudioSource");
    players._diamondAudioSource = player("_diamondAudioSource");
    players._starAudioSource = player("_starAudioSource");
    players._hammerAudioSource = player("_hammerAudioSource");
    players._sprayAudioSource = player("_sprayAudioSource");
    players._piggyBankCollectAudioSource = player("_piggyBankCollectAudioSource");
    players._piggyBankDenySource = player("_piggyBankDenySource");
    AudioClips::Define("Music", 120.0f);
    AudioClips::Define("Spray", 3.0f);
    players._musicAudioSource->clip = AudioClips::Get("Music");
    // Looping keeps the music running however far a test steps the clock, so it is found not
    // playing only after a stop.
    players._musicAudioSource->loop = true;
    players._sprayAudioSource->clip = AudioClips::Get("Spray");
    players._sprayAudioSource->loop = true;
    players._buttonAudioClip = AudioClips::Get("Button");
    players._popAudioClip = AudioClips::Get("Pop");
    players._diamondCollectAudioClip = AudioClips::Get("DiamondCollect");
    players._starCollectAudioClip = AudioClips::Get("StarCollect");
    players._hammerHitAudioClip = AudioClips::Get("HammerHit");
    players._piggyBankCollectAudioClip = AudioClips::Get("PiggyBankCollect");
    players._piggyBankDenyAudioClip = AudioClips::Get("PiggyBankDeny");
    players._winAudioClip = AudioClips::Get("Win");
    audio->SetSceneReferences(players);
    world.Step();
    // Start well past the longest window so the first play of each sound is a fresh one.
    world.StepSeconds(3.0);
    // Drops whatever the setup recorded, since the tests compare exact event counts.
    Events().clear();
  }

  // Gives the live list by reference, which is what lets a test clear it halfway.
  std::vector<AudioEvent>& Events() { return engine::AudioSystem::Current().Recording()->events; }
  // Returns a copy in recorded order. It does not grow with later sounds, so a test must call this
  // again after stepping on.
  std::vector<AudioEvent> EventsOf(const std::string& source) {
    std::vector<AudioEvent> out;
    for (const auto& e : Events()) {
      if (e.source == source) out.push_back(e);
    }
    return out;
  }

  HeadlessWorld world;
  // Belongs to the "Audio" object in the world; the fixture does not delete it.
  AudioController* audio = nullptr;
};

TEST_F(AudioControllerTest, ClimbingPitchRisesInsideTheWindowAndStartsOverAfterIt) {
  struct Case {
    const char* name;
    std::function<void(AudioController&)> play;
    const char* source;
    const char* clip;
    // Window and step repeat the constants in AudioController.cpp, so a change there has to be
    // made here as well.
    double window;
    float step;
  };
  // clang-format off
  const Case cases[] = {
      {"pop", &AudioController::PlayPopAudioClip, "_popAudioSource", "Pop", 0.5, 0.01f},
      {"diamond", &AudioController::PlayDiamondCollectSound, "_diamondAudioSource", "DiamondCollect", 2.0, 0.01f},
      {"piggy collect", &AudioController::PlayPiggyBankCollectSound, "_piggyBankCollectAudioSource",
       "PiggyBankCollect", 0.5, 0.01f},
      {"piggy deny", &AudioController::PlayPiggyBankDenySound, "_piggyBankDenySource", "PiggyBankDeny", 0.5, 0.02f},
  };
  // clang-format on
  // Real time counts, not the game's time: a paused game climbs the same way.
  world.SetTimeScale(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.play(*audio);  // fresh: 1
    world.StepSeconds(c.window - 0.1);
    c.play(*audio);  // inside: 1 + step
    world.StepSeconds(c.window - 0.1);
    c.play(*audio);  // inside again: 1 + 2 steps (no upper limit)
    world.StepSeconds(c.window + 0.1);
    c.play(*audio);  // outside: 1
    auto events = EventsOf(c.source);
    // An assertion rather than an expectation: with fewer events the indexing below would run past
    // the end.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, AudioEvent::Kind::PlayOneShot);
    EXPECT_EQ(events[0].clip, c.clip);
    EXPECT_FLOAT_EQ(events[0].pitch, 1.0f);
    EXPECT_FLOAT_EQ(events[1].pitch, 1.0f + c.step);
    EXPECT_FLOAT_EQ(events[2].pitch, 1.0f + 2 * c.step);
    EXPECT_FLOAT_EQ(events[3].pitch, 1.0f);
    world.StepSeconds(c.window + 0.1);
  }
}

TEST_F(AudioControllerTest, PopsFourTenthsApartClimbAndResetPopPitchStartsOver) {
  audio->PlayPopAudioClip();
  world.StepSeconds(0.4);
  audio->PlayPopAudioClip();
  world.StepSeconds(0.6);
  audio->PlayPopAudioClip();
  world.StepSeconds(0.1);
  audio->PlayPopAudioClip();
  // Without this call the fifth pop, only 0.1 s after the fourth, would sound at 1.02.
  audio->ResetPopPitch();
  world.StepSeconds(0.1);
  audio->PlayPopAudioClip();
  auto pops = EventsOf("_popAudioSource");
  ASSERT_EQ(pops.size(), 5u);
  EXPECT_FLOAT_EQ(pops[0].pitch, 1.0f);
  EXPECT_FLOAT_EQ(pops[1].pitch, 1.01f);
  EXPECT_FLOAT_EQ(pops[2].pitch, 1.0f);
  EXPECT_FLOAT_EQ(pops[3].pitch, 1.01f);
  EXPECT_FLOAT_EQ(pops[4].pitch, 1.0f);
}

TEST_F(AudioControllerTest, StarPitchClimbsOnEveryPlayUntilReset) {
  for (int i = 0; i < 10; ++i) {
    audio->PlayStarCollectSound();
    world.StepSeconds(5.0);  // no window: the gap does not matter
  }
  auto stars = EventsOf("_starAudioSource");
  ASSERT_EQ(stars.size(), 10u);
  EXPECT_EQ(stars[0].clip, "StarCollect");
  EXPECT_FLOAT_EQ(stars[0].pitch, 1.0f);
  // The event holds the pitch before the raise: nine raises have happened by the tenth star, while
  // the player itself already stands at 1.1. A tolerance is used because repeated float additions
  // gather rounding error.
  EXPECT_NEAR(stars[9].pitch, 1.09f, 1e-5);
  EXPECT_NEAR(audio->GetSceneReferences()._starAudioSource->GetPitch(), 1.1f, 1e-5);
  audio->ResetStarCollectPitch();
  audio->PlayStarCollectSound();
  EXPECT_FLOAT_EQ(EventsOf("_starAudioSource").back().pitch, 1.0f);
}

TEST_F(AudioControllerTest, MusicIsNeverRestartedAndPlaySoundReplacesALoopingSound) {
  audio->PlayMusic();
  world.StepSeconds(1.0);
  audio->PlayMusic();
  // One event for two calls shows that the second PlayMusic sent nothing to the running player.
  EXPECT_EQ(EventsOf("_musicAudioSource").size(), 1u);
  EXPECT_TRUE(audio->GetSceneReferences()._musicAudioSource->IsPlaying());
  audio->StopMusic();
  EXPECT_FALSE(audio->GetSceneReferences()._musicAudioSource->IsPlaying());
  audio->StopMusic();  // not playing: nothing more is sent
  // The two events are the single start and the first stop.
  EXPECT_EQ(EventsOf("_musicAudioSource").size(), 2u);

  // Looped so that it is still playing after five seconds and PlaySound really has something to
  // replace.
  audio->PlaySound(audio->PopAudioClip(), true, 0.0f);
  world.StepSeconds(5.0);
  ASSERT_TRUE(audio->GetSceneReferences()._soundAudioSource->IsPlaying());
  Events().clear();
  audio->PlaySound(audio->WinAudioClip(), false, 0.5f);
  auto sound = EventsOf("_soundAudioSource");
  // Just the stop is recorded so far, and it names the old clip: the player was stopped before its
  // clip changed. The start is recorded when the delay has run out.
  ASSERT_EQ(sound.size(), 1u);
  EXPECT_EQ(sound[0].kind, AudioEvent::Kind::Stop);
  EXPECT_EQ(sound[0].clip, "Pop");
  // The two steps lie on either side of the 0.5 s delay: at 0.45 s the sound is still waiting, at
  // 0.55 s it has started.
  world.StepSeconds(0.45);
  EXPECT_FALSE(audio->GetSceneReferences()._soundAudioSource->IsPlaying());
  world.StepSeconds(0.1);
  sound = EventsOf("_soundAudioSource");
  ASSERT_EQ(sound.size(), 2u);
  EXPECT_EQ(sound[1].kind, AudioEvent::Kind::Play);
  EXPECT_EQ(sound[1].clip, "Win");
  EXPECT_FALSE(sound[1].loop);
  audio->StopSound();
  EXPECT_FALSE(audio->GetSceneReferences()._soundAudioSource->IsPlaying());
}

TEST_F(AudioControllerTest, MuteSilencesEveryPlayerAndUnmuteRestoresFullVolume) {
  // A volume other than 1 shows at the end that unmuting did not overwrite the player's own
  // setting.
  audio->GetSceneReferences()._musicAudioSource->SetVolume(0.6f);
  audio->PlayMusic();
  audio->SetAudioMuteStatus(true);
  EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.0f);
  audio->PlaySoundOneShot(audio->ButtonAudioClip());
  audio->PlaySpraySound();
  // Muted sounds are still sent and recorded; only the listener gain stored with them is 0.
  EXPECT_FLOAT_EQ(EventsOf("_soundAudioSource").back().listenerGain, 0.0f);
  EXPECT_FLOAT_EQ(EventsOf("_sprayAudioSource").back().listenerGain, 0.0f);
  audio->SetAudioMuteStatus(false);
  EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 1.0f);
  audio->PlaySoundOneShot(audio->ButtonAudioClip());
  EXPECT_FLOAT_EQ(EventsOf("_soundAudioSource").back().listenerGain, 1.0f);
  EXPECT_FLOAT_EQ(audio->GetSceneReferences()._musicAudioSource->GetVolume(),
                  0.6f);  // each player keeps its own volume
}

TEST_F(AudioControllerTest, OneShotsOverlapAndHammerVariesWithinItsRanges) {
  audio->PlaySoundOneShot(audio->ButtonAudioClip());
  audio->PlaySoundOneShot(audio->ButtonAudioClip());
  auto sound = EventsOf("_soundAudioSource");
  // Two one-shots and no stop between them: the second did not cut off the first.
  ASSERT_EQ(sound.size(), 2u);
  EXPECT_EQ(sound[1].kind, AudioEvent::Kind::PlayOneShot);
  EXPECT_EQ(sound[1].clip, "Button");

  for (int i = 0; i < 50; ++i) audio->PlayHammerHitSound();
  auto hammer = EventsOf("_hammerAudioSource");
  ASSERT_EQ(hammer.size(), 50u);
  bool varied = false;
  for (const auto& e : hammer) {
    EXPECT_GE(e.pitch, 1.0f);
    EXPECT_LE(e.pitch, 1.02f);
    EXPECT_GE(e.volume, 0.85f);
    EXPECT_LE(e.volume, 1.0f);
    // Compares with the first hit, so a single different pitch among the fifty is enough.
    // Variation is checked for the pitch alone, the volume just for its range.
    varied = varied || e.pitch != hammer[0].pitch;
  }
  EXPECT_TRUE(varied);
}

TEST_F(AudioControllerTest, FadeBringsTheVolumeToZeroInTwoSecondsWithoutStopping) {
  audio->PlayMusic();
  audio->StopMusicWithFade();
  world.StepScaledSeconds(1.0);
  // OutQuad covers 1 - 0.5 * 0.5 = 0.75 of the way at half time, so a volume of 1 has dropped to
  // 0.25.
  const float midway = audio->GetSceneReferences()._musicAudioSource->GetVolume();
  // OutQuad: three quarters of the way after half the time.
  EXPECT_NEAR(midway, 0.25f, 0.03f);
  // Brings the total to 2.1 s, just past the end of the fade.
  world.StepScaledSeconds(1.1);
  EXPECT_FLOAT_EQ(audio->GetSceneReferences()._musicAudioSource->GetVolume(), 0.0f);
  EXPECT_TRUE(audio->GetSceneReferences()._musicAudioSource->IsPlaying());
  audio->PlayMusic();  // still playing: not restarted, still silent
  EXPECT_EQ(EventsOf("_musicAudioSource").size(), 1u);
}

TEST(AudioControllerMissingPlayersTest, UnassignedPlayersAreSilentAndReportedOnce) {
  HeadlessWorld world;
  auto* audio = engine::GameObject::Create("Audio")->AddComponent<AudioController>();
  audio->PlayPopAudioClip();
  // The repeat is what tests the limit of one warning per player.
  audio->PlayPopAudioClip();
  audio->PlayMusic();
  audio->StopSoundWithFade();
  audio->PlayStarCollectSound();
  audio->ResetStarCollectPitch();
  world.Step();
  EXPECT_EQ(world.CountLog(engine::LogType::Warning, "popAudioSource"), 1);
  EXPECT_EQ(world.CountLog(engine::LogType::Warning, "musicAudioSource"), 1);
  EXPECT_TRUE(engine::AudioSystem::Current().Recording()->events.empty());
  // A player destroyed later reads as missing too.
  auto* source = engine::GameObject::Create("Sound")->AddComponent<AudioSource>();
  auto* other = engine::GameObject::Create("OtherAudio")->AddComponent<AudioController>();
  // Names just the sound player; the other references stay null.
  other->SetSceneReferences({._soundAudioSource = source});
  world.Step();
  // The first controller already logged this name in StopSoundWithFade, so the check below
  // compares with this count instead of 1. The second controller keeps its own set of reported
  // names and may warn again.
  const int reported = world.CountLog(engine::LogType::Warning, "soundAudioSource");
  engine::Destroy(source->GetGameObject());
  // No step since Destroy: the reference has to read as null right away.
  other->PlaySoundOneShot(other->ButtonAudioClip());
  EXPECT_EQ(world.CountLog(engine::LogType::Warning, "soundAudioSource"), reported + 1);
  EXPECT_TRUE(engine::AudioSystem::Current().Recording()->events.empty());
}

}  // namespace
