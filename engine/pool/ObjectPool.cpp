/*
 * Moves prefab instances between two lists kept per template name, one for those handed out and
 * one for those waiting. The lists hold Ref handles that read as null once their object is
 * destroyed; Spawn and WarmUp sweep such handles out, and the counts skip them. Switching an
 * instance on or off can run component hooks that call back into the pool, so the order of list
 * changes and SetActive matters. Withdraw takes an instance off the lists, and Deposit files it as
 * waiting again.
 */
#include "engine/pool/ObjectPool.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

ObjectPool& ObjectPool::Current() { return Engine::Instance().Service<ObjectPool>(); }

void ObjectPool::Prune(std::vector<Ref<GameObject>>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<GameObject>& r) { return r.Get() == nullptr; }),
             list.end());
}

// Counts successful builds only and files the instance in neither list; the caller does that.
GameObject* ObjectPool::Create(const std::string& templateName, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
  GameObject* instance = Resources::Instantiate(templateName, position, rotation, parent);
  if (instance == nullptr) return nullptr;
  ++pools_[templateName].created;
  return instance;
}

GameObject* ObjectPool::Spawn(const std::string& templateName, const Vec3& position, const Quat& rotation,
                              Transform* parent) {
  // Map entries do not move, so this reference stays valid even if a hook run below adds another
  // template.
  Pool& pool = pools_[templateName];
  // Must come before the empty check: the reuse branch uses the last entry without testing it for
  // null.
  Prune(pool.despawned);
  Prune(pool.spawned);
  GameObject* instance = nullptr;
  if (!pool.despawned.empty()) {
    instance = pool.despawned.back().Get();
    // Taken off the list before it is activated, so a Spawn from its own OnEnable cannot hand out
    // the same instance again.
    pool.despawned.pop_back();
    Transform* t = instance->GetTransform();
    if (parent != nullptr && t->GetParent() != parent) t->SetParent(parent, true);
    // Placed after the parent change, which could otherwise disturb the pose, and before
    // activation, so that OnEnable sees the new pose.
    t->SetPositionAndRotation(position, rotation);
    instance->SetActive(true);
  } else {
    instance = Create(templateName, position, rotation, parent);
    if (instance == nullptr) return nullptr;
    instance->SetActive(true);
  }
  // An instance may have destroyed itself while it woke up.
  if (!IsAlive(instance)) return nullptr;
  pool.spawned.emplace_back(instance);
  return instance;
}

bool ObjectPool::Despawn(GameObject* instance) {
  if (!IsAlive(instance)) return false;
  for (auto& [name, pool] : pools_) {
    auto it = std::find_if(pool.spawned.begin(), pool.spawned.end(),
                           [instance](const Ref<GameObject>& r) { return r.Get() == instance; });
    if (it != pool.spawned.end()) {
      // Both lists are updated before the hooks run, so an OnDisable that despawns the same
      // instance finds it waiting and gets false. Returning at once also means the changed list is
      // not walked further.
      pool.spawned.erase(it);
      pool.despawned.emplace_back(instance);
      instance->SetActive(false);
      return true;
    }
    for (const auto& r : pool.despawned) {
      if (r.Get() == instance) return false;
    }
  }
  Debug::LogWarning("ObjectPool: \"" + instance->GetName() + "\" was not spawned by the pool; deactivated instead.");
  instance->SetActive(false);
  return false;
}

void ObjectPool::DespawnAll() {
  for (auto& [name, pool] : pools_) {
    // Deactivating runs OnDisable hooks, which may spawn or despawn; work on a snapshot.
    std::vector<Ref<GameObject>> spawned;
    // The swap leaves the template's list empty, so hooks can add to it without disturbing the
    // loop over the snapshot.
    spawned.swap(pool.spawned);
    for (const auto& r : spawned) {
      GameObject* go = r.Get();
      if (go == nullptr) continue;
      pool.despawned.push_back(r);
      go->SetActive(false);
    }
  }
}

std::vector<GameObject*> ObjectPool::WarmUp(const std::string& templateName, int count, const Vec3& position) {
  std::vector<GameObject*> built;
  Pool& pool = pools_[templateName];
  Prune(pool.despawned);
  // The count is a total, not a number to add: with 2 waiting and a count of 5, three are built.
  // Zero or a negative count builds none.
  while (static_cast<int>(pool.despawned.size()) < count) {
    GameObject* instance = Create(templateName, position, Quat(1, 0, 0, 0), nullptr);
    // Without this stop a missing prefab would loop forever, as the list would not grow.
    if (instance == nullptr) break;
    instance->SetActive(false);
    pools_[templateName].despawned.emplace_back(instance);
    built.push_back(instance);
  }
  return built;
}

bool ObjectPool::Withdraw(GameObject* instance) {
  if (!IsAlive(instance)) return false;
  const auto same = [instance](const Ref<GameObject>& r) { return r.Get() == instance; };
  for (auto& [name, pool] : pools_) {
    // A drop in the combined size shows that this pool held the instance, whichever list it was
    // in.
    const std::size_t before = pool.spawned.size() + pool.despawned.size();
    std::erase_if(pool.spawned, same);
    std::erase_if(pool.despawned, same);
    if (pool.spawned.size() + pool.despawned.size() != before) {
      instance->SetActive(false);
      return true;
    }
  }
  return false;
}

// The caller must pass an instance that no list holds, since the lists are not searched here. The
// created count stays as it is, because nothing was built.
void ObjectPool::Deposit(const std::string& templateName, GameObject* instance) {
  if (!IsAlive(instance)) return;
  instance->SetActive(false);
  pools_[templateName].despawned.emplace_back(instance);
}

bool ObjectPool::IsSpawned(const GameObject* instance) const {
  if (!IsAlive(instance)) return false;
  for (const auto& [name, pool] : pools_) {
    for (const auto& r : pool.spawned) {
      if (r.Get() == instance) return true;
    }
  }
  return false;
}

namespace {
// Counts without removing, since its callers are const; handles of destroyed objects can stay
// listed until the next sweep.
int CountAlive(const std::vector<Ref<GameObject>>& list) {
  return static_cast<int>(
      std::count_if(list.begin(), list.end(), [](const Ref<GameObject>& r) { return r.Get() != nullptr; }));
}
}  // namespace

int ObjectPool::SpawnedCount(const std::string& templateName) const {
  // Uses find because indexing would add an entry for an unknown name.
  auto it = pools_.find(templateName);
  return it == pools_.end() ? 0 : CountAlive(it->second.spawned);
}

int ObjectPool::DespawnedCount(const std::string& templateName) const {
  auto it = pools_.find(templateName);
  return it == pools_.end() ? 0 : CountAlive(it->second.despawned);
}

int ObjectPool::CreatedCount(const std::string& templateName) const {
  auto it = pools_.find(templateName);
  return it == pools_.end() ? 0 : it->second.created;
}

}  // namespace engine
