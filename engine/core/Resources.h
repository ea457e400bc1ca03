#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MathUtil.h"

namespace engine {

class GameObject;
class Transform;

// Builds a prefab's content under the given root object.
using PrefabBuilder = std::function<void(GameObject& root)>;

namespace detail {
struct PrefabEntry;
}

// A registered prefab found once by its name (Resources::FindPrefab), so that making instances by
// the hundred looks no name up. It stays good for the life of the process: registering the name
// again changes what it builds, as it does for instances made by name. Empty when no prefab had
// the name.
class PrefabHandle {
 public:
  PrefabHandle() = default;
  explicit operator bool() const { return entry_ != nullptr; }

 private:
  friend class Resources;
  explicit PrefabHandle(const detail::PrefabEntry* entry) : entry_(entry) {}
  const detail::PrefabEntry* entry_ = nullptr;
};

// Content by name: text assets in the assets folder ("Levels/Levels" finds Levels/Levels.json,
// .txt, .xml or .bytes) and prefabs, which are C++ builders registered by name.
class Resources {
 public:
  // The text of an asset; empty when there is none or the name leaves the assets folder.
  static std::optional<std::string> LoadText(const std::string& name);

  // A prefab whose root is a user-interface object (a RectTransform) says so with `uiRoot`; an
  // instance made under a RectTransform parent gets a UI root in any case.
  static void RegisterPrefab(const std::string& name, PrefabBuilder builder, bool uiRoot = false);
  // Lets the instances of a registered prefab (one that comes and goes by the hundred) leave their
  // memory to the next instances of any prefab of the same `family`: a destroyed instance's objects
  // and components end their life at the end of the frame as any do, and the next instances build
  // their objects and components in that memory, each as new as one made from fresh memory (a new
  // identity, its class's own initial state, then what the builder sets; a Ref to the old one
  // stays null). Prefabs of one family gain the most when their builders make alike objects and
  // components. Registering the prefab again ends it.
  static void ReuseInstances(const std::string& name, const std::string& family);
  static bool HasPrefab(const std::string& name);
  static std::vector<std::string> PrefabNames(const std::string& prefix = "");
  // Builds an instance of a prefab (its Awake calls run when it is complete). Null, with an error
  // logged, when no prefab has that name.
  static GameObject* Instantiate(const std::string& name, Transform* parent = nullptr);
  static GameObject* Instantiate(const std::string& name, const Vec3& position, const Quat& rotation,
                                 Transform* parent = nullptr);
  // The prefab of that name, or an empty handle (nothing is logged).
  static PrefabHandle FindPrefab(const std::string& name);
  // The same as by name; null, with an error logged, for an empty handle.
  static GameObject* Instantiate(PrefabHandle prefab, const Vec3& position, const Quat& rotation,
                                 Transform* parent = nullptr);
};

// True when a relative name stays inside its folder (no "..", no absolute path, no NUL).
bool IsSafeRelativeName(const std::string& name);

}  // namespace engine
