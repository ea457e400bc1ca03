#pragma once
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace orvane {

// A lazily created service component with one instance per type. Instance finds the stored
// instance, else one in the loaded scenes, else creates an object named "_" + the type's name,
// kept across scene changes. Derive as `class X : public VexoSingleton<X>` and give X a
// `static constexpr std::string_view kTypeName = "X";`.
template <class T>
class VexoSingleton : public engine::Component {
 public:
  static T* Instance() {
    if (T* existing = _instance.Get()) return existing;
    engine::Engine* e = engine::Engine::Current();
    if (e == nullptr) return nullptr;
    if (T* found = e->FindObjectOfType<T>(true)) {
      _instance = engine::Ref<T>(found);
      return found;
    }
    engine::GameObject* go = engine::GameObject::Create("_" + std::string(T::kTypeName));
    engine::Transform* t = go->GetTransform();
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalScale({1, 1, 1});
    t->SetLocalRotation(engine::kQuatIdentity);
    engine::DontDestroyOnLoad(go);
    T* created = go->AddComponent<T>();
    _instance = engine::Ref<T>(created);
    return created;
  }

  // Destroys the instance component (its object stays) and forgets it.
  static void Dispose() {
    if (T* existing = _instance.Get()) engine::Destroy(existing);
    _instance.Reset();
  }

 private:
  static inline engine::Ref<T> _instance;
};

}  // namespace orvane
