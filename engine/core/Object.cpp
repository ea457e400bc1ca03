/*
 * Gives each object its instance id and, on first request, the block through which Refs see it
 * until it is destroyed.
 */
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

void Object::Renew() {
  instanceId_ = ++nextInstanceId;
  destroyed_ = false;
  // The move empties block_, which AdoptBlock requires, and destroyed_ is already false, so an
  // adopted block points here again.
  AdoptBlock(std::move(block_));
}

void Object::AdoptBlock(std::shared_ptr<detail::RefBlock> block) {
  if (block_ || !block || block.use_count() != 1) return;
  block_ = std::move(block);
  block_->object = destroyed_ ? nullptr : this;
}

void Object::MarkDestroyed() {
  destroyed_ = true;
  if (block_) block_->object = nullptr;
}

}  // namespace engine
