/*
 * Holds completion callbacks until Complete runs them once, in the order added.
 */
#include "engine/core/AsyncOperation.h"

#include "engine/core/Log.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
  if (!callback) return;
  if (done_) {
    callback(*this);
    return;
  }
  callbacks_.push_back(std::move(callback));
}

void AsyncOperation::Complete() {
  if (done_) return;
  done_ = true;
  progress_ = 1.0f;
  // Since done_ is already set, a callback that registers another runs it at once, leaving this
  // list unchanged.
  auto callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (auto& cb : callbacks) {
    try {
      cb(*this);
    } catch (...) {
      Debug::LogCurrentException("async operation callback");
    }
  }
}

}  // namespace engine
