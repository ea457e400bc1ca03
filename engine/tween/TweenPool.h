#pragma once
#include <cstddef>
#include <new>

namespace engine {

// The memory of the tween library: tweens, sequences, their callbacks and their small lists live
// in blocks that go back to a free list when they are released, so starting tweens in a warm game
// (the same kinds of animation again) takes nothing from the heap. Blocks are sized in steps of
// 16 bytes up to kMaxPooledBytes; larger or over-aligned requests go to the heap as usual. The
// free lists keep their blocks for the life of the process (their size is the most the game ever
// had at once) and outlive every engine, so a handle kept past its engine is still released
// safely. Safe to use from any thread.
class TweenPool {
 public:
  static constexpr std::size_t kGranule = 16;
  static constexpr std::size_t kMaxPooledBytes = 1024;

  // A block of at least `bytes` aligned to `alignment`; throws std::bad_alloc like operator new.
  static void* Allocate(std::size_t bytes, std::size_t alignment);
  // Gives back a block from Allocate with the same `bytes` and `alignment`.
  static void Free(void* block, std::size_t bytes, std::size_t alignment) noexcept;

  // Blocks taken from the heap so far, and those among them waiting on the free lists.
  struct Counts {
    std::size_t heapBlocks = 0;
    std::size_t freeBlocks = 0;
  };
  static Counts GetCounts();
};

// A standard allocator over the TweenPool, for allocate_shared and the library's containers.
template <class T>
struct TweenPoolAllocator {
  using value_type = T;

  TweenPoolAllocator() = default;
  template <class U>
  TweenPoolAllocator(const TweenPoolAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(TweenPool::Allocate(n * sizeof(T), alignof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { TweenPool::Free(p, n * sizeof(T), alignof(T)); }

  template <class U>
  bool operator==(const TweenPoolAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace engine
