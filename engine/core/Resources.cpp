/*
 * Finds text assets under the assets folder and builds game objects from prefabs registered by
 * name. Prefabs live in a process-wide map from which nothing is erased, and each way of
 * instantiating ends in Build, which brackets the work with engine batch calls. A prefab must be
 * registered before it can be found, instantiated or given a reuse family.
 */
#include "engine/core/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace detail {
struct PrefabEntry {
  PrefabBuilder builder;
  bool uiRoot = false;
  // The family whose kept instances it reuses (the address of its name in Families()), or null.
  const void* reuseFamily = nullptr;
  std::string name;
  // What its root object is called: the last part of its name.
  std::string objectName;
};
}  // namespace detail

namespace {
using detail::PrefabEntry;

// The set's elements keep their addresses as it grows, so the address of a name can serve as the
// family's identity.
std::unordered_set<std::string>& Families() {
  static std::unordered_set<std::string> families;
  return families;
}

// Entries keep their addresses when the map rehashes, which is what lets a PrefabHandle hold a
// plain pointer to one.
std::unordered_map<std::string, PrefabEntry>& Prefabs() {
  static std::unordered_map<std::string, PrefabEntry> prefabs;
  return prefabs;
}

GameObject* CreateRoot(const PrefabEntry& entry, Transform* parent) {
  bool ui = entry.uiRoot || (parent != nullptr && parent->IsRect());
  return ui ? GameObject::CreateUI(entry.objectName, parent) : GameObject::Create(entry.objectName, parent);
}

// "Enemies/Bat" gives "Bat"; a name with no slash is used whole.
std::string PrefabObjectName(const std::string& name) {
  auto slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}
}  // namespace

// Judges the text alone and never touches the disk. Any ".." part is refused, even in "a/../b",
// while "a..b" passes because parts are compared whole.
bool IsSafeRelativeName(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  std::filesystem::path p(name);
  // A root name or root directory alone is refused too: on Windows "C:x" and "\x" are not
  // absolute, yet joining them to a folder would drop all or part of it.
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  for (const auto& part : p) {
    if (part == "..") return false;
  }
  return true;
}

std::optional<std::string> Resources::LoadText(const std::string& name) {
  if (!IsSafeRelativeName(name)) {
    Debug::LogError("Resources: refused the asset name \"" + name + "\"");
    return std::nullopt;
  }
  const std::filesystem::path root = Engine::Current() ? Engine::Current()->AssetsDir() : DefaultAssetsDir();
  // The first match wins: the name as given, then the extensions in this order, so X.json hides
  // X.txt.
  for (const char* ext : {"", ".json", ".txt", ".xml", ".bytes"}) {
    std::filesystem::path p = root / (name + ext);
    std::error_code ec;
    // The error_code form makes a failed lookup count as no match instead of throwing.
    if (!std::filesystem::is_regular_file(p, ec)) continue;
    std::ifstream in(p, std::ios::binary);
    if (!in) continue;
    // Read in one piece into a string of the file's size (a stream copy of a large asset costs
    // more than its parse); a file that changes size meanwhile is read to its end all the same.
    std::string text;
    const std::uintmax_t size = std::filesystem::file_size(p, ec);
    if (!ec) {
      text.resize(static_cast<std::size_t>(size));
      in.read(text.data(), static_cast<std::streamsize>(text.size()));
      // Cuts the string to what was really read, in case the file shrank after its size was taken.
      text.resize(static_cast<std::size_t>(in.gcount()));
    }
    // The stream is still good if the file holds more than its reported size, or if the size could
    // not be had and nothing was read yet. A short read has already set the fail state and skips
    // this.
    if (in) {
      char buffer[4096];
      // The last partial block fails the read but still has a count, so the second test keeps its
      // bytes.
      while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    return text;
  }
  return std::nullopt;
}

void Resources::RegisterPrefab(const std::string& name, PrefabBuilder builder, bool uiRoot) {
  // Assigning over an existing entry keeps its address, so handles already given out build the new
  // content. It also clears reuseFamily, so ReuseInstances has to be called again afterwards.
  Prefabs()[name] = PrefabEntry{std::move(builder), uiRoot, nullptr, name, PrefabObjectName(name)};
}

void Resources::ReuseInstances(const std::string& name, const std::string& family) {
  auto it = Prefabs().find(name);
  if (it == Prefabs().end()) {
    Debug::LogError("Resources: no prefab named \"" + name + "\" to reuse");
    return;
  }
  // Inserting a family already present returns the existing element, so prefabs naming the same
  // family share one address.
  it->second.reuseFamily = &*Families().insert(family).first;
}

bool Resources::HasPrefab(const std::string& name) { return Prefabs().count(name) != 0; }

std::vector<std::string> Resources::PrefabNames(const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& [name, _] : Prefabs()) {
    if (name.compare(0, prefix.size(), prefix) == 0) out.push_back(name);
  }
  // The map has no fixed order; sorting makes the list the same from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

namespace {
// The position and rotation go together: either both are given or both are null.
GameObject* Build(const PrefabEntry& entry, Transform* parent, const Vec3* position, const Quat* rotation) {
  Engine& engine = Engine::Instance();
  engine.BeginBatch();
  // Opened before the root is created, so that the root falls inside the reuse bracket as well.
  if (entry.reuseFamily != nullptr) engine.BeginInstanceReuse(entry.reuseFamily);
  GameObject* root = CreateRoot(entry, parent);
  // Placed before the builder runs, so the builder sees the root where it will stand.
  if (position != nullptr) root->GetTransform()->SetPositionAndRotation(*position, *rotation);
  try {
    entry.builder(*root);
  } catch (...) {
    Debug::LogCurrentException("building prefab " + entry.name);
  }
  if (entry.reuseFamily != nullptr) engine.EndInstanceReuse(root, entry.reuseFamily);
  engine.EndBatch();
  return root;
}

const PrefabEntry* FindEntry(const std::string& name) {
  auto it = Prefabs().find(name);
  return it == Prefabs().end() ? nullptr : &it->second;
}

GameObject* BuildNamed(const std::string& name, Transform* parent, const Vec3* position, const Quat* rotation) {
  const PrefabEntry* entry = FindEntry(name);
  if (entry == nullptr) {
    Debug::LogError("Resources: no prefab named \"" + name + "\"");
    return nullptr;
  }
  return Build(*entry, parent, position, rotation);
}
}  // namespace

GameObject* Resources::Instantiate(const std::string& name, Transform* parent) {
  return BuildNamed(name, parent, nullptr, nullptr);
}

GameObject* Resources::Instantiate(const std::string& name, const Vec3& position, const Quat& rotation,
                                   Transform* parent) {
  return BuildNamed(name, parent, &position, &rotation);
}

PrefabHandle Resources::FindPrefab(const std::string& name) { return PrefabHandle(FindEntry(name)); }

// Goes straight to the entry without a name lookup; the handle sees whatever the name was last
// registered with.
GameObject* Resources::Instantiate(PrefabHandle prefab, const Vec3& position, const Quat& rotation, Transform* parent) {
  if (prefab.entry_ == nullptr) {
    Debug::LogError("Resources: no prefab to instantiate");
    return nullptr;
  }
  return Build(*prefab.entry_, parent, &position, &rotation);
}

}  // namespace engine
