#pragma once
#include <functional>
#include <string>

namespace engine {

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

}  // namespace engine
