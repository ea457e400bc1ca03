/*
 * Builds game objects, carries active-state changes down the transform tree and recycles component
 * memory between one life of an object and the next. A reused object goes through Retire, then
 * Revive, then component additions that draw on TakeShell, and finally ReturnShells, which clears
 * the shell source. SetActive and OnParentChanged both end in RefreshActiveInHierarchy, which
 * compares the cached flag with the new result and tells the engine to activate or deactivate
 * components. The name and tag lookups scan the engine's object list and skip destroyed and
 * inactive objects.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

GameObject::GameObject(std::string name, bool rect) {
  isGameObject_ = true;
  SetName(std::move(name));
  // Room for the transform and the few components most objects get, so adding them grows nothing.
  components_.reserve(4);
  MakeTransform(rect);
}

// Live components are deleted by their unique_ptrs, but shells are bare memory whose objects were
// already destructed, so they are freed by hand. A null storage marks a shell that was taken and
// now belongs to a component.
GameObject::~GameObject() {
  if (transformShell_.storage != nullptr) detail::FreeShell(transformShell_);
  for (detail::ComponentShell& shell : keptShells_) {
    if (shell.storage != nullptr) detail::FreeShell(shell);
  }
}

void GameObject::MakeTransform(bool rect) {
  Transform* t = nullptr;
  const detail::ComponentKind* kind =
      rect ? &detail::kComponentKind<RectTransform> : &detail::kComponentKind<Transform>;
  // Memory is reused only for exactly the same kind, because a Transform and a RectTransform are
  // different classes. Clearing storage hands ownership to the new transform; otherwise the
  // destructor would free it a second time.
  if (transformShell_.storage != nullptr && transformShell_.kind == kind) {
    detail::UnpoisonShell(transformShell_);
    void* shell = transformShell_.storage;
    transformShell_.storage = nullptr;
    t = rect ? ::new (shell) RectTransform() : ::new (shell) Transform();
    t->HandBlock(std::move(transformShell_.block));
  } else {
    if (transformShell_.storage != nullptr) detail::FreeShell(transformShell_);
    transformShell_.block.reset();
    t = rect ? new RectTransform() : new Transform();
  }
  t->storageKind_ = kind;
  t->gameObject_ = this;
  t->awoken_ = true;
  // The new transform's empty list trades places with the spare one, which Retire emptied but
  // whose capacity survives, so adding children again need not allocate.
  t->children_.swap(spareChildren_);
  transform_ = t;
  components_.push_back(std::unique_ptr<Component>(t));
}

// Needs a live transform, and leaves the object without one until Revive calls MakeTransform.
void GameObject::Retire() {
  retired_ = true;
  transform_->parent_ = nullptr;
  // Cleared before the swap so that only capacity is carried over, never pointers to children of
  // the ended life.
  transform_->children_.clear();
  spareChildren_.clear();
  spareChildren_.swap(transform_->children_);
  // In the order the object's own destruction would run them.
  for (std::unique_ptr<Component>& owned : components_) {
    Component* c = owned.release();
    // A component without a storage kind is deleted normally, and so are the others when there is
    // no shell source. The transform's memory is kept either way, since MakeTransform gives it a
    // kind.
    if (c->storageKind_ == nullptr || (c != transform_ && shellSource_ == nullptr)) {
      delete c;
      continue;
    }
    // The cast to void* yields the start of the complete object, which can differ from the
    // Component pointer under multiple inheritance. Address, kind and block must all be read
    // before the destructor runs.
    detail::ComponentShell shell{dynamic_cast<void*>(c), c->storageKind_, c->TakeOverBlock()};
    const bool isTransform = c == transform_;
    c->~Component();
    detail::PoisonShell(shell);
    if (isTransform) {
      transformShell_ = std::move(shell);
    } else {
      keptShells_.push_back(std::move(shell));
    }
  }
  components_.clear();
  transform_ = nullptr;
  shellSource_ = nullptr;
}

// Scans from the first shell not yet taken, so requests in the old order match at once. With kept
// kinds A, B, A, asking for B takes index 1 and leaves the counter at 0; asking for A then takes
// index 0 and moves the counter to 2. The fallback dereferences shellSource_, so callers check it
// first, as AddComponent does.
void* GameObject::TakeShell(const detail::ComponentKind* kind, std::shared_ptr<detail::RefBlock>& block) {
  // An object rebuilt by the same builder asks for the same classes in the same order.
  for (std::size_t i = keptShellsTaken_; i < keptShells_.size(); ++i) {
    detail::ComponentShell& shell = keptShells_[i];
    if (shell.kind != kind || shell.storage == nullptr) continue;
    detail::UnpoisonShell(shell);
    void* storage = shell.storage;
    shell.storage = nullptr;
    block = std::move(shell.block);
    while (keptShellsTaken_ < keptShells_.size() && keptShells_[keptShellsTaken_].storage == nullptr) {
      ++keptShellsTaken_;
    }
    return storage;
  }
  return shellSource_->Take(kind, block);
}

void GameObject::ReturnShells() {
  // Also true when nothing was kept, as both sides are then 0.
  if (keptShellsTaken_ == keptShells_.size()) {
    // Each was taken, in order (the builder made what it made last time).
    keptShells_.clear();
    keptShellsTaken_ = 0;
    shellSource_ = nullptr;
    return;
  }
  for (std::size_t i = keptShellsTaken_; i < keptShells_.size(); ++i) {
    detail::ComponentShell& shell = keptShells_[i];
    if (shell.storage == nullptr) continue;
    if (shellSource_ != nullptr) {
      detail::UnpoisonShell(shell);
      shellSource_->Keep(std::move(shell));
    } else {
      detail::FreeShell(shell);
    }
  }
  keptShells_.clear();
  keptShellsTaken_ = 0;
  shellSource_ = nullptr;
}

void GameObject::Revive(std::string name, bool rect, detail::ShellBins* bins) {
  retired_ = false;
  Renew();
  SetName(std::move(name));
  activeSelf_ = true;
  activeInHierarchy_ = true;
  layer_ = 0;
  tag_ = "Untagged";
  reuseKey_ = nullptr;
  // Set before the builder adds components, since AddComponent looks for kept memory only while
  // this is non-null. The transform does not depend on it and comes from transformShell_.
  shellSource_ = bins;
  MakeTransform(rect);
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return Engine::Instance().CreateGameObject(std::move(name), parent, false);
}

GameObject* GameObject::CreateUI(std::string name, Transform* parent) {
  return Engine::Instance().CreateGameObject(std::move(name), parent, true);
}

RectTransform* GameObject::GetRectTransform() const {
  // Only a RectTransform marks itself a rectangle, so the cast needs no look at the type.
  return transform_ != nullptr && transform_->IsRect() ? static_cast<RectTransform*>(transform_) : nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  // On a destroyed object the component is still stored and owned, but is marked destroyed at once
  // and never reaches the engine, so GetComponent skips it.
  if (IsDestroyed()) {
    c->MarkDestroyed();
    return;
  }
  Engine::Instance().Attach(this, c);
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Debug::LogError("A game object's layer must be from 0 to 31.");
    return;
  }
  // Setting the layer it already has leaves the count alone, so watchers do not rescan for
  // nothing.
  if (layer_ != layer) ++layerChangeCount_;
  layer_ = layer;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || IsDestroyed()) return;
  activeSelf_ = active;
  transform_->MarkLayoutChanged();
  Transform* parent = transform_->GetParent();
  bool parentActive = parent == nullptr || parent->GetGameObject()->ActiveInHierarchy();
  // Under an inactive parent the result stays false, so only activeSelf_ changes and no hooks run.
  RefreshActiveInHierarchy(parentActive);
}

void GameObject::OnParentChanged() {
  Transform* parent = transform_->GetParent();
  if (parent != nullptr) {
    GameObject* p = parent->GetGameObject();
    // The whole subtree takes the new parent's scene before any activation hook runs. An object
    // that becomes a root keeps the handle it had.
    if (p->sceneHandle_ != sceneHandle_) {
      std::vector<GameObject*> stack{this};
      while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->sceneHandle_ = p->sceneHandle_;
        for (Transform* child : g->transform_->Children()) stack.push_back(child->GetGameObject());
      }
    }
  }
  bool parentActive = parent == nullptr || parent->GetGameObject()->ActiveInHierarchy();
  RefreshActiveInHierarchy(parentActive);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // Descendants depend on this object only through this flag, so an unchanged value ends the walk
  // for the whole subtree.
  if (now == activeInHierarchy_) return;
  // Stored before the hooks run, so a hook that calls SetActive works from the new state and the
  // check inside the loop can notice the flip.
  activeInHierarchy_ = now;
  Engine& engine = Engine::Instance();
  // Index loops: a hook may add components or children.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c == transform_ || c->IsDestroyed()) continue;
    if (now) {
      // While a batch is open, components that have not awoken are passed over here.
      if (c->awoken_ || engine.batchDepth_ == 0) engine.Activate(c);
    } else {
      engine.Deactivate(c);
      engine.Routines().StopAll(c);
    }
    // The nested call has already brought the components and children to the newer state, so
    // carrying on would overwrite it with the old one.
    if (activeInHierarchy_ != now) return;  // a hook toggled us again
  }
  // The children as they are now (a hook may reparent them): on the stack for the usual few.
  const std::vector<Transform*>& live = transform_->Children();
  constexpr std::size_t kInline = 32;
  std::array<Transform*, kInline> inlineChildren;
  std::vector<Transform*> manyChildren;
  std::span<Transform* const> children;
  // Exactly 32 children still fit on the stack; 33 go to the vector. The span covers only the
  // copied entries, as the rest of the array is uninitialized.
  if (live.size() <= kInline) {
    std::copy(live.begin(), live.end(), inlineChildren.begin());
    children = std::span<Transform* const>(inlineChildren.data(), live.size());
  } else {
    manyChildren = live;
    children = manyChildren;
  }
  for (Transform* child : children) {
    GameObject* g = child->GetGameObject();
    if (g != nullptr && !g->IsDestroyed()) g->RefreshActiveInHierarchy(now);
  }
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  Engine& engine = Engine::Instance();
  // A slash anchors the search at root objects: "/Canvas/Popup/Title" gives root "Canvas" and rest
  // "Popup/Title", while "/Canvas" leaves the rest empty and yields the root itself. If several
  // roots share the name, the next is tried when the path fails or ends at an inactive object.
  if (nameOrPath.find('/') != std::string_view::npos) {
    std::string_view path = nameOrPath;
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    std::size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (const auto& go : engine.Objects()) {
      if (go->IsDestroyed() || go->GetTransform()->GetParent() != nullptr || go->GetName() != rootName) continue;
      Transform* t = rest.empty() ? go->GetTransform() : go->GetTransform()->Find(rest);
      if (t != nullptr && t->GetGameObject()->ActiveInHierarchy()) return t->GetGameObject();
    }
    return nullptr;
  }
  // Without a slash an object at any depth matches, and the first in the engine's list wins.
  for (const auto& go : engine.Objects()) {
    if (!go->IsDestroyed() && go->ActiveInHierarchy() && go->GetName() == nameOrPath) return go.get();
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (const auto& go : Engine::Instance().Objects()) {
    if (!go->IsDestroyed() && go->ActiveInHierarchy() && go->CompareTag(tag)) out.push_back(go.get());
  }
  return out;
}

void Destroy(Object* object) {
  // Uses Current rather than Instance, so the call does nothing when there is no current engine.
  if (Engine* e = Engine::Current()) e->Destroy(object);
}

void DontDestroyOnLoad(GameObject* object) {
  if (Engine* e = Engine::Current()) e->DontDestroyOnLoad(object);
}

// Component

Component::~Component() = default;

Transform* Component::GetTransform() const { return gameObject_ ? gameObject_->GetTransform() : nullptr; }

bool Component::IsActiveAndEnabled() const {
  return !IsDestroyed() && enabled_ && gameObject_ != nullptr && gameObject_->ActiveInHierarchy();
}

std::string Component::SceneReferencesRefusal() const {
  const std::string owner = gameObject_ != nullptr ? gameObject_->GetName() : std::string("a component");
  return owner + ": scene references handed over after Start are ignored";
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || IsDestroyed()) return;
  enabled_ = enabled;
  Engine& engine = Engine::Instance();
  if (enabled) {
    // On an inactive object, or before the component has awoken, only the flag is stored and the
    // engine is not called.
    if (gameObject_->ActiveInHierarchy() && awoken_) engine.Activate(this);
  } else {
    engine.Deactivate(this);
  }
}

Coroutine Component::StartCoroutine(Routine routine) {
  return Engine::Instance().Routines().Start(this, std::move(routine), std::string());
}

Coroutine Component::StartCoroutine(std::string name, Routine routine) {
  return Engine::Instance().Routines().Start(this, std::move(routine), std::move(name));
}

void Component::StopCoroutine(Coroutine& handle) {
  if (auto s = handle.State()) Engine::Instance().Routines().Stop(s);
  // The handle is reset even when it held no state, so stopping it twice is harmless.
  handle.Reset();
}

void Component::StopCoroutine(std::string_view name) { Engine::Instance().Routines().StopNamed(this, name); }

void Component::StopAllCoroutines() { Engine::Instance().Routines().StopAll(this); }

}  // namespace engine
