/*
 * Periodically copies the mesh held by a filter and writes its leading vertices to the log, using
 * a timestamp kept between frames.
 */
#include "game/core/VertsDebug.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/text/Format.h"

namespace orvane {

void VertsDebug::Update() {
  const double now = engine::Time::TimeSinceStart();
  if (now - _last <= kIntervalSeconds) return;
  // Stamped before the mesh check, so a missing mesh also waits out a full interval before the
  // next try.
  _last = static_cast<float>(now);
  engine::MeshFilter* filter = _sceneReferences._skinnedMeshRenderer.Get();
  if (filter == nullptr || !filter->GetMesh()) return;
  _mesh = std::make_shared<const engine::Mesh>(*filter->GetMesh());
  const std::size_t count = std::min(kMaxVertices, _mesh->vertices.size());
  for (std::size_t i = 0; i < count; ++i) {
    const engine::Vec3& v = _mesh->vertices[i];
    // The index is passed last but printed first, through {3}.
    engine::Debug::LogWarning(engine::Format("{3}-) X -> {0} - Y -> {1} - Z -> {2}", v.x, v.y, v.z, i));
  }
  engine::Debug::LogWarning("-----------------------------------------");
}

}  // namespace orvane
