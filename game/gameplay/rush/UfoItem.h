#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/particles/Material.h"
#include "engine/particles/ParticleSystem.h"

namespace orvane {

// The root of a UFO template: the parts the UFO Rush flight drives. Every part is set by the
// template's builder; a missing part is skipped by the flight.
class UfoItem : public engine::Component {
 public:
  struct SceneReferences {
    // The animator's bool parameters by name ("shouldStagger" while the UFO lifts items).
    std::map<std::string, bool> _ufoAnimator;
    // Where the lifted items fly to.
    engine::Ref<engine::Transform> _collectTransform;
    // The lifted items travel under it when the UFO leaves.
    engine::Ref<engine::Transform> _collectItemsParentTransform;
    engine::Ref<engine::ParticleSystem> _lightParticleSystem;
    // The light beam, stopped with its children when the UFO starts to leave.
    engine::Ref<engine::ParticleSystem> _beamUpParticleSystem;
    // The beam's material, whose "_TintColor" alpha fades in and out.
    std::shared_ptr<engine::Material> _beamUpParticleSystemRenderer;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  // Sets one of the animator's bool parameters.
  void SetAnimatorBool(const std::string& parameter, bool value) { _sceneReferences._ufoAnimator[parameter] = value; }

 private:
  SceneReferences _sceneReferences;
};

}  // namespace orvane
