/*
 * Swaps in another shared mesh; null leaves the filter empty.
 */
#include "engine/mesh/MeshFilter.h"

namespace engine {

void MeshFilter::SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

}  // namespace engine
