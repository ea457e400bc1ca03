/*
 * Drives the scene's audio players: each sound or music call looks its player up through Player
 * and does nothing when there is none. One-shots leave the player's own clip alone, while
 * PlaySound and the start/stop pairs control that clip. Pop, diamond and the two piggy-bank sounds
 * share PlayWithClimbingPitch, whose state is split between the pitch held by the player and a
 * last-play time held here. Star and hammer sounds set the pitch by their own rules. Fades are
 * handed to a tween and return at once.
 */
#include "game/core/AudioController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace orvane {
namespace {
constexpr float kFadeSeconds = 2.0f;

// The window is in seconds and must not be reached: a gap of exactly the window already starts
// over. The step is added to the pitch for each play inside it, without an upper limit.
struct ClimbingPitch {
  float window;
  float step;
};
constexpr ClimbingPitch kPop{0.5f, 0.01f};
constexpr ClimbingPitch kDiamond{2.0f, 0.01f};
constexpr ClimbingPitch kPiggyBankCollect{0.5f, 0.01f};
constexpr ClimbingPitch kPiggyBankDeny{0.5f, 0.02f};
constexpr float kStarPitchStep = 0.01f;

// Real time, so the windows keep their length while the game is paused or slowed.
float Now() { return static_cast<float>(engine::Time::RealtimeSinceStartup()); }
}  // namespace

// Callers must check for null. A player destroyed after it was assigned ends up here too, because
// its reference then reads as null.
engine::AudioSource* AudioController::Player(const engine::Ref<engine::AudioSource>& source, const char* field) {
  if (engine::AudioSource* player = source.Get()) return player;
  // Insertion succeeds only the first time a name is seen, which limits the warning to one per
  // name and controller.
  if (_missingPlayersReported.insert(field).second) {
    engine::Debug::LogWarning(std::string("AudioController: the player ") + field +
                              " is not assigned; its sounds are silent");
  }
  return nullptr;
}

void AudioController::PlaySoundOneShot(const engine::AudioClipPtr& clip) {
  if (auto* player = Player(_sceneReferences._soundAudioSource, "soundAudioSource")) player->PlayOneShot(clip);
}

void AudioController::PlaySound(const engine::AudioClipPtr& clip, bool loop, float delay) {
  auto* player = Player(_sceneReferences._soundAudioSource, "soundAudioSource");
  if (player == nullptr) return;
  // Must come before the clip is swapped: a looping old clip would otherwise run on through the
  // delay, and the stop has to apply to the old clip.
  if (player->IsPlaying()) player->Stop();
  player->clip = clip;
  player->loop = loop;
  player->PlayDelayed(delay);
}

void AudioController::StopSound() {
  auto* player = Player(_sceneReferences._soundAudioSource, "soundAudioSource");
  if (player != nullptr && player->IsPlaying()) player->Stop();
}

void AudioController::PlayMusic() {
  auto* player = Player(_sceneReferences._musicAudioSource, "musicAudioSource");
  if (player != nullptr && !player->IsPlaying()) player->Play();
}

void AudioController::StopMusic() {
  auto* player = Player(_sceneReferences._musicAudioSource, "musicAudioSource");
  if (player != nullptr && player->IsPlaying()) player->Stop();
}

void AudioController::StopSoundWithFade() { FadeOut(_sceneReferences._soundAudioSource, "soundAudioSource"); }

void AudioController::StopMusicWithFade() { FadeOut(_sceneReferences._musicAudioSource, "musicAudioSource"); }

// The window is measured from the previous play, not the first. With window 0.5 and step 0.01,
// plays at 10.0, 10.4 and 10.8 s sound at 1, 1.01 and 1.02; one at 11.4 s is 0.6 s late and
// returns to 1.
void AudioController::PlayWithClimbingPitch(const engine::Ref<engine::AudioSource>& source, const char* field,
                                            const engine::AudioClipPtr& clip, float window, float step,
                                            float& lastPlayTime) {
  auto* player = Player(source, field);
  if (player == nullptr) return;
  const float now = Now();
  // The climb continues from the pitch the player has now, so each climbing sound needs a player
  // whose pitch nothing else changes.
  const float pitch = now - lastPlayTime < window ? player->GetPitch() + step : 1.0f;
  player->SetPitch(pitch);
  lastPlayTime = now;
  player->PlayOneShot(clip);
}

void AudioController::PlayPopAudioClip() {
  PlayWithClimbingPitch(_sceneReferences._popAudioSource, "popAudioSource", PopAudioClip(), kPop.window, kPop.step,
                        _lastObstacleHitTime);
}

// Moves the previous pop back to the start of the run. Once the run is older than the pop window,
// the next pop counts as fresh and PlayWithClimbingPitch sets its pitch to 1.
void AudioController::ResetPopPitch() { _lastObstacleHitTime = 0; }

