#include "engine/tween/TweenPool.h"

#include <array>
#include <mutex>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANE_TWEEN_POOL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ORVANE_TWEEN_POOL_ASAN 1
#endif
#if defined(ORVANE_TWEEN_POOL_ASAN)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

namespace {

constexpr std::size_t kClasses = TweenPool::kMaxPooledBytes / TweenPool::kGranule;

// A block on a free list holds the next one in its first bytes. While it waits there the address
// sanitizer sees it as freed, so a use after release is still caught in a sanitized build.
struct FreeBlock {
  FreeBlock* next;
};

void Poison(void* block, std::size_t bytes) {
#if defined(ORVANE_TWEEN_POOL_ASAN)
  ASAN_POISON_MEMORY_REGION(block, bytes);
#else
  (void)block;
  (void)bytes;
#endif
}

void Unpoison(void* block, std::size_t bytes) {
#if defined(ORVANE_TWEEN_POOL_ASAN)
  ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#else
  (void)block;
  (void)bytes;
#endif
}

struct PoolState {
  std::mutex mutex;
  std::array<FreeBlock*, kClasses> heads{};
  TweenPool::Counts counts;
};

// Never destroyed: blocks may come back after static destruction has begun (a handle in a static
// object), and the free lists stay reachable, so they are no leak.
PoolState& State() {
  static PoolState* state = new PoolState();
  return *state;
}

bool Pooled(std::size_t bytes, std::size_t alignment) {
  return bytes > 0 && bytes <= TweenPool::kMaxPooledBytes && alignment <= alignof(std::max_align_t);
}

std::size_t ClassOf(std::size_t bytes) { return (bytes - 1) / TweenPool::kGranule; }
std::size_t ClassBytes(std::size_t index) { return (index + 1) * TweenPool::kGranule; }

}  // namespace

void* TweenPool::Allocate(std::size_t bytes, std::size_t alignment) {
  if (!Pooled(bytes, alignment)) {
    if (alignment > alignof(std::max_align_t)) return ::operator new(bytes, std::align_val_t(alignment));
    return ::operator new(bytes);
  }
  const std::size_t index = ClassOf(bytes);
  const std::size_t size = ClassBytes(index);
  PoolState& state = State();
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    if (FreeBlock* block = state.heads[index]) {
      Unpoison(block, size);
      state.heads[index] = block->next;
      --state.counts.freeBlocks;
      return block;
    }
  }
  void* block = ::operator new(size);
#if defined(ORVANE_TWEEN_POOL_ASAN)
  // The pool keeps its blocks for the whole run; one on a free list is reached only through the
  // poisoned link of the one before it, which the leak checker does not read.
  __lsan_ignore_object(block);
#endif
  std::lock_guard<std::mutex> lock(state.mutex);
  ++state.counts.heapBlocks;
  return block;
}

void TweenPool::Free(void* block, std::size_t bytes, std::size_t alignment) noexcept {
  if (block == nullptr) return;
  if (!Pooled(bytes, alignment)) {
    if (alignment > alignof(std::max_align_t)) {
      ::operator delete(block, std::align_val_t(alignment));
    } else {
      ::operator delete(block);
    }
    return;
  }
  const std::size_t index = ClassOf(bytes);
  PoolState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.heads[index] = ::new (block) FreeBlock{state.heads[index]};
  ++state.counts.freeBlocks;
  Poison(block, ClassBytes(index));
}

TweenPool::Counts TweenPool::GetCounts() {
  PoolState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.counts;
}

}  // namespace engine
