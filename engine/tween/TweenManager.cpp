/*
 * Keeps the shared tween cores of one engine and moves them forward once a frame through a system
 * registered in the Tweens phase. Add puts a core straight into active_, or into pending_ while an
 * update is walking active_, and the next Update merges the two. Killing marks a core instead of
 * erasing it, so both passes can run over a stable list. The erase comes at the end of an Update,
 * when dirty_ says something died or became nested.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

TweenManager::TweenManager() : engine_(Engine::Current()) {
  if (engine_ != nullptr) {
    // The system captures this, so it must be removed again before the manager is gone.
    systemId_ = engine_->AddSystem(FramePhase::Tweens, [this] {
      const TimeState& time = engine_->GetTime();
      Update(time.deltaTime, time.unscaledDeltaTime);
    });
  }
}

TweenManager::~TweenManager() {
  if (engine_ != nullptr) engine_->RemoveSystem(systemId_);
}

TweenManager* TweenManager::Current() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? &engine->Service<TweenManager>() : nullptr;
}

void TweenManager::Add(std::shared_ptr<detail::TweenCore> tween) {
  if (!tween) return;
  (updating_ ? pending_ : active_).push_back(std::move(tween));
}

void TweenManager::Update(float scaledDeltaTime, float unscaledDeltaTime) {
  // A callback that calls Update again gets nothing. Merging pending_ at that point would change
  // active_ under the running loop.
  if (updating_) return;
  if (!pending_.empty()) {
    active_.insert(active_.end(), std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()));
    pending_.clear();
  }
  updating_ = true;
  // A negative delta counts as zero, so no tween is moved backwards by the clock.
  RunPass(UpdateType::Scaled, std::max(0.0f, scaledDeltaTime));
  RunPass(UpdateType::Unscaled, std::max(0.0f, unscaledDeltaTime));
  updating_ = false;
  if (dirty_) {
    dirty_ = false;
    std::erase_if(active_, [](const std::shared_ptr<detail::TweenCore>& t) { return t->killed || t->nested; });
  }
}

void TweenManager::RunPass(UpdateType type, float deltaTime) {
  // Tweens added meanwhile wait in pending_, so the list does not change under the loop.
  for (const auto& owned : active_) {
    detail::TweenCore& tween = *owned;
    if (tween.killed || tween.nested) {
      dirty_ = true;
      continue;
    }
    if (tween.updateType != type) continue;
    if (tween.TargetLost()) {
      tween.Kill();
      dirty_ = true;
      continue;
    }
    tween.updated = true;
    try {
      tween.Goto(tween.position + deltaTime);
    } catch (...) {
      Debug::LogCurrentException("tween");
      tween.Kill();
    }
    // A tween that reaches its end dies in the same frame, and its entry is erased when this
    // Update finishes.
    if (tween.complete) tween.Kill();
    if (tween.killed) dirty_ = true;
  }
}

void TweenManager::Kill(detail::TweenCore& tween, bool complete) {
  if (tween.killed) return;
  if (complete && !tween.TargetLost()) {
    try {
      tween.Complete();
    } catch (...) {
      Debug::LogCurrentException("tween");
    }
  }
  // Reached even when the completion threw, so the tween is dead in either case.
  tween.Kill();
}

int TweenManager::KillTweensOf(const Object* target, bool complete) {
  if (target == nullptr) return 0;
  // The list kept from the last call, so a warm game kills without allocating; a call made by a
  // completion of this one starts a list of its own.
  std::vector<std::shared_ptr<detail::TweenCore>> matches = std::move(killList_);
  matches.clear();
  auto collect = [&](const std::vector<std::shared_ptr<detail::TweenCore>>& list) {
    for (const auto& t : list) {
      if (!t->killed && !t->nested && (t->target == target || t->link == target)) matches.push_back(t);
    }
  };
  // The matches are copied out before any is killed, because a completion may add tweens to these
  // lists. Such newcomers are not in the copy and so survive.
  collect(active_);
  collect(pending_);
  int killed = 0;
  for (const auto& t : matches) {
    if (t->killed) continue;  // killed by an earlier completion
    Kill(*t, complete);
    ++killed;
  }
  if (killed > 0) dirty_ = true;
  matches.clear();
  // A nested call may have left its own list here, so the larger buffer is kept.
  if (matches.capacity() > killList_.capacity()) killList_ = std::move(matches);
  return killed;
}

std::size_t TweenManager::ActiveCount() const {
  auto alive = [](const std::shared_ptr<detail::TweenCore>& t) { return !t->killed && !t->nested; };
  return static_cast<std::size_t>(std::count_if(active_.begin(), active_.end(), alive) +
                                  std::count_if(pending_.begin(), pending_.end(), alive));
}

}  // namespace engine
