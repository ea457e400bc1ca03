/*
 * Adds live renderers to the target list, once each.
 */
#include "engine/mesh/Outlinable.h"

#include <algorithm>

#include "engine/mesh/MeshRenderer.h"

namespace engine {

void Outlinable::AddTarget(MeshRenderer* renderer) {
  if (!IsAlive(renderer)) return;
  // Entries of destroyed renderers read as null, so they cannot match a live one.
  const bool listed = std::any_of(targets_.begin(), targets_.end(),
                                  [renderer](const Ref<MeshRenderer>& t) { return t.Get() == renderer; });
  if (!listed) targets_.emplace_back(renderer);
}

}  // namespace engine
