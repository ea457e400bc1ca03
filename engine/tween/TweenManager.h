#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine {

class Engine;

// Runs the tweens of one engine: a per-engine service (Engine::Service) that advances every
// top-level tween once a frame in the tween phase, the scaled ones by the scaled delta first,
// then the unscaled ones by the unscaled delta. Tweens started while the manager is updating
// join in the next frame. Game code uses the Tween and Sequence handles, not this class.
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The current engine's manager, created on first use; null when no engine runs.
  static TweenManager* Current();

  // Advances the tweens (the engine calls this every frame; benchmarks call it directly).
  void Update(float scaledDeltaTime, float unscaledDeltaTime);

  void Add(std::shared_ptr<detail::TweenCore> tween);
  // Kills every top-level tween whose target or linked object is `target`, completing each first
  // when `complete`. Tweens started by those completions live on. Returns how many were killed.
  int KillTweensOf(const Object* target, bool complete);
  // Kills one tween, jumping to its end and running its completion callbacks first when
  // `complete`. A tween whose target is gone dies without callbacks.
  static void Kill(detail::TweenCore& tween, bool complete);

  // Top-level tweens that are alive.
  std::size_t ActiveCount() const;

 private:
  void RunPass(UpdateType type, float deltaTime);

  Engine* engine_ = nullptr;
  int systemId_ = 0;
  std::vector<std::shared_ptr<detail::TweenCore>> active_;
  std::vector<std::shared_ptr<detail::TweenCore>> pending_;
  std::vector<std::shared_ptr<detail::TweenCore>> killList_;  // KillTweensOf's list, kept for reuse
  bool updating_ = false;
  bool dirty_ = false;
};

}  // namespace engine
