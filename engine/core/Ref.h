#pragma once
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

class Object;

// Thrown when game code reaches through a null or destroyed reference. The frame loop's exception
// boundary logs it; the process goes on.
class NullReferenceError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

namespace detail {
// Shared by an object and every reference to it; cleared when the object is destroyed.
struct RefBlock {
  Object* object = nullptr;
};
}  // namespace detail

// A weak handle to an engine object (a game object or a component). It reads as null from the
// moment the object is destroyed, so code can keep it across frames safely.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object);  // defined in Object.h
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : block_(other.Block()) {}

  T* Get() const {
    if (!block_ || block_->object == nullptr) return nullptr;
    return static_cast<T*>(block_->object);
  }
  T* operator->() const {
    T* p = Get();
    if (p == nullptr) throw NullReferenceError("reference to a missing or destroyed object");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  // True when the reference was ever given an object, even one destroyed since.
  bool IsBound() const { return static_cast<bool>(block_); }
  void Reset() { block_.reset(); }

  template <class U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
  }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* other) const { return Get() == other; }

  const std::shared_ptr<detail::RefBlock>& Block() const { return block_; }

 private:
  std::shared_ptr<detail::RefBlock> block_;
};

}  // namespace engine
