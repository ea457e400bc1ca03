#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine {

// Reuses instances of prefab templates (engine::Resources names) for short-lived objects such as
// effects. Spawn hands out a returned instance of the template when there is one and builds a new
// one only when that template's pool is empty; Despawn deactivates an instance and keeps it for
// the next Spawn. Instances belong to the scene they were built in: once they are destroyed (a
// scene change) the pool forgets them.
//
// One pool per engine (Engine::Service); main thread only.
class ObjectPool {
 public:
  // The pool of the current engine.
  static ObjectPool& Current();

  // An active instance of `templateName` at the pose, under `parent` (kept as is when null and the
  // instance is reused). Null, with an error logged, when no prefab has that name.
  GameObject* Spawn(const std::string& templateName, const Vec3& position, const Quat& rotation,
                    Transform* parent = nullptr);
  // Returns a spawned instance: it is deactivated and kept for reuse. True when it was out of the
  // pool. An object the pool did not hand out is deactivated all the same, with a warning; one
  // already returned, or absent, is left alone.
  bool Despawn(GameObject* instance);
  // Returns every spawned instance of every template.
  void DespawnAll();
  // Builds returned instances of `templateName` at `position` until its pool holds at least
  // `count` of them; gives the ones it built.
  std::vector<GameObject*> WarmUp(const std::string& templateName, int count, const Vec3& position);
  // Takes an instance out of the pool, returned or out, and deactivates it; the pool forgets it.
  // For instances their owner keeps past a scene change (DontDestroyOnLoad) and hands back with
  // Deposit. False when the pool did not hold it.
  bool Withdraw(GameObject* instance);
  // Takes a live instance of `templateName`, one withdrawn before, as a returned one.
  void Deposit(const std::string& templateName, GameObject* instance);

  bool IsSpawned(const GameObject* instance) const;
  // Live instances of a template that are out of the pool / waiting in it / ever built.
  int SpawnedCount(const std::string& templateName) const;
  int DespawnedCount(const std::string& templateName) const;
  int CreatedCount(const std::string& templateName) const;

 private:
  struct Pool {
    std::vector<Ref<GameObject>> spawned;
    std::vector<Ref<GameObject>> despawned;
    int created = 0;
  };
  static void Prune(std::vector<Ref<GameObject>>& list);
  GameObject* Create(const std::string& templateName, const Vec3& position, const Quat& rotation, Transform* parent);

  std::map<std::string, Pool, std::less<>> pools_;
};

}  // namespace engine
