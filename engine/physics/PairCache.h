#pragma once
// Internal to the physics module: the pair cache of the world's broadphase.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::detail {

// Bullet's pair cache finds the pairs of one proxy by looking at every pair, which makes removing
// bodies one by one quadratic. This one keeps each body's partners (told of every pair made and
// dropped), so removing a body, or finding what touches it, costs that body's own pairs. It takes
// them in the order Bullet's own scan would (up the pair array, the last pair moving into each
// hole), so the pair array, and with it the simulation, stays as Bullet would leave it.
class PairCache final : public btHashedOverlappingPairCache {
 public:
  PairCache() { Tell(*this, &tracker_); }

  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

 private:
  // Told through the base class, which has it public, and from outside the constructor's body:
  // clang takes a call there through the base for one to the base's pure function.
  static void Tell(btOverlappingPairCache& cache, btOverlappingPairCallback* callback) {
    cache.setInternalGhostPairCallback(callback);
  }
  // The indices, in the pair array, of the pairs of `proxy`, lowest first; false for a proxy whose
  // partners are not kept.
  bool CollectPairs(btBroadphaseProxy* proxy);
  // Whether the indices last collected, by cleaning the pairs of `proxy`, still hold them all.
  bool ReuseCollected(const btBroadphaseProxy* proxy);

  struct Tracker final : btOverlappingPairCallback {
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override;
    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher*) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}
  };
  Tracker tracker_;
  std::vector<int> indices_;
  const btBroadphaseProxy* collectedFor_ = nullptr;  // whose pairs `indices_` holds after a clean
  int collectedPairs_ = 0;                           // the number of pairs then
};

}  // namespace engine::detail
