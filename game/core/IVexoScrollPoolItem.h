#pragma once

namespace orvane {

// The cell contract of the recycled vertical list: a component of the cell template implements
// it, and the list calls Setup whenever it binds the cell to a data entry. Setup must accept any
// non-negative index, also indexes at or beyond the number of entries (rows past the end of a
// short list exist and are bound too).
class IVexoScrollPoolItem {
 public:
  virtual ~IVexoScrollPoolItem() = default;
  // Binds the cell to the entry `index` (0-based).
  virtual void Setup(int index) = 0;
};

}  // namespace orvane
