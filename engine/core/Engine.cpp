#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SystemClock.h"

namespace engine {

namespace {
// A list taken over for a pass (so that what the pass adds waits in a fresh one) gives its memory
// back to the list it came from once the pass is done, if nothing new is waiting there: a board of
// thousands of components fills these lists again and again.
template <class T>
void KeepCapacity(std::vector<T*>& taken, std::vector<T*>& list) {
  if (!list.empty() || taken.capacity() <= list.capacity()) return;
  taken.clear();
  list.swap(taken);
}
}  // namespace

Engine* Engine::current_ = nullptr;

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::filesystem::path(xdg) / "orvane";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "orvane";
  }
  return std::filesystem::current_path() / "orvane-data";
}

std::filesystem::path DefaultAssetsDir() {
  if (const char* env = std::getenv("ORVANE_ASSETS"); env != nullptr && *env != '\0') return env;
#ifdef ORVANE_ASSETS_DIR
  return ORVANE_ASSETS_DIR;
#else
  return std::filesystem::current_path() / "assets";
#endif
}

Engine::Engine(EngineOptions options) : options_(std::move(options)), scenes_(*this), routines_(time_) {
  if (options_.dataDir.empty()) options_.dataDir = DefaultDataDir();
  if (options_.assetsDir.empty()) options_.assetsDir = DefaultAssetsDir();
  std::error_code ec;
  std::filesystem::create_directories(options_.dataDir, ec);
  if (ec) Debug::LogError("Cannot create the data folder " + options_.dataDir.string() + ": " + ec.message());
  clock_ = options_.clock ? options_.clock : std::make_shared<SystemClock>();
  time_.fixedDeltaTime = options_.fixedDeltaTime > 0 ? options_.fixedDeltaTime : 0.02f;
  if (options_.randomSeed) {
    Random::InitState(static_cast<int>(*options_.randomSeed));
    Guid::Seed(*options_.randomSeed);
  }
  previous_ = current_;
  current_ = this;
}

Engine::~Engine() {
  Engine* saved = current_;
  current_ = this;
  quitting_.Invoke();
  DestroyAllObjects();
  FreeKeptInstances();
  routines_.DestroyAll();
  shutdown_.Invoke();
  while (!services_.empty()) services_.pop_back();
  current_ = saved == this ? previous_ : saved;
}

Engine& Engine::Instance() {
  if (current_ == nullptr) throw std::logic_error("no engine is running");
  return *current_;
}

// ---------------------------------------------------------------------------------------------
// Objects and components

GameObject* Engine::CreateGameObject(std::string name, Transform* parent, bool rect) {
  std::unique_ptr<GameObject> owned;
  if (reuseDepth_ > 0) {
    ReuseFrame& frame = *reuseFrames_[reuseDepth_ - 1];
    if (!frame.family->objects.empty()) {
      owned = std::move(frame.family->objects.back());
      frame.family->objects.pop_back();
      --keptObjectCount_;
      owned->Revive(std::move(name), rect, &frame.family->shells);
      frame.revived.push_back(owned.get());
    }
  }
  if (!owned) owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), rect));
  GameObject* go = owned.get();
  go->index_ = objects_.size();
  go->sceneHandle_ = scenes_.SceneForNewObject();
  objects_.push_back(std::move(owned));
  if (parent != nullptr) go->transform_->SetParent(parent, false);
  return go;
}

void Engine::Attach(GameObject* go, Component* c) {
  c->sequence_ = ++nextSequence_;
  c->order_ = c->ExecutionOrder();
  if (batchDepth_ > 0) {
    pendingAwake_.push_back(c);
    return;
  }
  if (go->ActiveInHierarchy()) Activate(c);
}

void Engine::BeginInstanceReuse(const void* key) {
  if (reuseFrames_.size() <= reuseDepth_) reuseFrames_.push_back(std::make_unique<ReuseFrame>());
  ReuseFrame& frame = *reuseFrames_[reuseDepth_++];
  frame.family = &kept_[key];
  frame.revived.clear();
}

