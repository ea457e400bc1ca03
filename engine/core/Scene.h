#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"

namespace engine {

class GameObject;

// A loaded scene as the engine reports it. A scene that has been unloaded keeps its handle and
// name here but IsLoaded() answers false.
struct Scene {
  int handle = 0;
  std::string name;
  bool IsValid() const { return handle != 0; }
  bool IsLoaded() const;
  bool operator==(const Scene& other) const { return handle == other.handle; }
};

enum class LoadSceneMode { Single, Additive };

// Builds a scene's content (what an editor would hold) when it loads.
using SceneBuilder = std::function<void(const Scene&)>;

// Scene registry and loading. A single-mode load completes in a later frame: every object that
// is not persistent is destroyed, the new scene is built, its Awake/OnEnable run, then
// ActiveSceneChanged(old, new) and SceneLoaded(new, mode) are raised; Start runs in that frame.
class SceneManager {
 public:
  static void Register(const std::string& name, SceneBuilder builder);
  static bool IsRegistered(const std::string& name);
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
};

}  // namespace engine
