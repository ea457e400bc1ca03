#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

// Where other engine modules plug into the frame.
enum class FramePhase {
  Input,             // poll input devices
  AsyncCompletions,  // deliver HTTP, socket and platform completions
  Physics,           // once per fixed step, after FixedUpdate
  Tweens,            // after the routines
  Render,            // last
};

// The order of the physics modules within FramePhase::Physics (lower runs first): the navigation
// agents step first (they write the transforms the bodies start the step from), then the 3D world,
// then the 2D world in each fixed step.
inline constexpr int kNavigationSystemOrder = -10;
inline constexpr int kPhysics3DSystemOrder = 0;
inline constexpr int kPhysics2DSystemOrder = 10;

struct EngineOptions {
  std::filesystem::path dataDir;    // the persistent data folder (created when missing)
  std::filesystem::path assetsDir;  // the game's content
  std::shared_ptr<Clock> clock;     // the wall clock; the system clock when empty
  float fixedDeltaTime = 0.02f;
  // A seed the host fixes for a reproducible run: the engine seeds Random and the GUIDs with it
  // when it is created, and Application::FixedRandomSeed reports it. Empty: GUIDs come from the
  // OS's entropy and the game seeds Random as it likes.
  std::optional<std::uint32_t> randomSeed;
};

// The data folder when none is given: $XDG_DATA_HOME/orvane, else ~/.local/share/orvane.
std::filesystem::path DefaultDataDir();
// The content folder when none is given: $ORVANE_ASSETS, else the source tree's assets.
std::filesystem::path DefaultAssetsDir();