void Engine::EndInstanceReuse(GameObject* root, const void* key) {
  if (reuseDepth_ == 0) return;
  ReuseFrame& frame = *reuseFrames_[--reuseDepth_];
  for (GameObject* go : frame.revived) go->ReturnShells();
  frame.revived.clear();
  frame.family = nullptr;
  if (root != nullptr && !root->IsDestroyed()) root->reuseKey_ = key;
}

void Engine::KeepInstance(GameObject* root) {
  // The instance is what hangs below its root now; it is kept only when all of it is destroyed
  // (an object made under it since stays in the scene, and the instance is freed as usual).
  std::vector<GameObject*>& tree = keepScratch_;
  tree.clear();
  keepStack_.assign(1, root);
  bool whole = true;
  while (!keepStack_.empty()) {
    GameObject* g = keepStack_.back();
    keepStack_.pop_back();
    if (!g->IsDestroyed()) whole = false;
    // An instance inside another kept before it is kept already.
    if (g->retired_) continue;
    tree.push_back(g);
    // Children in reverse onto the stack, so the tree lists the objects in the order the builder
    // made them (each before its children, children in their order).
    const auto& kids = g->transform_->Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) keepStack_.push_back((*it)->GetGameObject());
  }
  if (!whole || keptObjectCount_ + tree.size() > kMaxKeptObjects) return;
  // A level's items are mostly of one family: its entry is looked up once for the run of them.
  if (root->reuseKey_ != lastKeptKey_) {
    lastKeptKey_ = root->reuseKey_;
    lastKeptFamily_ = &kept_[lastKeptKey_];
  }
  KeptFamily& family = *lastKeptFamily_;
  // The next instance takes objects from the back: its root gets this root's memory, and each
  // object it makes after the one made in this order here, so an instance built again by the
  // same builder lies in memory as this one did.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    GameObject* g = *it;
    // Retired once the free pass has taken it out of objects_; owned by the family from here.
    g->retired_ = true;
    g->shellSource_ = &family.shells;
    family.objects.emplace_back(g);
  }
  keptObjectCount_ += tree.size();
}

void Engine::FreeKeptInstances() {
  lastKeptKey_ = nullptr;
  lastKeptFamily_ = nullptr;
  kept_.clear();
  keptObjectCount_ = 0;
}

void Engine::EndBatch() {
  if (--batchDepth_ == 0) FlushAwakes();
}

void Engine::FlushAwakes() {
  while (!pendingAwake_.empty()) {
    std::vector<Component*> batch;
    batch.swap(pendingAwake_);
    auto byOrder = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
    // Most batches (a prefab's components) are in order already; sorting them would cost a buffer.
    if (!std::is_sorted(batch.begin(), batch.end(), byOrder)) std::stable_sort(batch.begin(), batch.end(), byOrder);
    for (Component* c : batch) {
      if (c->IsDestroyed() || c->gameObject_->IsDestroyed()) continue;
      if (c->gameObject_->ActiveInHierarchy()) Activate(c);
    }
    KeepCapacity(batch, pendingAwake_);
  }
}

void Engine::Activate(Component* c) {
  if (c->IsDestroyed()) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    try {
      c->Awake();
    } catch (...) {
      Debug::LogCurrentException("Awake");
    }
    if (c->IsDestroyed() || !c->gameObject_->ActiveInHierarchy()) return;
  }
  if (c->enabled_ && !c->running_) {
    c->running_ = true;
    ListForFrameHooks(c);
    try {
      c->OnEnable();
    } catch (...) {
      Debug::LogCurrentException("OnEnable");
    }
    // Listed once however often it is enabled before it starts (a level's items turn their
    // colliders off and on as they are built), so the list stays in the order they were added.
    if (!c->started_ && !c->startListed_) {
      c->startListed_ = true;
      pendingStart_.push_back(c);
    }
  }
}

void Engine::Deactivate(Component* c) {
  if (!c->running_) return;
  c->running_ = false;
  UnlistFromFrameHooks(c);
  try {
    c->OnDisable();
  } catch (...) {
    Debug::LogCurrentException("OnDisable");
  }
}

