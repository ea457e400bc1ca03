#pragma once
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

class Engine;
class GameObject;

// The scenes of one engine, and (static) the registry of scene builders by name with the game's
// view of the current engine's scenes.
//
// A load completes in a later frame, in the engine's scene phase: a single-mode load destroys
// every object that is not persistent (raising SceneUnloaded for each scene it empties), builds
// the new scene in one batch (so its Awake/OnEnable run in ExecutionOrder once it is built), then
// raises ActiveSceneChanged(old, new) and SceneLoaded(new, mode) and completes the operation;
// Start runs in that frame. An additive load builds beside the active scene. A builder that
// throws is logged; the scene counts as loaded with whatever it built. A name that is not
// registered is refused at once (logged, null operation).
class SceneManager {
 public:
  static constexpr int kPersistentSceneHandle = -1;

  // The builder registry (shared by every engine of the process).
  static void Register(const std::string& name, SceneBuilder builder);
  static bool IsRegistered(const std::string& name);

  // The current engine's scenes.
  // Returns null (and logs an error) for a scene that is not registered.
  static AsyncOperationPtr LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single) {
    LoadSceneAsync(name, mode);
  }
  static Scene GetActiveScene();
  static std::vector<GameObject*> GetRootGameObjects(const Scene& scene);
  static Event<Scene, LoadSceneMode>& SceneLoaded();
  static Event<Scene>& SceneUnloaded();
  static Event<Scene, Scene>& ActiveSceneChanged();

  // One engine's scenes; starts with the "Untitled" scene active, so objects always have a scene.
  explicit SceneManager(Engine& engine);
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  AsyncOperationPtr Load(const std::string& name, LoadSceneMode mode);
  Scene Active() const;
  bool IsLoaded(int handle) const;
  // The scene's live root objects, oldest first.
  std::vector<GameObject*> Roots(int sceneHandle) const;
  // The scene a new object joins: the one being built, else the active one.
  int SceneForNewObject() const { return buildingScene_ != 0 ? buildingScene_ : activeScene_; }
  // An asset unload that completes at the next scene phase.
  AsyncOperationPtr QueueAssetUnload();

  Event<Scene, LoadSceneMode>& Loaded() { return loaded_; }
  Event<Scene>& Unloaded() { return unloaded_; }
  Event<Scene, Scene>& ActiveChanged() { return activeChanged_; }

  // The engine's scene phase: completes queued unloads, then runs the pending loads in order.
  void ProcessPending();

 private:
  struct SceneRecord {
    int handle;
    std::string name;
    bool loaded;
  };
  struct PendingLoad {
    std::string name;
    LoadSceneMode mode;
    AsyncOperationPtr op;
  };

  Engine& engine_;
  std::vector<SceneRecord> scenes_;
  int activeScene_ = 0;
  int buildingScene_ = 0;
  int nextSceneHandle_ = 1;
  std::vector<PendingLoad> pendingLoads_;
  std::vector<AsyncOperationPtr> pendingUnloads_;
  Event<Scene, LoadSceneMode> loaded_;
  Event<Scene> unloaded_;
  Event<Scene, Scene> activeChanged_;
};

}  // namespace engine
