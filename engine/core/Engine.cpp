#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace engine {

Engine* Engine::current_ = nullptr;

namespace {

std::map<std::string, SceneBuilder>& SceneBuilders() {
  static std::map<std::string, SceneBuilder> builders;
  return builders;
}

}  // namespace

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

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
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
  // The scene that exists before any load, so objects always have a scene.
  scenes_.push_back({nextSceneHandle_, "Untitled", true});
  activeScene_ = nextSceneHandle_++;
}

Engine::~Engine() {
  Engine* saved = current_;
  current_ = this;
  quitting_.Invoke();
  DestroyAllObjects();
  for (auto& r : routines_) {
    if (r->handle) r->handle.destroy();
    r->handle = {};
    r->done = true;
  }
  for (auto& r : newRoutines_) {
    if (r->handle) r->handle.destroy();
    r->handle = {};
    r->done = true;
  }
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
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), rect));
  GameObject* go = owned.get();
  go->index_ = objects_.size();
  go->sceneHandle_ = buildingScene_ != 0 ? buildingScene_ : activeScene_;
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

void Engine::EndBatch() {
  if (--batchDepth_ == 0) FlushAwakes();
}

void Engine::FlushAwakes() {
  while (!pendingAwake_.empty()) {
    std::vector<Component*> batch;
    batch.swap(pendingAwake_);
    std::stable_sort(batch.begin(), batch.end(),
                     [](const Component* a, const Component* b) { return a->order_ < b->order_; });
    for (Component* c : batch) {
      if (c->IsDestroyed() || c->gameObject_->IsDestroyed()) continue;
      if (c->gameObject_->ActiveInHierarchy()) Activate(c);
    }
  }
}

void Engine::Activate(Component* c) {
  if (c->IsDestroyed()) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    if (!c->registered_) {
      c->registered_ = true;
      newBehaviours_.push_back(c);
    }
    try {
      c->Awake();
    } catch (...) {
      Debug::LogCurrentException("Awake");
    }
    if (c->IsDestroyed() || !c->gameObject_->ActiveInHierarchy()) return;
  }
  if (c->enabled_ && !c->running_) {
    c->running_ = true;
    try {
      c->OnEnable();
    } catch (...) {
      Debug::LogCurrentException("OnEnable");
    }
    if (!c->started_) pendingStart_.push_back(c);
  }
}

void Engine::Deactivate(Component* c) {
  if (!c->running_) return;
  c->running_ = false;
  try {
    c->OnDisable();
  } catch (...) {
    Debug::LogCurrentException("OnDisable");
  }
}

void Engine::Destroy(Object* object) {
  if (object == nullptr || object->IsDestroyed()) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyGameObject(go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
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
  StopAllRoutines(c);
  FinishDestroy(c);
}

void Engine::FinishDestroy(Component* c) {
  bool awoken = c->awoken_;
  c->MarkDestroyed();
  anyComponentDestroyed_ = true;
  if (awoken) {
    try {
      c->OnDestroy();
    } catch (...) {
      Debug::LogCurrentException("OnDestroy");
    }
  }
  StopAllRoutines(c);  // routines that OnDestroy started
}

void Engine::DestroyGameObject(GameObject* go) {
  if (go->IsDestroyed()) return;
  go->MarkDestroyed();
  destroyedObjects_.push_back(go);
  // Disable everything first (this object, then its children), then run OnDestroy.
  std::vector<GameObject*> subtree;
  std::vector<GameObject*> stack{go};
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
      StopAllRoutines(c);
    }
  }
  for (GameObject* g : subtree) {
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (!c->IsDestroyed()) FinishDestroy(c);
    }
  }
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (object == nullptr || object->IsDestroyed()) return;
  GameObject* root = object->transform_->GetRoot()->GetGameObject();
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->sceneHandle_ = kPersistentSceneHandle;
    for (Transform* child : g->transform_->Children()) stack.push_back(child->GetGameObject());
  }
}