void Engine::Destroy(Object* object) {
  if (object == nullptr || object->IsDestroyed()) return;
  if (object->IsGameObject()) {
    DestroyGameObject(static_cast<GameObject*>(object));
  } else {
    auto* c = static_cast<Component*>(object);
    if (dynamic_cast<Transform*>(c) != nullptr) {
      Debug::LogError("Can't destroy a Transform; destroy its game object instead.");
      return;
    }
    DestroyComponent(c);
  }
}

void Engine::DestroyComponent(Component* c) {
  if (c->IsDestroyed()) return;
  Deactivate(c);
  routines_.StopAll(c);
  FinishDestroy(c);
  if (c->gameObject_ != nullptr) componentsDestroyedOn_.push_back(c->gameObject_);
}

void Engine::FinishDestroy(Component* c) {
  bool awoken = c->awoken_;
  // A hook that enabled it again after its disable left it listed.
  if (c->listedFrameHooks_ != 0) UnlistFromFrameHooks(c);
  c->MarkDestroyed();
  anyComponentDestroyed_ = true;
  if (awoken) {
    try {
      c->OnDestroy();
    } catch (...) {
      Debug::LogCurrentException("OnDestroy");
    }
  }
  if (c->routineCount_ != 0) routines_.StopAll(c);  // routines that OnDestroy started
}

void Engine::DestroyGameObject(GameObject* go) {
  if (go->IsDestroyed()) return;
  go->MarkDestroyed();
  destroyedObjects_.push_back(go);
  if (Transform* parent = go->transform_->GetParent()) parent->MarkLayoutChangedBelow();
  // Disable everything first (this object, then its children), then run OnDestroy. The lists are
  // reused from one destroy to the next; a hook that destroys more gets lists of its own.
  if (destroyScratch_.size() <= destroyDepth_) destroyScratch_.push_back(std::make_unique<DestroyScratch>());
  DestroyScratch& scratch = *destroyScratch_[destroyDepth_];
  ++destroyDepth_;
  std::vector<GameObject*>& subtree = scratch.subtree;
  std::vector<GameObject*>& stack = scratch.stack;
  subtree.clear();
  stack.assign(1, go);
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    subtree.push_back(g);
    const auto& kids = g->transform_->Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      GameObject* child = (*it)->GetGameObject();
      if (child != nullptr && (child == go || !child->IsDestroyed())) {
        if (child != go) {
          child->MarkDestroyed();
          destroyedObjects_.push_back(child);
        }
        stack.push_back(child);
      }
    }
  }
  for (GameObject* g : subtree) {
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      Deactivate(c);
      if (c->routineCount_ != 0) routines_.StopAll(c);
    }
  }
  for (GameObject* g : subtree) {
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (!c->IsDestroyed()) FinishDestroy(c);
    }
  }
  --destroyDepth_;
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (object == nullptr || object->IsDestroyed()) return;
  GameObject* root = object->transform_->GetRoot()->GetGameObject();
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->sceneHandle_ = SceneManager::kPersistentSceneHandle;
    for (Transform* child : g->transform_->Children()) stack.push_back(child->GetGameObject());
  }
}

