#pragma once

namespace engine {

// Asks the memory system for the cache line at `p`, ahead of a loop's read of it. GCC drops a
// __builtin_prefetch whose address is loaded only for it, so on x86-64 the instruction is written
// out.
inline void Prefetch(const void* p) {
#if defined(__x86_64__)
  asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(p)));
#else
  __builtin_prefetch(p);
#endif
}

}  // namespace engine
