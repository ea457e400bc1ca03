#pragma once
#include <memory>
#include <string>

#include "engine/core/Ref.h"

namespace engine {

// The root of everything a scene holds: a name, an instance id and the liveness that `Ref` reads.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int GetInstanceID() const { return instanceId_; }
  // True from the moment Destroy reached the object (its memory lives until the end of the frame).
  bool IsDestroyed() const { return destroyed_; }
  // A game object rather than a component (the two kinds of object there are).
  bool IsGameObject() const { return isGameObject_; }

  const std::shared_ptr<detail::RefBlock>& RefBlock();

 protected:
  // Marks the object destroyed: every Ref to it reads as null from now on.
  void MarkDestroyed();
  // Gives a destroyed object whose memory is used again a new life: a new instance id, not
  // destroyed, and a reference block no old Ref shares (its own one back when no Ref holds it).
  void Renew();
  // Hands over the block of a destroyed object, for AdoptBlock of the object that takes its memory.
  std::shared_ptr<detail::RefBlock> TakeBlock() { return std::move(block_); }
  // Takes over the block of a destroyed object when no Ref holds it any longer (a block some Ref
  // still holds must keep reading null, so it is dropped and a new one made when needed).
  void AdoptBlock(std::shared_ptr<detail::RefBlock> block);
  // Set by GameObject.
  bool isGameObject_ = false;

 private:
  std::string name_;
  int instanceId_;
  bool destroyed_ = false;
  std::shared_ptr<detail::RefBlock> block_;
};

template <class T>
Ref<T>::Ref(T* object) {
  if (object != nullptr) {
    Object* base = object;
    block_ = base->RefBlock();
  }
}

// True when `object` is present: not null and not destroyed.
inline bool IsAlive(const Object* object) { return object != nullptr && !object->IsDestroyed(); }

}  // namespace engine
