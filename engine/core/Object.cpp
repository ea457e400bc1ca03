#include "engine/core/Object.h"

namespace engine {
namespace {
int nextInstanceId = 0;
}

Object::Object() : instanceId_(++nextInstanceId) {}

Object::~Object() {
  if (block_) block_->object = nullptr;
}

const std::shared_ptr<detail::RefBlock>& Object::RefBlock() {
  if (!block_) {
    block_ = std::make_shared<detail::RefBlock>();
    block_->object = destroyed_ ? nullptr : this;
  }
  return block_;
}

void Object::MarkDestroyed() {
  destroyed_ = true;
  if (block_) block_->object = nullptr;
}

}  // namespace engine