// The engine: the frame loop, time, the objects and their lifecycle, the module hooks (systems)
// and the per-engine services; it owns one SceneManager and one RoutineScheduler.
// One engine is current at a time (the most recently created one); the static facades (Time,
// SceneManager, Application, Screen, GameObject::Create, ...) act on it.
//
// One frame, in order:
//   1. input poll (FramePhase::Input)
//   2. asynchronous completions (FramePhase::AsyncCompletions)
//   3. pending scene loads and their notifications
//   4. Start of new components
//   5. fixed steps as the accumulator allows: FixedUpdate, physics (FramePhase::Physics: the
//      navigation agents, the 3D world, then the 2D world), then routines waiting for the fixed step
//   6. Update
//   7. routines
//   8. tweens (FramePhase::Tweens; the tween module runs scaled, then unscaled)
//   9. LateUpdate
//  10. deferred destroys: memory of destroyed objects and components is freed
//  11. render (FramePhase::Render)
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current() { return current_; }
  // The current engine; throws when there is none.
  static Engine& Instance();

  // Runs one frame that took `realDeltaSeconds` of real time.
  void Frame(double realDeltaSeconds);

  TimeState& GetTime() { return time_; }
  const TimeState& GetTime() const { return time_; }
  Clock& GetClock() { return *clock_; }
  void SetClock(std::shared_ptr<Clock> clock) { clock_ = std::move(clock); }

  const std::filesystem::path& DataDir() const { return options_.dataDir; }
  const std::filesystem::path& AssetsDir() const { return options_.assetsDir; }
  const std::optional<std::uint32_t>& RandomSeed() const { return options_.randomSeed; }

  // Module hooks. Returns an id for RemoveSystem. Lower order runs first within a phase. A hook
  // added while a phase runs waits for the next call of its phase; one removed does not run again.
  int AddSystem(FramePhase phase, std::function<void()> fn, int order = 0);
  void RemoveSystem(int id);

  // One instance of T per engine, created on first use and destroyed with the engine (after every
  // object), newest first.
  template <class T>
  T& Service() {
    for (auto& s : services_) {
      if (s.type == std::type_index(typeid(T))) return *static_cast<T*>(s.ptr.get());
    }
    auto ptr = std::make_shared<T>();
    T& ref = *ptr;
    services_.push_back({std::type_index(typeid(T)), std::static_pointer_cast<void>(ptr)});
    return ref;
  }
  template <class T>
  T* FindService() {
    for (auto& s : services_) {
      if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.ptr.get());
    }
    return nullptr;
  }

  // Host events.
  void SetApplicationFocus(bool focused);
  void SetApplicationPause(bool paused);
  Event<>& ApplicationQuitting() { return quitting_; }
  // Runs when the engine shuts down, after every object is destroyed (storage flushes here).
  Event<>& Shutdown() { return shutdown_; }

  // Objects.
  GameObject* CreateGameObject(std::string name, Transform* parent, bool rect);
  void Destroy(Object* object);
  void DontDestroyOnLoad(GameObject* object);
  const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
  // Awake of components added inside a batch waits until the outermost batch ends, then runs in
  // ExecutionOrder (scene and prefab builders run in a batch).
  void BeginBatch() { ++batchDepth_; }
  void EndBatch();

  // Instances of prefabs whose objects are reused (Resources::ReuseInstances), by family `key`.
  // Between the two calls, objects (and the components added to them) are made in the memory of
  // destroyed instances of the family when some is kept; each starts as new: a new identity, its
  // class's initial state, no old Ref reaching it. The end marks `root` an instance of the family:
  // once it is destroyed whole, its objects and their components' memory are kept for the next
  // instances instead of freed (their components' destructors run at the end of the frame as
  // always). Main thread; the calls nest.
  void BeginInstanceReuse(const void* key);
  void EndInstanceReuse(GameObject* root, const void* key);
  // Objects kept for reuse now, over every prefab.
  std::size_t ReusableObjectCount() const { return keptObjectCount_; }

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& go : objects_) {
      if (go->IsDestroyed() || (!includeInactive && !go->ActiveInHierarchy())) continue;
      if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& go : objects_) {
      if (go->IsDestroyed() || (!includeInactive && !go->ActiveInHierarchy())) continue;
      for (T* t : go->GetComponents<T>()) out.push_back(t);
    }
    return out;
  }

  // Scenes and routines.
  SceneManager& Scenes() { return scenes_; }
  RoutineScheduler& Routines() { return routines_; }
  // The scene notifications, for callers that hold the engine.
  Event<Scene, LoadSceneMode>& SceneLoaded() { return scenes_.Loaded(); }
  Event<Scene>& SceneUnloaded() { return scenes_.Unloaded(); }
  Event<Scene, Scene>& ActiveSceneChanged() { return scenes_.ActiveChanged(); }

  struct AppState {
    std::string version = "1.0.0";
    bool focused = true;
    bool paused = false;
    int targetFrameRate = -1;
    bool runInBackground = true;
    int sleepTimeout = -2;  // system setting
    int asyncUploadTimeSlice = 2;
    int screenWidth = 1080;
    int screenHeight = 1920;
    float dpi = 420.0f;
    bool quitRequested = false;
  };
  AppState& App() { return app_; }

 private:
  friend class GameObject;
  friend class Component;

  void Attach(GameObject* go, Component* c);
  void Activate(Component* c);
  void Deactivate(Component* c);
  void DestroyGameObject(GameObject* go);
  void DestroyComponent(Component* c);
  // Marks a disabled component destroyed and runs its OnDestroy.
  void FinishDestroy(Component* c);
  void FlushAwakes();
  // The running components of every object, in run order (for the host's focus and pause).
  void RunningInRunOrder(std::vector<Component*>& out) const;
  void RunStarts();
  // Whether `a` runs before `b`: by execution order, then by when each was added.
  static bool RunsBefore(const Component* a, const Component* b);
  // Puts a batch in run order (most arrive in it already).
  static void SortInRunOrder(std::vector<Component*>& batch);
  enum FrameHook : std::uint8_t { kFixedUpdateHook, kUpdateHook, kLateUpdateHook, kFrameHookCount };
  template <class F>
  void Dispatch(FrameHook hook, F&& call);
  // A component that starts running joins the list of each hook its class may override; one that
  // stops leaves them (its place is kept empty until no pass is under way).
  void ListForFrameHooks(Component* c);
  void UnlistFromFrameHooks(Component* c);
  void UnlistFromFrameHook(Component* c, FrameHook hook);
  void RunSystems(FramePhase phase);
  void SettleSystems();
  void FreeDestroyed();
  // Moves the destroyed instance of a reused prefab under `root` to the kept instances when all of
  // it is destroyed, and marks its objects retired (FreeDestroyed retires them instead of freeing).
  void KeepInstance(GameObject* root);
  void FreeKeptInstances();
  void DestroyAllObjects();

  struct SystemEntry {
    int id;
    FramePhase phase;
    int order;
    std::function<void()> fn;
    bool removed = false;
  };
  struct ServiceEntry {
    std::type_index type;
    std::shared_ptr<void> ptr;
  };

  static Engine* current_;
  Engine* previous_ = nullptr;
  EngineOptions options_;
  std::shared_ptr<Clock> clock_;
  TimeState time_;
  AppState app_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> destroyedObjects_;
  bool anyComponentDestroyed_ = false;
  // Objects that lost a component of their own while they live on (FreeDestroyed drops the dead
  // components of these alone); an object destroyed whole takes its components with it.
  std::vector<GameObject*> componentsDestroyedOn_;
  // Reused by DestroyGameObject, one per level of destroys started from a destroy hook.
  struct DestroyScratch {
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack;
  };
  std::vector<std::unique_ptr<DestroyScratch>> destroyScratch_;
  std::size_t destroyDepth_ = 0;
  // The objects of destroyed instances of reused prefabs and their components' memory, by family
  // of prefabs (the newest is taken first).
  struct KeptFamily {
    std::vector<std::unique_ptr<GameObject>> objects;
    detail::ShellBins shells;
  };
  std::unordered_map<const void*, KeptFamily> kept_;
  std::size_t keptObjectCount_ = 0;
  // At most this many objects are kept; an instance beyond it is freed.
  static constexpr std::size_t kMaxKeptObjects = std::size_t{1} << 15;
  // One per nested reuse: the family it takes from, and the objects taken so far.
  struct ReuseFrame {
    KeptFamily* family = nullptr;
    std::vector<GameObject*> revived;
  };
  std::vector<std::unique_ptr<ReuseFrame>> reuseFrames_;
  std::size_t reuseDepth_ = 0;
  std::vector<GameObject*> keepScratch_;
  // The surviving parents of the objects FreeDestroyed frees, reused from one frame to the next.
  std::vector<Transform*> freeParents_;
  // The dead objects FreeDestroyed took out of the object list, until they are freed or retired.
  std::vector<std::unique_ptr<GameObject>> freeOwned_;
  // The family the last kept instance went to.
  const void* lastKeptKey_ = nullptr;
  KeptFamily* lastKeptFamily_ = nullptr;
  std::vector<GameObject*> keepStack_;
  // Per frame hook, the running components that may override it, in run order (execution order,
  // then when each was added), so that a pass reaches no disabled, inactive or kept object. One
  // found not to override the hook leaves for good. Each entry keeps its component's sort key,
  // so that finding and merging read no component.
  struct HookEntry {
    int order;
    std::uint64_t sequence;
    Component* component;  // null: its component stopped running; the place waits to be dropped
  };
  static bool HookRunsBefore(const HookEntry& a, const HookEntry& b) {
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
  }
  struct HookList {
    std::vector<HookEntry> entries;
    std::size_t vacant = 0;  // entries whose component left
    // Joined between passes, before the end of the list: merged in when the next pass begins.
    std::vector<HookEntry> joining;
  };
  // Drops the empty places and merges the joining entries in (between passes only).
  static void SettleHookList(HookList& list);
  HookList hookLists_[kFrameHookCount];
  // The pass under way of each hook being dispatched (a pass may run inside another when a hook
  // runs a frame), at the entry it is calling: an entry put before it moves it on by one.
  struct HookCursor {
    FrameHook hook;
    std::size_t index;
  };
  std::vector<HookCursor> hookCursors_;
  std::vector<Component*> pendingAwake_;
  std::vector<Component*> pendingStart_;
  int batchDepth_ = 0;
  std::uint64_t nextSequence_ = 0;

  SceneManager scenes_;
  RoutineScheduler routines_;

  std::vector<SystemEntry> systems_;
  std::vector<SystemEntry> addedSystems_;  // added while a phase runs
  int runningSystems_ = 0;
  bool anySystemRemoved_ = false;
  int nextSystemId_ = 1;
  std::vector<ServiceEntry> services_;
  Event<> quitting_;
  Event<> shutdown_;
};

}  // namespace engine
