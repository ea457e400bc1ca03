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
  // Set by the scene: the players (each with its own pitch and volume; the music player and the
  // repeating effect players carry their clips; a missing player makes its sounds silent), then
  // the clips.
  struct SceneReferences {
    engine::Ref<engine::AudioSource> _soundAudioSource;
    engine::Ref<engine::AudioSource> _musicAudioSource;
    engine::Ref<engine::AudioSource> _popAudioSource;
    engine::Ref<engine::AudioSource> _diamondAudioSource;
    engine::Ref<engine::AudioSource> _starAudioSource;
    engine::Ref<engine::AudioSource> _hammerAudioSource;
    engine::Ref<engine::AudioSource> _sprayAudioSource;
    engine::Ref<engine::AudioSource> _flameThrowerAudioSource;
    engine::Ref<engine::AudioSource> _waterCoolerAudioSource;
    engine::Ref<engine::AudioSource> _sprayShakeAudioSource;
    engine::Ref<engine::AudioSource> _piggyBankCollectAudioSource;
    engine::Ref<engine::AudioSource> _piggyBankDenySource;
    engine::Ref<engine::AudioSource> _wheelOfFortuneIndicatorAudioSource;
    // Clips (content, not scene objects), assigned by the scene; callers pass most of them to
    // PlaySoundOneShot.
    engine::AudioClipPtr _buttonAudioClip;
    engine::AudioClipPtr _failAudioClip;
    engine::AudioClipPtr _winAudioClip;
    engine::AudioClipPtr _comboRankFeedbackMinAudioClip;
    engine::AudioClipPtr _comboRankFeedbackMidAudioClip;
    engine::AudioClipPtr _comboRankFeedbackMaxAudioClip;
    engine::AudioClipPtr _obstacleHitAudioClip;
    engine::AudioClipPtr _diamondCollectAudioClip;
    engine::AudioClipPtr _starCollectAudioClip;
    engine::AudioClipPtr _popAudioClip;
    engine::AudioClipPtr _explodeAudioClip;
    engine::AudioClipPtr _bonusAudioClip;
    engine::AudioClipPtr _hammerHitAudioClip;
    engine::AudioClipPtr _sprayAudioClip;
    engine::AudioClipPtr _sprayShakeAudioClip;
    engine::AudioClipPtr _selectPairMatchItemAudioClip;
    engine::AudioClipPtr _mergeSuccessAudioClip;
    engine::AudioClipPtr _mergeFailAudioClip;
    engine::AudioClipPtr _freezeAudioClip;
    engine::AudioClipPtr _packRewardOpenAudioClip;
    engine::AudioClipPtr _piggyBankCollectAudioClip;
    engine::AudioClipPtr _piggyBankDenyAudioClip;
    engine::AudioClipPtr _wheelOfFortuneIndicatorAudioClip;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  // The clips, for the callers to play.
  const engine::AudioClipPtr& ButtonAudioClip() const { return _sceneReferences._buttonAudioClip; }
  const engine::AudioClipPtr& FailAudioClip() const { return _sceneReferences._failAudioClip; }
  const engine::AudioClipPtr& WinAudioClip() const { return _sceneReferences._winAudioClip; }
  const engine::AudioClipPtr& ComboRankFeedbackMinAudioClip() const {
    return _sceneReferences._comboRankFeedbackMinAudioClip;
  }
  const engine::AudioClipPtr& ComboRankFeedbackMidAudioClip() const {
    return _sceneReferences._comboRankFeedbackMidAudioClip;
  }
  const engine::AudioClipPtr& ComboRankFeedbackMaxAudioClip() const {
    return _sceneReferences._comboRankFeedbackMaxAudioClip;
  }
  const engine::AudioClipPtr& ObstacleHitAudioClip() const { return _sceneReferences._obstacleHitAudioClip; }
  const engine::AudioClipPtr& DiamondCollectAudioClip() const { return _sceneReferences._diamondCollectAudioClip; }
  const engine::AudioClipPtr& StarCollectAudioClip() const { return _sceneReferences._starCollectAudioClip; }
  const engine::AudioClipPtr& PopAudioClip() const { return _sceneReferences._popAudioClip; }
  const engine::AudioClipPtr& ExplodeAudioClip() const { return _sceneReferences._explodeAudioClip; }
  const engine::AudioClipPtr& BonusAudioClip() const { return _sceneReferences._bonusAudioClip; }
  const engine::AudioClipPtr& HammerHitAudioClip() const { return _sceneReferences._hammerHitAudioClip; }
  const engine::AudioClipPtr& SprayAudioClip() const { return _sceneReferences._sprayAudioClip; }
  const engine::AudioClipPtr& SprayShakeAudioClip() const { return _sceneReferences._sprayShakeAudioClip; }
  const engine::AudioClipPtr& SelectPairMatchItemAudioClip() const {
    return _sceneReferences._selectPairMatchItemAudioClip;
  }
  const engine::AudioClipPtr& MergeSuccessAudioClip() const { return _sceneReferences._mergeSuccessAudioClip; }
  const engine::AudioClipPtr& MergeFailAudioClip() const { return _sceneReferences._mergeFailAudioClip; }
  const engine::AudioClipPtr& FreezeAudioClip() const { return _sceneReferences._freezeAudioClip; }
  const engine::AudioClipPtr& PackRewardOpenAudioClip() const { return _sceneReferences._packRewardOpenAudioClip; }
  const engine::AudioClipPtr& PiggyBankCollectAudioClip() const { return _sceneReferences._piggyBankCollectAudioClip; }
  const engine::AudioClipPtr& PiggyBankDenyAudioClip() const { return _sceneReferences._piggyBankDenyAudioClip; }
  const engine::AudioClipPtr& WheelOfFortuneIndicatorAudioClip() const {
    return _sceneReferences._wheelOfFortuneIndicatorAudioClip;
  }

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
