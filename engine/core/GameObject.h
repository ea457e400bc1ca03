#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentShell.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;

// An object of a scene: a name, an active flag, a layer (0 to 31), a tag, a Transform (or a
// RectTransform for user-interface objects) and components. Owned by the engine; game code keeps
// Ref<GameObject>, never a raw pointer across frames.
class GameObject final : public Object {
 public:
  // Creates an object in the scene being built, else in the active scene.
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  // The same with a RectTransform.
  static GameObject* CreateUI(std::string name, Transform* parent = nullptr);

  ~GameObject() override;

  Transform* GetTransform() const { return transform_; }
  // The RectTransform of a user-interface object; null for other objects.
  RectTransform* GetRectTransform() const;

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  int GetLayer() const { return layer_; }
  void SetLayer(int layer);
  // Counts the layer changes of every object, so a system that mirrors layers only looks at its
  // objects again once the count moved.
  static std::uint64_t LayerChangeCount() { return layerChangeCount_; }
  const std::string& GetTag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  // The handle of the scene the object belongs to.
  int SceneHandle() const { return sceneHandle_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    T* raw = nullptr;
    if constexpr (detail::ShellableComponent<T>) {
      // An object of a reused prefab instance builds the component in the memory of a component of
      // the same class from its last life; it starts as new as one made from fresh memory.
      std::shared_ptr<detail::RefBlock> block;
      if (void* shell = shellSource_ != nullptr ? TakeShell(&detail::kComponentKind<T>, block) : nullptr) {
        try {
          raw = ::new (shell) T(std::forward<Args>(args)...);
        } catch (...) {
          ::operator delete(shell);
          throw;
        }
        raw->HandBlock(std::move(block));
      } else {
        raw = new T(std::forward<Args>(args)...);
      }
      raw->storageKind_ = &detail::kComponentKind<T>;
    } else {
      raw = new T(std::forward<Args>(args)...);
    }
    raw->unusedFrameHooks_ = Component::FrameHooksLeftAlone<T>();
    Attach(std::unique_ptr<Component>(raw));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->IsDestroyed()) continue;
      if (auto* t = CastComponent<T>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    ForEachComponent<T>([&out](T* t) { out.push_back(t); });
    return out;
  }
  // Calls `visit` with each live component of type T, in the order GetComponents lists them,
  // without gathering them first. `visit` must not add or remove components.
  template <class T, class Visit>
  void ForEachComponent(const Visit& visit) const {
    for (const auto& c : components_) {
      if (c->IsDestroyed()) continue;
      if (auto* t = CastComponent<T>(c.get())) visit(t);
    }
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // The same for this object and its descendants, in the order GetComponentsInChildren lists them.
  template <class T, class Visit>
  void ForEachComponentInChildren(const Visit& visit, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Finds an active object by name, or by a path from a root object ("Canvas/Popup/Title").
  static GameObject* Find(std::string_view nameOrPath);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class Engine;
  friend class Transform;
  // `c` as a T, or null. A component of a final class is one exactly when its type is that class,
  // which is told without a cast (a cast that fails walks the whole class tree).
  template <class T>
  static T* CastComponent(Component* c) {
    if constexpr (std::is_final_v<T> && std::is_polymorphic_v<T>) {
      return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
      return dynamic_cast<T*>(c);
    }
  }
  GameObject(std::string name, bool rect);
  void Attach(std::unique_ptr<Component> component);
  // Gives the object its transform (in the memory of its last one, when it has it).
  void MakeTransform(bool rect);
  // Object reuse (Resources::ReuseInstances), run by the engine. Retire ends the life of a
  // destroyed object whose memory is kept: its components' destructors run, its transform's memory
  // stays with it and so does the others' (in the order they were added), so that the object made
  // in its memory next finds its components' memory where the last one had it. Revive starts a new
  // life as if the object were just made, its components taking memory from its own kept shells,
  // then from `bins`, until the build ends (ReturnShells then leaves what it did not use to `bins`).
  void Retire();
  void Revive(std::string name, bool rect, detail::ShellBins* bins);
  void ReturnShells();
  // Memory for a component of `kind`: the first of its own kept shells of that kind, else one of
  // `shellSource_`'s; null when neither has one.
  void* TakeShell(const detail::ComponentKind* kind, std::shared_ptr<detail::RefBlock>& block);
  void OnParentChanged();
  void RefreshActiveInHierarchy(bool parentActive);

  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  int layer_ = 0;
  static inline std::uint64_t layerChangeCount_ = 0;
  std::string tag_ = "Untagged";
  int sceneHandle_ = 0;
  std::size_t index_ = 0;  // position in the engine's object list
  // Set on the root of an instance of a reused prefab: which prefab (the engine keeps the instance's
  // objects for the next instance of it once it is destroyed).
  const void* reuseKey_ = nullptr;
  // Kept by the engine for reuse (destroyed, in no list of the engine).
  bool retired_ = false;
  // Where its components take their memory from while it is rebuilt, and where a retiring object's
  // components leave theirs.
  detail::ShellBins* shellSource_ = nullptr;
  // What a retired object keeps of its last life: its transform's memory and list of children.
  detail::ComponentShell transformShell_;
  std::vector<Transform*> spareChildren_;
  // The memory of its other components of its last life, in the order they were added.
  std::vector<detail::ComponentShell> keptShells_;
  std::size_t keptShellsTaken_ = 0;  // kept shells before this one are taken or were moved on
};

// Destroys an object (with its children) or a component: from this call on it reads as destroyed,
// OnDisable and OnDestroy have run and its routines are stopped; memory is freed at frame end.
void Destroy(Object* object);
template <class T>
void Destroy(const Ref<T>& ref) {
  Destroy(static_cast<Object*>(ref.Get()));
}
// Keeps a root object (or the root of the given object) alive across single-mode scene loads.
void DontDestroyOnLoad(GameObject* object);

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->Children()) {
    GameObject* go = child->GetGameObject();
    if (go == nullptr || go->IsDestroyed()) continue;
    if (T* t = go->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  ForEachComponentInChildren<T>([&out](T* t) { out.push_back(t); }, includeInactive);
  return out;
}

template <class T, class Visit>
void GameObject::ForEachComponentInChildren(const Visit& visit, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  ForEachComponent<T>(visit);
  for (Transform* child : transform_->Children()) {
    GameObject* go = child->GetGameObject();
    if (go == nullptr || go->IsDestroyed()) continue;
    go->ForEachComponentInChildren<T>(visit, includeInactive);
  }
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t != nullptr; t = t->GetParent()) {
    GameObject* go = t->GetGameObject();
    if (go == nullptr || go->IsDestroyed()) continue;
    if (T* found = go->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace engine
