#pragma once
// Internal to the physics module: each body's list of the bodies its box overlaps in the
// broadphase (PhysicsBody::partners), kept by the world's pair cache as Bullet makes and drops
// pairs.
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <vector>

#include "engine/physics/PhysicsBody.h"

namespace engine::detail {

// The partners of a proxy's body, or null for a proxy that is not one of our bodies.
std::vector<PhysicsPartner>* PartnersOf(const btBroadphaseProxy* proxy);

// Enters a new pair in the lists of both bodies (a proxy that is not one of our bodies has none).
void Link(btBroadphaseProxy* a, btBroadphaseProxy* b);

// The place of `other` in `list`, or the list's size when it is not there.
std::size_t FindPartner(const std::vector<PhysicsPartner>& list, const btBroadphaseProxy* other);

// Takes entry `i` out of `list`, the last entry moving into its place (and its twin told where it
// went).
void DropPartner(std::vector<PhysicsPartner>& list, std::size_t i);

// Takes a dropped pair out of the lists of both bodies; a pair not listed is left alone.
void Unlink(btBroadphaseProxy* a, btBroadphaseProxy* b);

}  // namespace engine::detail
