#pragma once
#include <memory>

#include "engine/mesh/Mesh.h"
#include "engine/physics/Collider.h"

namespace engine {

// A collider shaped as the convex hull of a mesh: its own mesh when one is set, else the mesh of
// the MeshFilter on its object when the shape is built. Without any mesh (or with fewer than four
// distinct points) it collides with nothing.
class MeshCollider : public Collider {
 public:
  const std::shared_ptr<const Mesh>& GetMesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<const Mesh> mesh);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;

 private:
  std::shared_ptr<const Mesh> mesh_;
};

}  // namespace engine