void Engine::FreeDestroyed() {
  // Forget destroyed components everywhere before any memory goes.
  if (anyComponentDestroyed_) {
    anyComponentDestroyed_ = false;
    auto dead = [](Component* c) { return c->IsDestroyed(); };
    std::erase_if(pendingStart_, dead);
    std::erase_if(pendingAwake_, dead);
    std::sort(componentsDestroyedOn_.begin(), componentsDestroyedOn_.end());
    componentsDestroyedOn_.erase(std::unique(componentsDestroyedOn_.begin(), componentsDestroyedOn_.end()),
                                 componentsDestroyedOn_.end());
    for (GameObject* go : componentsDestroyedOn_) {
      if (go->IsDestroyed()) continue;
      std::erase_if(go->components_, [](const std::unique_ptr<Component>& c) { return c->IsDestroyed(); });
    }
  }
  componentsDestroyedOn_.clear();
  if (destroyedObjects_.empty()) return;
  std::vector<GameObject*> dead;
  dead.swap(destroyedObjects_);
  // One pass over the dead objects takes them out of the object list, notes their surviving
  // parents and keeps the instances of reused prefabs; nothing is freed in it, since a parent's
  // list of children and an instance's tree still name dead objects.
  std::vector<Transform*>& parents = freeParents_;
  parents.clear();
  std::vector<std::unique_ptr<GameObject>> owned;
  owned.swap(freeOwned_);
  for (GameObject* g : dead) {
    Transform* parent = g->transform_->GetParent();
    if (parent != nullptr && !parent->GetGameObject()->IsDestroyed()) parents.push_back(parent);
    if (g->reuseKey_ != nullptr && !g->retired_) KeepInstance(g);
    const std::size_t i = g->index_;
    owned.push_back(std::move(objects_[i]));
    if (i + 1 != objects_.size()) {
      objects_[i] = std::move(objects_.back());
      objects_[i]->index_ = i;
    }
    objects_.pop_back();
  }
  // Each surviving parent drops its destroyed children in one pass, however many there are.
  std::sort(parents.begin(), parents.end());
  parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
  for (Transform* parent : parents) {
    std::erase_if(parent->children_, [](const Transform* child) { return child->GetGameObject()->IsDestroyed(); });
  }
  for (std::unique_ptr<GameObject>& g : owned) {
    if (g->retired_) {
      // Kept by kept_ now; its components end their life here as they would when freed.
      g.release()->Retire();
      continue;
    }
    g->transform_->parent_ = nullptr;
    g->transform_->children_.clear();
    g.reset();
  }
  owned.clear();
  if (freeOwned_.empty()) freeOwned_.swap(owned);
  KeepCapacity(dead, destroyedObjects_);
}

void Engine::DestroyAllObjects() {
  std::vector<GameObject*> roots;
  for (auto& go : objects_) {
    if (!go->IsDestroyed() && go->transform_->GetParent() == nullptr) roots.push_back(go.get());
  }
  for (GameObject* g : roots) DestroyGameObject(g);
  // Objects created by OnDestroy handlers go too.
  for (int guard = 0; guard < 8; ++guard) {
    bool any = false;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      GameObject* g = objects_[i].get();
      if (!g->IsDestroyed() && g->transform_->GetParent() == nullptr) {
        DestroyGameObject(g);
        any = true;
      }
    }
    if (!any) break;
  }
  FreeDestroyed();
}

// ---------------------------------------------------------------------------------------------
// The frame

bool Engine::RunsBefore(const Component* a, const Component* b) {
  return a->order_ != b->order_ ? a->order_ < b->order_ : a->sequence_ < b->sequence_;
}

void Engine::SortInRunOrder(std::vector<Component*>& batch) {
  if (!std::is_sorted(batch.begin(), batch.end(), RunsBefore)) std::stable_sort(batch.begin(), batch.end(), RunsBefore);
}

void Engine::ListForFrameHooks(Component* c) {
  // A hook's bit in a component's flags is 1 << the hook.
  static_assert(Component::kUnusedFixedUpdate == 1u << kFixedUpdateHook &&
                Component::kUnusedUpdate == 1u << kUpdateHook && Component::kUnusedLateUpdate == 1u << kLateUpdateHook);
  for (std::uint8_t hook = 0; hook < kFrameHookCount; ++hook) {
    const auto bit = static_cast<std::uint8_t>(1u << hook);
    if (((c->unusedFrameHooks_ | c->listedFrameHooks_) & bit) != 0) continue;
    c->listedFrameHooks_ |= bit;
    HookList& list = hookLists_[hook];
    std::vector<HookEntry>& entries = list.entries;
    const HookEntry entry{c->order_, c->sequence_, c};
    // Most join after everything listed (a new component, or the last to run): a pass under way
    // reaches it in this pass.
    if (entries.empty() || HookRunsBefore(entries.back(), entry)) {
      entries.push_back(entry);
      continue;
    }
    auto at = std::lower_bound(entries.begin(), entries.end(), entry, HookRunsBefore);
    if (at != entries.end() && at->sequence == entry.sequence) {
      // Its place from before it stopped is still there.
      at->component = c;
      --list.vacant;
      continue;
    }
    if (hookCursors_.empty()) {
      list.joining.push_back(entry);
      continue;
    }
    // Inside a pass: in its place now, so that the pass reaches it when it comes after the entry
    // being called, as it did when it kept its place while stopped.
    const auto index = static_cast<std::size_t>(at - entries.begin());
    entries.insert(at, entry);
    for (HookCursor& cursor : hookCursors_) {
      if (cursor.hook == hook && cursor.index >= index) ++cursor.index;
    }
  }
}

