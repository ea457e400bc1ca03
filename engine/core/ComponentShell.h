#pragma once
// Internal to the engine's object model: the memory of destroyed components, kept for the next
// components of the same classes in instances of reused prefabs (see Resources::ReuseInstances).
// The component itself is gone (its destructor has run); only its memory and its reference block
// are kept (the block is used again only once no Ref holds it).
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

#if defined(__SANITIZE_ADDRESS__)
#define ORVANE_ASAN_SHELLS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANE_ASAN_SHELLS 1
#endif
#endif
#ifdef ORVANE_ASAN_SHELLS
#include <sanitizer/asan_interface.h>
#endif

namespace engine::detail {

// One per component class: what its memory is (one object per class, so its address names it).
struct ComponentKind {
  std::size_t size;
};
template <class T>
inline constexpr ComponentKind kComponentKind{sizeof(T)};

// A class whose objects come from the global `new` with the default alignment, so the memory of
// one can hold another and be given back with the global `delete`.
template <class T>
concept ShellableComponent = alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__ && !requires {
  T::operator new (std::size_t{});
};

struct ComponentShell {
  void* storage = nullptr;
  const ComponentKind* kind = nullptr;
  std::shared_ptr<RefBlock> block;
};

// While kept, the memory reads as freed to the address sanitizer, so a stale pointer into it is
// still caught.
inline void PoisonShell(const ComponentShell& shell) {
#ifdef ORVANE_ASAN_SHELLS
  ASAN_POISON_MEMORY_REGION(shell.storage, shell.kind->size);
#else
  (void)shell;
#endif
}
inline void UnpoisonShell(const ComponentShell& shell) {
#ifdef ORVANE_ASAN_SHELLS
  ASAN_UNPOISON_MEMORY_REGION(shell.storage, shell.kind->size);
#else
  (void)shell;
#endif
}
inline void FreeShell(ComponentShell& shell) {
  UnpoisonShell(shell);
  ::operator delete(shell.storage);
  shell.storage = nullptr;
}

// Kept shells by class, for the next instances of one family of reused prefabs; at most kMax of
// them (one beyond is freed at once).
class ShellBins {
 public:
  ShellBins() = default;
  ShellBins(const ShellBins&) = delete;
  ShellBins& operator=(const ShellBins&) = delete;
  ~ShellBins() { Clear(); }

  void Keep(ComponentShell shell) {
    if (count_ >= kMax) {
      FreeShell(shell);
      return;
    }
    PoisonShell(shell);
    ++count_;
    for (Bin& bin : bins_) {
      if (bin.kind == shell.kind) {
        bin.shells.push_back(std::move(shell));
        return;
      }
    }
    bins_.push_back({shell.kind, {}});
    bins_.back().shells.push_back(std::move(shell));
  }
  // The memory of a kept component of `kind` (with its block), or null.
  void* Take(const ComponentKind* kind, std::shared_ptr<RefBlock>& block) {
    for (Bin& bin : bins_) {
      if (bin.kind != kind || bin.shells.empty()) continue;
      ComponentShell& shell = bin.shells.back();
      UnpoisonShell(shell);
      void* storage = shell.storage;
      block = std::move(shell.block);
      bin.shells.pop_back();
      --count_;
      return storage;
    }
    return nullptr;
  }
  void Clear() {
    for (Bin& bin : bins_) {
      for (ComponentShell& shell : bin.shells) FreeShell(shell);
      bin.shells.clear();
    }
    count_ = 0;
  }
  std::size_t Count() const { return count_; }

 private:
  static constexpr std::size_t kMax = std::size_t{1} << 16;
  struct Bin {
    const ComponentKind* kind;
    std::vector<ComponentShell> shells;
  };
  std::vector<Bin> bins_;
  std::size_t count_ = 0;
};

}  // namespace engine::detail
