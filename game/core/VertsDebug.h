#pragma once
#include <memory>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshFilter.h"

namespace orvane {

// A debugging aid: every 10 s of game time it takes a copy of the current pose of a mesh and
// writes its first 200 vertices (all of them when there are fewer) as warnings in the engine log,
// "{index}-) X -> {x} - Y -> {y} - Z -> {z}", followed by a line of dashes. Our meshes carry no
// skin, so the pose is the mesh the filter holds. Without a mesh it writes nothing.
class VertsDebug : public engine::Component {
 public:
  static constexpr double kIntervalSeconds = 10.0;
  static constexpr std::size_t kMaxVertices = 200;

  // Set by the scene: the mesh to dump.
  struct SceneReferences {
    engine::Ref<engine::MeshFilter> _skinnedMeshRenderer;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Update() override;

 private:
  SceneReferences _sceneReferences;
  float _last = 0.0f;
  std::shared_ptr<const engine::Mesh> _mesh;
};

}  // namespace orvane