void Engine::UnlistFromFrameHooks(Component* c) {
  for (std::uint8_t hook = 0; hook < kFrameHookCount; ++hook) {
    if ((c->listedFrameHooks_ & (1u << hook)) != 0) UnlistFromFrameHook(c, static_cast<FrameHook>(hook));
  }
}

void Engine::UnlistFromFrameHook(Component* c, FrameHook hook) {
  c->listedFrameHooks_ &= static_cast<std::uint8_t>(~(1u << hook));
  HookList& list = hookLists_[hook];
  const HookEntry entry{c->order_, c->sequence_, c};
  auto at = std::lower_bound(list.entries.begin(), list.entries.end(), entry, HookRunsBefore);
  if (at != list.entries.end() && at->component == c) {
    at->component = nullptr;
    ++list.vacant;
    return;
  }
  auto joining =
      std::find_if(list.joining.begin(), list.joining.end(), [c](const HookEntry& e) { return e.component == c; });
  if (joining != list.joining.end()) list.joining.erase(joining);
}

void Engine::SettleHookList(HookList& list) {
  std::vector<HookEntry>& entries = list.entries;
  if (list.vacant > 0) {
    std::erase_if(entries, [](const HookEntry& e) { return e.component == nullptr; });
    list.vacant = 0;
  }
  if (list.joining.empty()) return;
  std::vector<HookEntry>& joining = list.joining;
  if (!std::is_sorted(joining.begin(), joining.end(), HookRunsBefore)) {
    std::sort(joining.begin(), joining.end(), HookRunsBefore);
  }
  const std::size_t mid = entries.size();
  entries.insert(entries.end(), joining.begin(), joining.end());
  joining.clear();
  if (mid > 0 && HookRunsBefore(entries[mid], entries[mid - 1])) {
    std::inplace_merge(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(mid), entries.end(),
                       HookRunsBefore);
  }
}

template <class F>
void Engine::Dispatch(FrameHook hook, F&& call) {
  static constexpr const char* kHookNames[kFrameHookCount] = {"FixedUpdate", "Update", "LateUpdate"};
  static constexpr std::uint8_t kUnusedBits[kFrameHookCount] = {Component::kUnusedFixedUpdate, Component::kUnusedUpdate,
                                                                Component::kUnusedLateUpdate};
  const std::uint8_t unusedBit = kUnusedBits[hook];
  HookList& list = hookLists_[hook];
  if (hookCursors_.empty()) SettleHookList(list);
  // The list may grow and move while the pass runs (a hook enables a component): it is read
  // through its cursor, which an entry put before it moves on.
  const std::size_t depth = hookCursors_.size();
  hookCursors_.push_back({hook, 0});
  for (; hookCursors_[depth].index < list.entries.size(); ++hookCursors_[depth].index) {
    Component* c = list.entries[hookCursors_[depth].index].component;
    if (c == nullptr || !c->started_) continue;
    try {
      call(c);
    } catch (...) {
      Debug::LogCurrentException(kHookNames[hook]);
    }
    if ((c->unusedFrameHooks_ & unusedBit) != 0 && (c->listedFrameHooks_ & unusedBit) != 0) {
      UnlistFromFrameHook(c, hook);
    }
  }
  hookCursors_.pop_back();
}

void Engine::RunStarts() {
  if (!pendingStart_.empty()) {
    // Components added by Start itself start in the next frame.
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    SortInRunOrder(batch);
    for (Component* c : batch) {
      c->startListed_ = false;
      if (c->IsDestroyed() || c->started_ || !c->running_) continue;
      c->started_ = true;
      try {
        c->Start();
      } catch (...) {
        Debug::LogCurrentException("Start");
      }
    }
    KeepCapacity(batch, pendingStart_);
  }
}