void Engine::FreeDestroyed() {
  // Forget destroyed components everywhere before any memory goes.
  if (anyComponentDestroyed_) {
    anyComponentDestroyed_ = false;
    auto dead = [](Component* c) { return c->IsDestroyed(); };
    std::erase_if(behaviours_, dead);
    std::erase_if(newBehaviours_, dead);
    std::erase_if(pendingStart_, dead);
    std::erase_if(pendingAwake_, dead);
    for (auto& go : objects_) {
      if (go->IsDestroyed()) continue;
      std::erase_if(go->components_, [](const std::unique_ptr<Component>& c) { return c->IsDestroyed(); });
    }
  }
  if (destroyedObjects_.empty()) return;
  std::vector<GameObject*> dead;
  dead.swap(destroyedObjects_);
  for (GameObject* g : dead) {
    Transform* parent = g->transform_->GetParent();
    if (parent != nullptr && !parent->GetGameObject()->IsDestroyed()) parent->RemoveChild(g->transform_);
  }
  for (GameObject* g : dead) {
    std::size_t i = g->index_;
    std::unique_ptr<GameObject> owned = std::move(objects_[i]);
    if (i + 1 != objects_.size()) {
      objects_[i] = std::move(objects_.back());
      objects_[i]->index_ = i;
    }
    objects_.pop_back();
    owned->transform_->parent_ = nullptr;
    owned->transform_->children_.clear();
  }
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

void Engine::MergeNewBehaviours() {
  if (newBehaviours_.empty()) return;
  std::vector<Component*> added;
  added.swap(newBehaviours_);
  std::erase_if(added, [](Component* c) { return c->IsDestroyed(); });
  auto byOrder = [](const Component* a, const Component* b) {
    return a->order_ != b->order_ ? a->order_ < b->order_ : a->sequence_ < b->sequence_;
  };
  std::stable_sort(added.begin(), added.end(), byOrder);
  std::size_t mid = behaviours_.size();
  behaviours_.insert(behaviours_.end(), added.begin(), added.end());
  if (mid > 0 && !added.empty() && byOrder(added.front(), behaviours_[mid - 1])) {
    std::inplace_merge(behaviours_.begin(), behaviours_.begin() + static_cast<std::ptrdiff_t>(mid),
                       behaviours_.end(), byOrder);
  }
}

template <class F>
void Engine::Dispatch(F&& call, const char* hook) {
  MergeNewBehaviours();
  const std::size_t n = behaviours_.size();
  Component* const* list = behaviours_.data();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c->running_ || !c->started_) continue;
    try {
      call(c);
    } catch (...) {
      Debug::LogCurrentException(hook);
    }
  }
}

void Engine::RunStarts() {
  MergeNewBehaviours();
  if (!pendingStart_.empty()) {
    // Components added by Start itself start in the next frame.
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
      return a->order_ != b->order_ ? a->order_ < b->order_ : a->sequence_ < b->sequence_;
    });
    for (Component* c : batch) {
      if (c->IsDestroyed() || c->started_ || !c->running_) continue;
      c->started_ = true;
      try {
        c->Start();
      } catch (...) {
        Debug::LogCurrentException("Start");
      }
    }
  }
}

void Engine::RunSystems(FramePhase phase) {
  // From a copy: a hook may add or remove hooks; those take effect from the next frame.
  std::vector<std::pair<int, std::function<void()>>> hooks;
  for (const SystemEntry& e : systems_) {
    if (e.phase == phase) hooks.emplace_back(e.id, e.fn);
  }
  for (auto& [id, fn] : hooks) {
    bool stillThere = std::any_of(systems_.begin(), systems_.end(), [id = id](const SystemEntry& e) { return e.id == id; });
    if (!stillThere) continue;
    try {
      fn();
    } catch (...) {
      Debug::LogCurrentException("engine system");
    }
  }
}

int Engine::AddSystem(FramePhase phase, std::function<void()> fn, int order) {
  int id = nextSystemId_++;
  SystemEntry entry{id, phase, order, std::move(fn)};
  auto it = std::upper_bound(systems_.begin(), systems_.end(), entry, [](const SystemEntry& a, const SystemEntry& b) {
    return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
  });
  systems_.insert(it, std::move(entry));
  return id;
}

