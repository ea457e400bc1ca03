/*
 * Runs audio sources in a headless world and checks both what a source says about itself and what
 * reaches the recording backend. Time advances only through the world's steps, so each expectation
 * depends on the total stepped so far.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "testing/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

TEST(AudioTest, SourcesPlayInRealTimeAndStopByThemselves) {
  HeadlessWorld world;
  AudioClips::Define("Win", 0.5f);
  auto* source = GameObject::Create("Sound")->AddComponent<AudioSource>();
  source->clip = AudioClips::Get("Win");
  world.SetTimeScale(0);  // a paused game still plays sound
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  world.StepSeconds(0.4);
  EXPECT_TRUE(source->IsPlaying());
  world.StepSeconds(0.2);
  EXPECT_FALSE(source->IsPlaying());
  source->SetPitch(2.0f);
  source->Play();
  world.StepSeconds(0.3);
  EXPECT_FALSE(source->IsPlaying());  // twice as fast: 0.25 s
  source->loop = true;
  source->Play();
  // The clip lasts 0.25 s at the pitch of 2 still set here, so only looping can keep it playing
  // this long.
  world.StepSeconds(5);
  EXPECT_TRUE(source->IsPlaying());
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioTest, DelayedPlayOneShotsAndTheListenerGainAreRecorded) {
  HeadlessWorld world;
  auto* source = GameObject::Create("Sound")->AddComponent<AudioSource>();
  source->clip = AudioClips::Get("Merge");
  auto* rec = AudioSystem::Current().Recording();
  ASSERT_NE(rec, nullptr);
  source->PlayDelayed(0.5f);
  EXPECT_FALSE(source->IsPlaying());
  // 0.45 s falls short of the 0.5 s delay; the next step brings the total to 0.55 s and passes it.
  world.StepSeconds(0.45);
  EXPECT_TRUE(rec->events.empty());
  world.StepSeconds(0.1);
  ASSERT_EQ(rec->events.size(), 1u);
  EXPECT_EQ(rec->events[0].kind, AudioEvent::Kind::Play);
  EXPECT_NEAR(rec->events[0].time, 0.5, 1.0 / 60 + 1e-6);
  AudioListener::SetVolume(0);
  source->SetVolume(0.8f);
  source->PlayOneShot(AudioClips::Get("Button"), 0.5f);
  EXPECT_EQ(rec->events.back().clip, "Button");
  // 0.8 source volume times 0.5 one-shot volume gives 0.4. The muted listener is recorded
  // separately, not multiplied in.
  EXPECT_FLOAT_EQ(rec->events.back().volume, 0.4f);
  EXPECT_FLOAT_EQ(rec->events.back().listenerGain, 0.0f);
  EXPECT_FLOAT_EQ(rec->listenerGain, 0.0f);
  // A delayed start of a destroyed source never fires.
  source->PlayDelayed(1.0f);
  Destroy(source->GetGameObject());
  world.StepSeconds(2);
  EXPECT_EQ(rec->events.back().kind, AudioEvent::Kind::Stop);
}

}  // namespace
