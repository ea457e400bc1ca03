#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/particles/Material.h"
#include "engine/particles/ParticleSystem.h"

namespace orvane {

// The root of a UFO template: the parts the UFO Rush flight drives. Every field is set by the
// template's builder; a missing part is skipped by the flight.
class UfoItem : public engine::Component {
 public:
  // The animator's bool parameters by name ("shouldStagger" while the UFO lifts items).
  std::map<std::string, bool> UfoAnimator;
  // Where the lifted items fly to.
  engine::Ref<engine::Transform> CollectTransform;
  // The lifted items travel under it when the UFO leaves.
  engine::Ref<engine::Transform> CollectItemsParentTransform;
  engine::Ref<engine::ParticleSystem> LightParticleSystem;
  // The light beam, stopped with its children when the UFO starts to leave.
  engine::Ref<engine::ParticleSystem> BeamUpParticleSystem;
  // The beam's material, whose "_TintColor" alpha fades in and out.
  std::shared_ptr<engine::Material> BeamUpParticleSystemRenderer;
};

}  // namespace orvane
