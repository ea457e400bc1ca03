#pragma once
#include <cstdint>

namespace testing_support {

// Counts the heap allocations made through operator new (every form) in this process. Linking
// the orvane_allocation_counter object library into a test or benchmark binary replaces the
// global operator new and delete of that binary; they allocate with malloc as usual, so only the
// counting is added.
class AllocationCounter {
 public:
  // Allocations so far, on every thread.
  static std::uint64_t Count();
};

}  // namespace testing_support
