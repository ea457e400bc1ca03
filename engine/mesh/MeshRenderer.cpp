/*
 * Looks up the filter on each call, so one added or changed later is picked up.
 */
#include "engine/mesh/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/mesh/MeshFilter.h"

namespace engine {

std::shared_ptr<const Mesh> MeshRenderer::GetMesh() const {
  const MeshFilter* filter = GetComponent<MeshFilter>();
  return filter != nullptr ? filter->GetMesh() : nullptr;
}

}  // namespace engine
