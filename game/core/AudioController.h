#pragma once
#include <set>
#include <string>
#include <utility>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace orvane {

// The game's persistent sound service: the clips, one player per kind of sound, one-shot sounds,
// a sound and a music channel, the sounds whose pitch climbs while they repeat quickly, and the
// global mute. Lives on the registry object for the whole run.
class AudioController : public engine::Component {
 public:
  // Clips (content, not scene objects), assigned by the scene; callers pass most of them to
  // PlaySoundOneShot.
  engine::AudioClipPtr ButtonAudioClip;
  engine::AudioClipPtr FailAudioClip;
  engine::AudioClipPtr WinAudioClip;
  engine::AudioClipPtr ComboRankFeedbackMinAudioClip;
  engine::AudioClipPtr ComboRankFeedbackMidAudioClip;
  engine::AudioClipPtr ComboRankFeedbackMaxAudioClip;
  engine::AudioClipPtr ObstacleHitAudioClip;
  engine::AudioClipPtr DiamondCollectAudioClip;
  engine::AudioClipPtr StarCollectAudioClip;
  engine::AudioClipPtr PopAudioClip;
  engine::AudioClipPtr ExplodeAudioClip;
  engine::AudioClipPtr BonusAudioClip;
  engine::AudioClipPtr HammerHitAudioClip;
  engine::AudioClipPtr SprayAudioClip;
  engine::AudioClipPtr SprayShakeAudioClip;
  engine::AudioClipPtr SelectPairMatchItemAudioClip;
  engine::AudioClipPtr MergeSuccessAudioClip;
  engine::AudioClipPtr MergeFailAudioClip;
  engine::AudioClipPtr FreezeAudioClip;
  engine::AudioClipPtr PackRewardOpenAudioClip;
  engine::AudioClipPtr PiggyBankCollectAudioClip;
  engine::AudioClipPtr PiggyBankDenyAudioClip;
  engine::AudioClipPtr WheelOfFortuneIndicatorAudioClip;

  // The players, set by the scene (each with its own pitch and volume; the music player and the
  // repeating effect players carry their clips). A missing player makes its sounds silent.
  struct SceneReferences {
    engine::Ref<engine::AudioSource> soundAudioSource;
    engine::Ref<engine::AudioSource> musicAudioSource;
    engine::Ref<engine::AudioSource> popAudioSource;
    engine::Ref<engine::AudioSource> diamondAudioSource;
    engine::Ref<engine::AudioSource> starAudioSource;
    engine::Ref<engine::AudioSource> hammerAudioSource;
    engine::Ref<engine::AudioSource> sprayAudioSource;
    engine::Ref<engine::AudioSource> flameThrowerAudioSource;
    engine::Ref<engine::AudioSource> waterCoolerAudioSource;
    engine::Ref<engine::AudioSource> sprayShakeAudioSource;
    engine::Ref<engine::AudioSource> piggyBankCollectAudioSource;
    engine::Ref<engine::AudioSource> piggyBankDenySource;
    engine::Ref<engine::AudioSource> wheelOfFortuneIndicatorAudioSource;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  // Plays the clip once on the sound player, over whatever plays there.
  void PlaySoundOneShot(const engine::AudioClipPtr& clip);
  // Replaces what the sound channel plays: stops it, sets the clip and whether it repeats
  // endlessly, and starts it after `delay` seconds of real time.
  void PlaySound(const engine::AudioClipPtr& clip, bool loop, float delay);
  void StopSound();
  // Starts the music unless it already plays (it is never restarted).
  void PlayMusic();
  void StopMusic();
  // Fades the player's volume to 0 over 2 s; the player keeps running, and its volume stays 0.
  void StopSoundWithFade();
  void StopMusicWithFade();

  // Sounds whose pitch climbs by a step while they repeat within a window of real time.
  void PlayPopAudioClip();
  void ResetPopPitch();
  void PlayDiamondCollectSound();
  void PlayPiggyBankCollectSound();
  void PlayPiggyBankDenySound();
  // Plays the star clip, then raises the star player's pitch by 0.01 until ResetStarCollectPitch.
  void PlayStarCollectSound();
  void ResetStarCollectPitch();

  // The hammer at a slightly random pitch and volume.
  void PlayHammerHitSound();
  void PlayWheelOfFortuneIndicatorSound();
  void PlaySpraySound();
  void StopSpraySound();
  void PlaySprayShakeSound();
  void StopSprayShakeSound();
  void PlayFlameThrowerSound();
  void StopFlameThrowerSound();
  void PlayWaterCoolerSound();
  void StopWaterCoolerSound();

  // Mutes or restores every player at once through the listener.
  void SetAudioMuteStatus(bool mute);

 private:
  // The player, or null with a warning (once per player) when the scene did not assign it.
  engine::AudioSource* Player(const engine::Ref<engine::AudioSource>& source, const char* field);
  // The climbing-pitch rule shared by the pop, diamond and piggy-bank sounds.
  void PlayWithClimbingPitch(const engine::Ref<engine::AudioSource>& source, const char* field,
                             const engine::AudioClipPtr& clip, float window, float step, float& lastPlayTime);
  void FadeOut(const engine::Ref<engine::AudioSource>& source, const char* field);

  // Real time since start of the previous play of each sound; 0 at start.
  float _lastObstacleHitTime = 0;
  float _lastDiamondCollectTime = 0;
  float _lastHammerHitTime = 0;
  float _lastPiggyBankCollectTime = 0;
  float _lastPiggyBankDenyTime = 0;

  SceneReferences _sceneReferences;
  std::set<std::string> _missingPlayersReported;
};

}  // namespace orvane
