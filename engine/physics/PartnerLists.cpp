/*
 * Keeps partner lists two-way: each entry holds the index of its counterpart in the other body's
 * list, so a change to one list must be matched in the other. Link appends to both, Unlink
 * searches one and jumps to the other, and DropPartner mends the index of the entry it moves.
 */
#include "engine/physics/PartnerLists.h"

#include <utility>

#include "engine/physics/BodyLookup.h"

namespace engine::detail {

std::vector<PhysicsPartner>* PartnersOf(const btBroadphaseProxy* proxy) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (object == nullptr || object->getUserIndex() != kBodyTag) return nullptr;
  return &BodyOf(object)->partners;
}

void Link(btBroadphaseProxy* a, btBroadphaseProxy* b) {
  auto* listA = PartnersOf(a);
  auto* listB = PartnersOf(b);
  // Both sizes are read before either push, as each entry stores where the other will land: with 2
  // entries in listA and 5 in listB, listA's new entry gets twin 5 and listB's gets 2.
  const std::size_t atA = listA != nullptr ? listA->size() : 0;
  const std::size_t atB = listB != nullptr ? listB->size() : 0;
  if (listA != nullptr) listA->push_back({b, atB});
  if (listB != nullptr) listB->push_back({a, atA});
}

std::size_t FindPartner(const std::vector<PhysicsPartner>& list, const btBroadphaseProxy* other) {
  std::size_t i = 0;
  while (i < list.size() && list[i].proxy != other) ++i;
  return i;
}

void DropPartner(std::vector<PhysicsPartner>& list, std::size_t i) {
  const std::size_t last = list.size() - 1;
  // Needs i < size. Dropping index 1 of 4 moves entry 3 there and sets its twin's index to 1, so
  // list order is not kept.
  if (i != last) {
    list[i] = list[last];
    if (auto* other = PartnersOf(list[i].proxy); other != nullptr && list[i].twin < other->size()) {
      (*other)[list[i].twin].twin = i;
    }
  }
  list.pop_back();
}

void Unlink(btBroadphaseProxy* a, btBroadphaseProxy* b) {
  auto* listA = PartnersOf(a);
  auto* listB = PartnersOf(b);
  if (listA == nullptr && listB == nullptr) return;
  // Searched in the shorter list; the twin index gives the other entry.
  if (listA == nullptr || (listB != nullptr && listB->size() < listA->size())) {
    std::swap(a, b);
    std::swap(listA, listB);
  }
  const std::size_t i = FindPartner(*listA, b);
  if (i == listA->size()) return;
  if (listB != nullptr) {
    std::size_t j = (*listA)[i].twin;
    // The twin index is used only if the entry there names `a`; otherwise the list is scanned.
    if (j >= listB->size() || (*listB)[j].proxy != a) j = FindPartner(*listB, a);
    if (j < listB->size()) DropPartner(*listB, j);
  }
  DropPartner(*listA, i);
}

}  // namespace engine::detail