void Engine::RemoveSystem(int id) {
  std::erase_if(systems_, [id](const SystemEntry& e) { return e.id == id; });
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
  ProcessSceneLoads();
  RunStarts();

  t.fixedAccumulator += t.deltaTime;
  const float frameDelta = t.deltaTime;
  while (t.fixedDeltaTime > 0 && t.fixedAccumulator + 1e-9 >= t.fixedDeltaTime) {
    t.fixedAccumulator -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    ++t.fixedStepCount;
    t.inFixedTimeStep = true;
    t.deltaTime = t.fixedDeltaTime;
    Dispatch([](Component* c) { c->FixedUpdate(); }, "FixedUpdate");
    RunSystems(FramePhase::Physics);
    StepRoutines(true);
    t.inFixedTimeStep = false;
    t.deltaTime = frameDelta;
  }

  Dispatch([](Component* c) { c->Update(); }, "Update");
  StepRoutines(false);
  RunSystems(FramePhase::Tweens);
  Dispatch([](Component* c) { c->LateUpdate(); }, "LateUpdate");
  FreeDestroyed();
  RunSystems(FramePhase::Render);
  current_ = saved;
}

void Engine::SetApplicationFocus(bool focused) {
  app_.focused = focused;
  MergeNewBehaviours();
  auto list = behaviours_;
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
  MergeNewBehaviours();
  auto list = behaviours_;
  for (Component* c : list) {
    if (!c->running_) continue;
    try {
      c->OnApplicationPause(paused);
    } catch (...) {
      Debug::LogCurrentException("OnApplicationPause");
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Scenes

AsyncOperationPtr Engine::LoadScene(const std::string& name, LoadSceneMode mode) {
  if (SceneBuilders().find(name) == SceneBuilders().end()) {
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not registered.");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  pendingLoads_.push_back({name, mode, op});
  return op;
}

Scene Engine::ActiveScene() const {
  for (const auto& s : scenes_) {
    if (s.handle == activeScene_) return Scene{s.handle, s.name};
  }
  return Scene{};
}

bool Engine::IsSceneLoaded(int handle) const {
  for (const auto& s : scenes_) {
    if (s.handle == handle) return s.loaded;
  }
  return false;
}

std::vector<GameObject*> Engine::RootObjects(int sceneHandle) const {
  std::vector<GameObject*> out;
  for (const auto& go : objects_) {
    if (!go->IsDestroyed() && go->sceneHandle_ == sceneHandle && go->transform_->GetParent() == nullptr) {
      out.push_back(go.get());
    }
  }
  std::sort(out.begin(), out.end(), [](GameObject* a, GameObject* b) { return a->GetInstanceID() < b->GetInstanceID(); });
  return out;
}

void Engine::ProcessSceneLoads() {
  if (!pendingUnloads_.empty()) {
    auto ops = std::move(pendingUnloads_);
    pendingUnloads_.clear();
    for (auto& op : ops) op->Complete();
  }
  if (pendingLoads_.empty()) return;
  std::vector<PendingLoad> loads;
  loads.swap(pendingLoads_);
  for (PendingLoad& load : loads) {
    auto builder = SceneBuilders().find(load.name);
    if (builder == SceneBuilders().end()) continue;
    Scene oldActive = ActiveScene();
    if (load.mode == LoadSceneMode::Single) {
      std::vector<Scene> unloaded;
      for (auto& rec : scenes_) {
        if (!rec.loaded) continue;
        for (GameObject* root : RootObjects(rec.handle)) DestroyGameObject(root);
        rec.loaded = false;
        unloaded.push_back(Scene{rec.handle, rec.name});
      }
      for (const Scene& s : unloaded) sceneUnloaded_.Invoke(s);
    }
    int handle = nextSceneHandle_++;
    scenes_.push_back({handle, load.name, true});
    Scene scene{handle, load.name};
    if (load.mode == LoadSceneMode::Single) activeScene_ = handle;
    buildingScene_ = handle;
    BeginBatch();
    try {
      builder->second(scene);
    } catch (...) {
      Debug::LogCurrentException("building scene " + load.name);
    }
    buildingScene_ = 0;
    EndBatch();
    if (load.mode == LoadSceneMode::Single) activeSceneChanged_.Invoke(oldActive, scene);
    sceneLoaded_.Invoke(scene, load.mode);
    load.op->Complete();
  }
  // Forget unloaded scenes' records beyond the last few.
  std::erase_if(scenes_, [](const SceneRecord& r) { return !r.loaded; });
}

// ---------------------------------------------------------------------------------------------
// Routines

Coroutine Engine::StartRoutine(Component* owner, Routine routine, std::string name) {
  if (!routine.IsValid()) return Coroutine();
  if (owner == nullptr || owner->IsDestroyed()) return Coroutine();
  if (!owner->gameObject_->ActiveInHierarchy()) {
    Debug::LogError("Coroutine couldn't be started because the game object '" + owner->gameObject_->GetName() +
                    "' is inactive!");
    return Coroutine();
  }
  auto state = std::make_shared<RoutineState>();
  state->handle = routine.Release();
  state->handle.promise().state = state.get();
  state->owner = owner;
  state->ownerRef = Ref<Component>(owner);
  state->name = std::move(name);
  newRoutines_.push_back(state);
  ResumeRoutine(*state);
  return Coroutine(state);
}

std::shared_ptr<RoutineState> Engine::StartChild(RoutineState& parent, Routine routine) {
  auto state = std::make_shared<RoutineState>();
  state->handle = routine.Release();
  if (!state->handle) return nullptr;
  state->handle.promise().state = state.get();
  state->owner = parent.owner;
  state->ownerRef = parent.ownerRef;
  state->parent = &parent;
  newRoutines_.push_back(state);
  ResumeRoutine(*state);
  if (state->done) return nullptr;  // finished at once; its error (if any) is the parent's now
  parent.wait = WaitKind::Child;
  parent.child = state;
  return state;
}

void Engine::ResumeRoutine(RoutineState& s) {
  if (s.done || !s.handle) return;
  s.wait = WaitKind::None;
  s.keepWaiting = nullptr;
  s.operation.reset();
  s.running = true;
  s.handle.resume();
  s.running = false;
  if (s.handle.done() || s.stopRequested) FinishRoutine(s);
}

void Engine::FinishRoutine(RoutineState& s) {
  if (s.done) return;
  std::exception_ptr error;
  if (s.handle) {
    if (s.handle.done()) error = s.handle.promise().error;
    s.handle.destroy();
    s.handle = {};
  }
  s.done = true;
  if (s.child) {
    s.child->parent = nullptr;
    s.child.reset();
  }
  RoutineState* parent = s.parent;
  s.parent = nullptr;
  if (s.stopRequested) return;  // a stopped child leaves its parent waiting, as a stopped routine never ends
  if (parent != nullptr && !parent->done) {
    parent->childError = error;
    if (parent->wait == WaitKind::Child && parent->child.get() == &s) {
      auto keep = parent->child;  // keep this state alive while the parent runs
      parent->child.reset();
      ResumeRoutine(*parent);
    }
    return;
  }
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (...) {
      Debug::LogCurrentException("routine");
    }
  }
}

void Engine::StopRoutine(const std::shared_ptr<RoutineState>& state) {
  if (!state || state->done) return;
  state->stopRequested = true;
  if (!state->running) FinishRoutine(*state);
}

void Engine::StopRoutinesWhere(const std::function<bool(const RoutineState&)>& match) {
  for (auto* list : {&routines_, &newRoutines_}) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      auto s = (*list)[i];  // stopping may resume others that start routines: hold this one
      if (!s->done && match(*s)) StopRoutine(s);
    }
  }
}

void Engine::StopRoutines(Component* owner, std::string_view name) {
  StopRoutinesWhere([&](const RoutineState& s) { return s.owner == owner && s.name == name; });
}

void Engine::StopAllRoutines(Component* owner) {
  StopRoutinesWhere([&](const RoutineState& s) { return s.owner == owner; });
}

std::size_t Engine::RunningRoutineCount() const {
  std::size_t n = 0;
  for (const auto& s : routines_) n += s->done ? 0 : 1;
  for (const auto& s : newRoutines_) n += s->done ? 0 : 1;
  return n;
}

void Engine::StepRoutines(bool fixedStep) {
  if (!newRoutines_.empty()) {
    routines_.insert(routines_.end(), std::make_move_iterator(newRoutines_.begin()),
                     std::make_move_iterator(newRoutines_.end()));
    newRoutines_.clear();
  }
  const std::int64_t frame = time_.frameCount;
  const double now = time_.time;
  const double real = time_.realtimeSinceStartup;
  bool anyDone = false;
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineState* s = routines_[i].get();
    if (s->done) {
      anyDone = true;
      continue;
    }
    bool resume = false;
    if (fixedStep) {
      resume = s->wait == WaitKind::FixedStep && time_.fixedStepCount >= s->frame;
    } else {
      switch (s->wait) {
        case WaitKind::Frame: resume = frame >= s->frame; break;
        case WaitKind::ScaledTime: resume = frame >= s->frame && now + 1e-9 >= s->until; break;
        case WaitKind::RealTime: resume = frame >= s->frame && real + 1e-9 >= s->until; break;
        case WaitKind::Predicate:
          try {
            resume = !s->keepWaiting || !s->keepWaiting();
          } catch (...) {
            Debug::LogCurrentException("routine wait");
            s->stopRequested = true;
            FinishRoutine(*s);
          }
          break;
        case WaitKind::Async: resume = !s->operation || s->operation->IsDone(); break;
        default: break;
      }
    }
    if (resume) {
      // The vector may grow while resuming; hold the state, not an iterator.
      auto hold = routines_[i];
      ResumeRoutine(*hold);
    }
    if (s->done) anyDone = true;
  }
  if (anyDone) {
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
  }
}

