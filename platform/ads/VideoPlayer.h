#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "platform/ads/VideoClips.h"

namespace platform {

// Plays a packaged clip on the engine's clock (unscaled time, so a paused game does not hold it):
// give it a clip, Prepare (it reports prepared in the next frame), Play; at the clip's end it
// stops and raises LoopPointReached once. Stop goes back to frame 0. What a phone would draw, the
// desktop shows as the overlay's panel with its progress.
class VideoPlayer : public engine::Component {
 public:
  engine::Event<VideoPlayer&> PrepareCompleted;
  engine::Event<VideoPlayer&> LoopPointReached;

  void SetClip(std::optional<VideoClip> clip);
  const std::optional<VideoClip>& Clip() const { return clip_; }
  void Prepare();
  void Play();
  // Stops and goes back to frame 0.
  void Stop();
  void ReleaseRenderTarget() { renderTargetReleased_ = true; }

  bool IsPrepared() const { return prepared_; }
  bool IsPlaying() const { return playing_; }
  double Time() const { return time_; }
  double Length() const { return clip_ ? clip_->lengthSeconds : 0.0; }
  bool IsRenderTargetReleased() const { return renderTargetReleased_; }

  void Update() override;

 private:
  std::optional<VideoClip> clip_;
  bool preparing_ = false;
  bool prepared_ = false;
  bool playing_ = false;
  bool renderTargetReleased_ = false;
  double time_ = 0;
};

}  // namespace platform
