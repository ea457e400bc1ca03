#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/mesh/Mesh.h"

namespace engine {

// Holds the mesh of its object, for the object's MeshRenderer and for a MeshCollider without a
// mesh of its own. Meshes are shared and never change once built.
class MeshFilter : public Component {
 public:
  const std::shared_ptr<const Mesh>& GetMesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<const Mesh> mesh);

 private:
  std::shared_ptr<const Mesh> mesh_;
};

}  // namespace engine
