#include "engine/physics/PairCache.h"

#include <algorithm>
#include <cstddef>

#include "engine/physics/PartnerLists.h"
#include "engine/physics/PhysicsBody.h"

namespace engine::detail {

void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  if (!CollectPairs(proxy)) {
    btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
    return;
  }
  btBroadphasePair* array = getOverlappingPairArrayPtr();
  for (int index : indices_) cleanOverlappingPair(array[index], dispatcher);
  // A body leaving the world is cleaned, then its proxy destroyed at once, which removes the same
  // pairs: the places found here serve that removal too.
  collectedFor_ = proxy;
  collectedPairs_ = getNumOverlappingPairs();
}

void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  if (!ReuseCollected(proxy) && !CollectPairs(proxy)) {
    btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
    return;
  }
  // Lowest index first; when the last pair of the array is one of them, removing the lowest
  // moves it into that place, where it is the next to go.
  std::size_t front = 0;
  std::size_t back = indices_.size();
  while (front < back) {
    const int index = indices_[front];
    const int last = getNumOverlappingPairs() - 1;
    btBroadphasePair& pair = getOverlappingPairArrayPtr()[index];
    removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher);
    if (back - front > 1 && indices_[back - 1] == last) {
      indices_[front] = index;
      --back;
    } else {
      ++front;
    }
  }
  if (auto* list = PartnersOf(proxy)) {
    // Any stale entries left (none when the cache and the lists agree).
    while (!list->empty()) {
      const PhysicsPartner stale = list->back();
      list->pop_back();
      if (auto* other = PartnersOf(stale.proxy)) {
        std::size_t j = stale.twin;
        if (j >= other->size() || (*other)[j].proxy != proxy) j = FindPartner(*other, proxy);
        if (j < other->size()) DropPartner(*other, j);
      }
    }
  }
}

bool PairCache::ReuseCollected(const btBroadphaseProxy* proxy) {
  const bool same =
      proxy == collectedFor_ && getNumOverlappingPairs() == collectedPairs_ && PartnersOf(proxy) != nullptr;
  collectedFor_ = nullptr;
  if (!same) return false;
  // Still the pairs of `proxy`, each in its place.
  const btBroadphasePair* array = getOverlappingPairArrayPtr();
  for (int index : indices_) {
    if (index < 0 || index >= collectedPairs_) return false;
    const btBroadphasePair& pair = array[index];
    if (pair.m_pProxy0 != proxy && pair.m_pProxy1 != proxy) return false;
  }
  return indices_.size() == PartnersOf(proxy)->size();
}

bool PairCache::CollectPairs(btBroadphaseProxy* proxy) {
  collectedFor_ = nullptr;
  std::vector<PhysicsPartner>* list = PartnersOf(proxy);
  if (list == nullptr) return false;
  indices_.clear();
  const btBroadphasePair* array = getOverlappingPairArrayPtr();
  for (const PhysicsPartner& other : *list) {
    if (const btBroadphasePair* pair = findPair(proxy, other.proxy)) indices_.push_back(static_cast<int>(pair - array));
  }
  std::sort(indices_.begin(), indices_.end());
  indices_.erase(std::unique(indices_.begin(), indices_.end()), indices_.end());
  return true;
}

btBroadphasePair* PairCache::Tracker::addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) {
  Link(a, b);
  return nullptr;
}

void* PairCache::Tracker::removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher*) {
  Unlink(a, b);
  return nullptr;
}

}  // namespace engine::detail