void Engine::RunSystems(FramePhase phase) {
  // Hooks added by a hook wait in addedSystems_ and hooks removed by one are only marked, so the
  // list does not change under the loop; both take effect once it ends.
  ++runningSystems_;
  for (const SystemEntry& e : systems_) {
    if (e.phase != phase || e.removed) continue;
    try {
      e.fn();
    } catch (...) {
      Debug::LogCurrentException("engine system");
    }
  }
  if (--runningSystems_ == 0) SettleSystems();
}

void Engine::SettleSystems() {
  if (anySystemRemoved_) {
    anySystemRemoved_ = false;
    std::erase_if(systems_, [](const SystemEntry& e) { return e.removed; });
  }
  for (SystemEntry& entry : addedSystems_) {
    auto it = std::upper_bound(systems_.begin(), systems_.end(), entry, [](const SystemEntry& a, const SystemEntry& b) {
      return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    systems_.insert(it, std::move(entry));
  }
  addedSystems_.clear();
}

int Engine::AddSystem(FramePhase phase, std::function<void()> fn, int order) {
  int id = nextSystemId_++;
  addedSystems_.push_back(SystemEntry{id, phase, order, std::move(fn)});
  if (runningSystems_ == 0) SettleSystems();
  return id;
}

void Engine::RemoveSystem(int id) {
  for (SystemEntry& e : systems_) {
    if (e.id == id) e.removed = true;
  }
  std::erase_if(addedSystems_, [id](const SystemEntry& e) { return e.id == id; });
  anySystemRemoved_ = true;
  if (runningSystems_ == 0) SettleSystems();
}

void Engine::Frame(double realDeltaSeconds) {
  Engine* saved = current_;
  current_ = this;
  if (realDeltaSeconds < 0) realDeltaSeconds = 0;
  TimeState& t = time_;
  ++t.frameCount;
  t.realtimeSinceStartup += realDeltaSeconds;
  t.unscaledDeltaTime = static_cast<float>(std::min<double>(realDeltaSeconds, t.maximumDeltaTime));
  t.deltaTime = t.unscaledDeltaTime * t.timeScale;
  t.unscaledTime += t.unscaledDeltaTime;
  t.time += t.deltaTime;

  RunSystems(FramePhase::Input);
  RunSystems(FramePhase::AsyncCompletions);
  scenes_.ProcessPending();
  RunStarts();

  t.fixedAccumulator += t.deltaTime;
  const float frameDelta = t.deltaTime;
  while (t.fixedDeltaTime > 0 && t.fixedAccumulator + 1e-9 >= t.fixedDeltaTime) {
    t.fixedAccumulator -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    ++t.fixedStepCount;
    t.inFixedTimeStep = true;
    t.deltaTime = t.fixedDeltaTime;
    Dispatch(kFixedUpdateHook, [](Component* c) { c->FixedUpdate(); });
    RunSystems(FramePhase::Physics);
    routines_.Step(true);
    t.inFixedTimeStep = false;
    t.deltaTime = frameDelta;
  }

  Dispatch(kUpdateHook, [](Component* c) { c->Update(); });
  routines_.Step(false);
  RunSystems(FramePhase::Tweens);
  Dispatch(kLateUpdateHook, [](Component* c) { c->LateUpdate(); });
  FreeDestroyed();
  RunSystems(FramePhase::Render);
  current_ = saved;
}

void Engine::RunningInRunOrder(std::vector<Component*>& out) const {
  out.clear();
  for (const auto& go : objects_) {
    for (const auto& c : go->components_) {
      if (c->running_) out.push_back(c.get());
    }
  }
  std::sort(out.begin(), out.end(), RunsBefore);
}

void Engine::SetApplicationFocus(bool focused) {
  app_.focused = focused;
  std::vector<Component*> list;
  RunningInRunOrder(list);
  for (Component* c : list) {
    if (!c->running_) continue;
    try {
      c->OnApplicationFocus(focused);
    } catch (...) {
      Debug::LogCurrentException("OnApplicationFocus");
    }
  }
}

void Engine::SetApplicationPause(bool paused) {
  app_.paused = paused;
  std::vector<Component*> list;
  RunningInRunOrder(list);
  for (Component* c : list) {
    if (!c->running_) continue;
    try {
      c->OnApplicationPause(paused);
    } catch (...) {
      Debug::LogCurrentException("OnApplicationPause");
    }
  }
}

}  // namespace engine
