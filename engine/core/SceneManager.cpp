/*
 * Queues scene loads and asset unloads, and carries them out together when ProcessPending is
 * called. The static functions forward to the current engine's instance, while the builders live
 * in one registry shared by the whole process. Load only checks the name and returns an operation;
 * objects, records and the active scene change later, in ProcessPending. There buildingScene_
 * directs new objects into the scene under construction, and the events are raised once its batch
 * has ended.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

std::map<std::string, SceneBuilder>& SceneBuilders() {
  // A local static is constructed on first use, so a registration made during static
  // initialisation in another source file finds a ready map.
  static std::map<std::string, SceneBuilder> builders;
  return builders;
}

}  // namespace

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
  // Registering a name again replaces its builder.
  SceneBuilders()[name] = std::move(builder);
}
bool SceneManager::IsRegistered(const std::string& name) { return SceneBuilders().count(name) != 0; }
AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  return Engine::Instance().Scenes().Load(name, mode);
}
Scene SceneManager::GetActiveScene() { return Engine::Instance().Scenes().Active(); }
std::vector<GameObject*> SceneManager::GetRootGameObjects(const Scene& scene) {
  return Engine::Instance().Scenes().Roots(scene.handle);
}
Event<Scene, LoadSceneMode>& SceneManager::SceneLoaded() { return Engine::Instance().Scenes().Loaded(); }
Event<Scene>& SceneManager::SceneUnloaded() { return Engine::Instance().Scenes().Unloaded(); }
Event<Scene, Scene>& SceneManager::ActiveSceneChanged() { return Engine::Instance().Scenes().ActiveChanged(); }

bool Scene::IsLoaded() const {
  // A Scene is a plain value that can outlive its engine, so having no current engine is answered
  // with false.
  Engine* e = Engine::Current();
  return e != nullptr && e->Scenes().IsLoaded(handle);
}

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
  scenes_.push_back({nextSceneHandle_, "Untitled", true});
  // The first scene gets handle 1 and the counter moves to 2; 0 stays free to mean no scene.
  activeScene_ = nextSceneHandle_++;
}

AsyncOperationPtr SceneManager::Load(const std::string& name, LoadSceneMode mode) {
  if (SceneBuilders().find(name) == SceneBuilders().end()) {
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not registered.");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  pendingLoads_.push_back({name, mode, op});
  return op;
}

AsyncOperationPtr SceneManager::QueueAssetUnload() {
  auto op = std::make_shared<AsyncOperation>();
  pendingUnloads_.push_back(op);
  return op;
}

Scene SceneManager::Active() const {
  for (const auto& s : scenes_) {
    if (s.handle == activeScene_) return Scene{s.handle, s.name};
  }
  return Scene{};
}

bool SceneManager::IsLoaded(int handle) const {
  for (const auto& s : scenes_) {
    if (s.handle == handle) return s.loaded;
  }
  return false;
}

std::vector<GameObject*> SceneManager::Roots(int sceneHandle) const {
  std::vector<GameObject*> out;
  for (const auto& go : engine_.Objects()) {
    if (!go->IsDestroyed() && go->SceneHandle() == sceneHandle && go->GetTransform()->GetParent() == nullptr) {
      out.push_back(go.get());
    }
  }
  std::sort(out.begin(), out.end(),
            [](GameObject* a, GameObject* b) { return a->GetInstanceID() < b->GetInstanceID(); });
  return out;
}

void SceneManager::ProcessPending() {
  if (!pendingUnloads_.empty()) {
    // The list is moved out first, so an unload queued while these complete waits for the next
    // call. The swap of the loads below does the same for loads requested by builders or event
    // handlers.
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
    // Read before the switch, since ActiveSceneChanged has to report the scene that was active
    // until now.
    Scene oldActive = Active();
    if (load.mode == LoadSceneMode::Single) {
      std::vector<Scene> unloaded;
      for (auto& rec : scenes_) {
        // When two single loads run in one call, the records emptied by the first are still listed
        // and must not be reported again.
        if (!rec.loaded) continue;
        // Roots returns a separate vector, so destroying objects does not disturb this loop.
        // Persistent objects carry a handle that matches no record and are therefore passed over.
        for (GameObject* root : Roots(rec.handle)) engine_.Destroy(root);
        rec.loaded = false;
        unloaded.push_back(Scene{rec.handle, rec.name});
      }
      // Raised after all records are marked, so a handler asking IsLoaded gets false for each
      // scene that was emptied.
      for (const Scene& s : unloaded) unloaded_.Invoke(s);
    }
    int handle = nextSceneHandle_++;
    scenes_.push_back({handle, load.name, true});
    Scene scene{handle, load.name};
    if (load.mode == LoadSceneMode::Single) activeScene_ = handle;
    buildingScene_ = handle;
    engine_.BeginBatch();
    try {
      builder->second(scene);
    } catch (...) {
      Debug::LogCurrentException("building scene " + load.name);
    }
    // Placed after the catch so that it is also reset when the builder throws; otherwise later
    // objects would keep joining this scene.
    buildingScene_ = 0;
    engine_.EndBatch();
    if (load.mode == LoadSceneMode::Single) activeChanged_.Invoke(oldActive, scene);
    loaded_.Invoke(scene, load.mode);
    load.op->Complete();
  }
  // Forget unloaded scenes' records beyond the last few.
  std::erase_if(scenes_, [](const SceneRecord& r) { return !r.loaded; });
}

}  // namespace engine