void Engine::SetWaitFrames(RoutineState& s) const {
  s.wait = WaitKind::Frame;
  s.frame = time_.frameCount + 1;
}

void Engine::SetWaitScaled(RoutineState& s, double seconds) const {
  s.wait = WaitKind::ScaledTime;
  s.frame = time_.frameCount + 1;
  s.until = time_.time + seconds;
}

void Engine::SetWaitRealtime(RoutineState& s, double seconds) const {
  s.wait = WaitKind::RealTime;
  s.frame = time_.frameCount + 1;
  s.until = time_.realtimeSinceStartup + seconds;
}

void Engine::SetWaitFixed(RoutineState& s) const {
  s.wait = WaitKind::FixedStep;
  s.frame = time_.fixedStepCount + 1;  // the next fixed step, whether or not one is running now
}

// ---------------------------------------------------------------------------------------------
// Facades

namespace detail {
void SetWaitFrames(RoutineState& s) { Engine::Instance().SetWaitFrames(s); }
void SetWaitScaled(RoutineState& s, double seconds) { Engine::Instance().SetWaitScaled(s, seconds); }
void SetWaitRealtime(RoutineState& s, double seconds) { Engine::Instance().SetWaitRealtime(s, seconds); }
void SetWaitFixed(RoutineState& s) { Engine::Instance().SetWaitFixed(s); }
std::shared_ptr<RoutineState> StartChild(RoutineState& parent, Routine routine) {
  return Engine::Instance().StartChild(parent, std::move(routine));
}
void RethrowChildError(RoutineState& s) {
  if (s.childError) {
    auto e = s.childError;
    s.childError = nullptr;
    std::rethrow_exception(e);
  }
}
}  // namespace detail

