#pragma once
// Internal to the physics module: finds the components of one kind among many others without a
// failed dynamic_cast for each of them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/core/Component.h"

namespace engine::detail {

// Whether a component is a T follows from its dynamic type alone, so the answer is kept per type
// (by the address of its type_info), and so is where its T sits in it (a base's place in an object
// of one complete type never changes): a component of a type seen before costs one look in a small
// table and is not cast. A type whose type_info has two addresses (one per shared library) takes
// two entries, each with the right answer; when the table is full, every new type is cast.
template <class T>
class KindFilter {
 public:
  T* Cast(Component* c) {
    const std::type_info* type = &typeid(*c);
    std::size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 4) & (kSlots - 1);
    for (std::size_t probe = 0; probe < kSlots; ++probe, slot = (slot + 1) & (kSlots - 1)) {
      Entry& e = entries_[slot];
      if (e.type == type) return e.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset) : nullptr;
      if (e.type == nullptr) {
        T* t = dynamic_cast<T*>(c);
        if (used_ < kSlots / 2) {
          const std::ptrdiff_t offset = t != nullptr ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0;
          e = {type, t != nullptr, offset};
          ++used_;
        }
        return t;
      }
    }
    return dynamic_cast<T*>(c);
  }

 private:
  static constexpr std::size_t kSlots = 256;
  struct Entry {
    const std::type_info* type = nullptr;
    bool is = false;
    std::ptrdiff_t offset = 0;  // from the component to its T, when it is one
  };
  std::array<Entry, kSlots> entries_{};
  std::size_t used_ = 0;
};

}  // namespace engine::detail
