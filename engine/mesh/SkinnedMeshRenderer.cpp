/*
 * Pushes material colours into the parts: adding a part or replacing the materials ends in
 * Refresh, which copies colours rather than linking them.
 */
#include "engine/mesh/SkinnedMeshRenderer.h"

namespace engine {

void SkinnedMeshRenderer::AddPart(MeshRenderer* part, int slot) {
  if (part == nullptr || slot < 0) return;
  parts_.push_back({part, slot});
  Refresh();
}

void SkinnedMeshRenderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  Refresh();
}

void SkinnedMeshRenderer::Refresh() {
  for (Part& part : parts_) {
    MeshRenderer* renderer = part.renderer.Get();
    // Slots may exceed the materials given so far; such parts are coloured by a later
    // SetMaterials.
    if (renderer == nullptr || part.slot >= static_cast<int>(materials_.size())) continue;
    const std::shared_ptr<Material>& material = materials_[static_cast<std::size_t>(part.slot)];
    if (material != nullptr && material->HasColor("_Color")) renderer->SetColor(material->GetColor("_Color"));
  }
}

}  // namespace engine
