#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/particles/Material.h"

namespace engine {

// The renderer of a character rig: the parts of the rig (MeshRenderers below it) each draw in
// the "_Color" of one material slot. Setting the materials recolours every part at once; a part
// whose slot has no material, or a material without "_Color", keeps its colour. Parts destroyed
// with their objects are skipped.
class SkinnedMeshRenderer : public Component {
 public:
  // Adds a part drawn with material slot `slot` (0 is the first).
  void AddPart(MeshRenderer* part, int slot);
  int PartCount() const { return static_cast<int>(parts_.size()); }

  const std::vector<std::shared_ptr<Material>>& GetMaterials() const { return materials_; }
  void SetMaterials(std::vector<std::shared_ptr<Material>> materials);
  // Recolours the parts from the materials as they are now.
  void Refresh();

 private:
  struct Part {
    Ref<MeshRenderer> renderer;
    int slot = 0;
  };
  std::vector<Part> parts_;
  std::vector<std::shared_ptr<Material>> materials_;
};

}  // namespace engine
