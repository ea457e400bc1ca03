/*
 * Runs playback as flags that Update advances: Prepare leaves a request for the next Update to
 * complete, and Play lets updates add time.
 */
#include "platform/ads/VideoPlayer.h"

#include <utility>

#include "engine/core/Time.h"

namespace platform {

void VideoPlayer::SetClip(std::optional<VideoClip> clip) {
  clip_ = std::move(clip);
  preparing_ = false;
  prepared_ = false;
  playing_ = false;
  time_ = 0;
}

void VideoPlayer::Prepare() {
  if (!clip_) return;
  preparing_ = true;
  renderTargetReleased_ = false;
}

void VideoPlayer::Play() {
  if (!clip_) return;
  playing_ = true;
}

void VideoPlayer::Stop() {
  playing_ = false;
  time_ = 0;
}

void VideoPlayer::Update() {
  if (preparing_) {
    preparing_ = false;
    prepared_ = true;
    PrepareCompleted.Invoke(*this);
    // The frame that completes preparation adds no time, even when Play was already called.
    return;
  }
  if (!playing_ || !clip_) return;
  time_ += engine::Time::UnscaledDeltaTime();
  if (time_ >= clip_->lengthSeconds) {
    // State is settled before the event, so a handler's own Play or SetClip is not undone.
    time_ = clip_->lengthSeconds;
    playing_ = false;
    LoopPointReached.Invoke(*this);
  }
}

}  // namespace platform