bool Coroutine::IsRunning() const {
  auto s = state_.lock();
  return s && !s->done;
}

bool Scene::IsLoaded() const {
  Engine* e = Engine::Current();
  return e != nullptr && e->IsSceneLoaded(handle);
}

void SceneManager::Register(const std::string& name, SceneBuilder builder) { SceneBuilders()[name] = std::move(builder); }
bool SceneManager::IsRegistered(const std::string& name) { return SceneBuilders().count(name) != 0; }
AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  return Engine::Instance().LoadScene(name, mode);
}
Scene SceneManager::GetActiveScene() { return Engine::Instance().ActiveScene(); }
std::vector<GameObject*> SceneManager::GetRootGameObjects(const Scene& scene) {
  return Engine::Instance().RootObjects(scene.handle);
}
Event<Scene, LoadSceneMode>& SceneManager::SceneLoaded() { return Engine::Instance().SceneLoaded(); }
Event<Scene>& SceneManager::SceneUnloaded() { return Engine::Instance().SceneUnloaded(); }
Event<Scene, Scene>& SceneManager::ActiveSceneChanged() { return Engine::Instance().ActiveSceneChanged(); }

float Time::DeltaTime() { return Engine::Current() ? Engine::Current()->GetTime().deltaTime : 0.0f; }
float Time::UnscaledDeltaTime() { return Engine::Current() ? Engine::Current()->GetTime().unscaledDeltaTime : 0.0f; }
double Time::TimeSinceStart() { return Engine::Current() ? Engine::Current()->GetTime().time : 0.0; }
double Time::UnscaledTime() { return Engine::Current() ? Engine::Current()->GetTime().unscaledTime : 0.0; }
double Time::RealtimeSinceStartup() {
  return Engine::Current() ? Engine::Current()->GetTime().realtimeSinceStartup : 0.0;
}
float Time::FixedDeltaTime() { return Engine::Current() ? Engine::Current()->GetTime().fixedDeltaTime : 0.02f; }
void Time::SetFixedDeltaTime(float seconds) {
  if (seconds > 0 && Engine::Current()) Engine::Current()->GetTime().fixedDeltaTime = seconds;
}
double Time::FixedTime() { return Engine::Current() ? Engine::Current()->GetTime().fixedTime : 0.0; }
float Time::TimeScale() { return Engine::Current() ? Engine::Current()->GetTime().timeScale : 1.0f; }
void Time::SetTimeScale(float scale) {
  if (Engine::Current()) Engine::Current()->GetTime().timeScale = scale > 0 ? scale : 0.0f;
}
std::int64_t Time::FrameCount() { return Engine::Current() ? Engine::Current()->GetTime().frameCount : 0; }
bool Time::InFixedTimeStep() { return Engine::Current() && Engine::Current()->GetTime().inFixedTimeStep; }