void AudioController::PlayDiamondCollectSound() {
  PlayWithClimbingPitch(_sceneReferences._diamondAudioSource, "diamondAudioSource", DiamondCollectAudioClip(),
                        kDiamond.window, kDiamond.step, _lastDiamondCollectTime);
}

void AudioController::PlayPiggyBankCollectSound() {
  PlayWithClimbingPitch(_sceneReferences._piggyBankCollectAudioSource, "piggyBankCollectAudioSource",
                        PiggyBankCollectAudioClip(), kPiggyBankCollect.window, kPiggyBankCollect.step,
                        _lastPiggyBankCollectTime);
}

void AudioController::PlayPiggyBankDenySound() {
  PlayWithClimbingPitch(_sceneReferences._piggyBankDenySource, "piggyBankDenySource", PiggyBankDenyAudioClip(),
                        kPiggyBankDeny.window, kPiggyBankDeny.step, _lastPiggyBankDenyTime);
}

void AudioController::PlayStarCollectSound() {
  auto* player = Player(_sceneReferences._starAudioSource, "starAudioSource");
  if (player == nullptr) return;
  player->PlayOneShot(StarCollectAudioClip());
  // Raised after the play, so the first star after a reset sounds at 1, the second at 1.01 and the
  // tenth at 1.09.
  player->SetPitch(player->GetPitch() + kStarPitchStep);
}

void AudioController::ResetStarCollectPitch() {
  if (auto* player = Player(_sceneReferences._starAudioSource, "starAudioSource")) player->SetPitch(1.0f);
}

void AudioController::PlayHammerHitSound() {
  auto* player = Player(_sceneReferences._hammerAudioSource, "hammerAudioSource");
  if (player == nullptr) return;
  // Pitch and volume are drawn anew from fixed ranges before each hit, so variations do not add
  // up.
  player->SetPitch(engine::Random::Range(1.0f, 1.02f));
  player->SetVolume(engine::Random::Range(0.85f, 1.0f));
  _lastHammerHitTime = Now();
  player->PlayOneShot(HammerHitAudioClip());
}

void AudioController::PlayWheelOfFortuneIndicatorSound() {
  if (auto* player =
          Player(_sceneReferences._wheelOfFortuneIndicatorAudioSource, "wheelOfFortuneIndicatorAudioSource")) {
    player->PlayOneShot(WheelOfFortuneIndicatorAudioClip());
  }
}

void AudioController::PlaySpraySound() {
  // Play starts the clip and loop setting stored on the player, which StopSpraySound can then end.
  // The shake, flame thrower and water cooler pairs work the same way.
  if (auto* player = Player(_sceneReferences._sprayAudioSource, "sprayAudioSource")) player->Play();
}

void AudioController::StopSpraySound() {
  if (auto* player = Player(_sceneReferences._sprayAudioSource, "sprayAudioSource")) player->Stop();
}

void AudioController::PlaySprayShakeSound() {
  if (auto* player = Player(_sceneReferences._sprayShakeAudioSource, "sprayShakeAudioSource")) player->Play();
}

void AudioController::StopSprayShakeSound() {
  if (auto* player = Player(_sceneReferences._sprayShakeAudioSource, "sprayShakeAudioSource")) player->Stop();
}

void AudioController::PlayFlameThrowerSound() {
  if (auto* player = Player(_sceneReferences._flameThrowerAudioSource, "flameThrowerAudioSource")) player->Play();
}

void AudioController::StopFlameThrowerSound() {
  if (auto* player = Player(_sceneReferences._flameThrowerAudioSource, "flameThrowerAudioSource")) player->Stop();
}

void AudioController::PlayWaterCoolerSound() {
  if (auto* player = Player(_sceneReferences._waterCoolerAudioSource, "waterCoolerAudioSource")) player->Play();
}

void AudioController::StopWaterCoolerSound() {
  if (auto* player = Player(_sceneReferences._waterCoolerAudioSource, "waterCoolerAudioSource")) player->Stop();
}

// Only the listener's gain changes, so the players' own volumes survive a mute. Unmuting sets full
// gain, not a remembered value.
void AudioController::SetAudioMuteStatus(bool mute) { engine::AudioListener::SetVolume(mute ? 0.0f : 1.0f); }

void AudioController::FadeOut(const engine::Ref<engine::AudioSource>& source, const char* field) {
  auto* player = Player(source, field);
  if (player == nullptr) return;
  // Starts from the volume the player has at the time. Since the player is not stopped, PlayMusic
  // after a music fade finds it running and does nothing until StopMusic is called.
  engine::Tween::To(
      player, [player] { return player->GetVolume(); }, [player](float volume) { player->SetVolume(volume); }, 0.0f,
      kFadeSeconds)
      .SetEase(engine::Ease::OutQuad);
}

}  // namespace orvane
