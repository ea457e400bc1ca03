#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/mesh/Mesh.h"

namespace engine {

// Draws the mesh of the MeshFilter on its object in one flat colour. The renderer draws it with the
// cameras that show its object's layer; a disabled renderer, or one on an inactive object, is not
// drawn.
class MeshRenderer : public Component {
 public:
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }

  // The mesh of the MeshFilter on the same object; null when there is none.
  std::shared_ptr<const Mesh> GetMesh() const;

 private:
  Color color_{};
};

}  // namespace engine