const std::string& Application::Version() { return Engine::Instance().App().version; }
void Application::SetVersion(std::string version) { Engine::Instance().App().version = std::move(version); }
std::string Application::Platform() { return "Linux"; }
bool Application::IsFocused() { return Engine::Instance().App().focused; }
bool Application::IsPaused() { return Engine::Instance().App().paused; }
int Application::TargetFrameRate() { return Engine::Instance().App().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Engine::Instance().App().targetFrameRate = fps; }
bool Application::RunInBackground() { return Engine::Instance().App().runInBackground; }
void Application::SetRunInBackground(bool run) { Engine::Instance().App().runInBackground = run; }
const std::filesystem::path& Application::PersistentDataPath() { return Engine::Instance().DataDir(); }
const std::filesystem::path& Application::AssetsPath() { return Engine::Instance().AssetsDir(); }
std::optional<std::uint32_t> Application::FixedRandomSeed() { return Engine::Instance().RandomSeed(); }
void Application::Quit() { Engine::Instance().App().quitRequested = true; }
bool Application::IsQuitRequested() { return Engine::Instance().App().quitRequested; }
int Application::AsyncUploadTimeSlice() { return Engine::Instance().App().asyncUploadTimeSlice; }
void Application::SetAsyncUploadTimeSlice(int ms) { Engine::Instance().App().asyncUploadTimeSlice = ms; }
AsyncOperationPtr Application::UnloadUnusedAssets() {
  auto op = std::make_shared<AsyncOperation>();
  Engine::Instance().pendingUnloads_.push_back(op);
  return op;
}

int Screen::Width() { return Engine::Instance().App().screenWidth; }
int Screen::Height() { return Engine::Instance().App().screenHeight; }
void Screen::SetSize(int width, int height) {
  Engine::Instance().App().screenWidth = width;
  Engine::Instance().App().screenHeight = height;
}
float Screen::Dpi() { return Engine::Instance().App().dpi; }
int Screen::SleepTimeout() { return Engine::Instance().App().sleepTimeout; }
void Screen::SetSleepTimeout(int value) { Engine::Instance().App().sleepTimeout = value; }
void Screen::SetResolution(int width, int height, bool) { SetSize(width, height); }

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
  if (!callback) return;
  if (done_) {
    callback(*this);
    return;
  }
  callbacks_.push_back(std::move(callback));
}

void AsyncOperation::Complete() {
  if (done_) return;
  done_ = true;
  progress_ = 1.0f;
  auto callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (auto& cb : callbacks) {
    try {
      cb(*this);
    } catch (...) {
      Debug::LogCurrentException("async operation callback");
    }
  }
}

}  // namespace engine
