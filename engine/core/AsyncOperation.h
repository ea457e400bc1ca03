#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// An operation that completes in a later frame (scene loads, asset unloads, platform requests).
// Routines can wait on it; callbacks added with OnCompleted run when it completes (at once when it
// already has).
class AsyncOperation {
 public:
  bool IsDone() const { return done_; }
  float Progress() const { return progress_; }
  void SetProgress(float p) { progress_ = p; }
  void OnCompleted(std::function<void(AsyncOperation&)> callback);
  // Marks the operation done (progress 1) and runs its callbacks, once.
  void Complete();

 private:
  bool done_ = false;
  float progress_ = 0.0f;
  std::vector<std::function<void(AsyncOperation&)>> callbacks_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
