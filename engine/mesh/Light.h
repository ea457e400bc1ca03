#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine {

enum class LightShadows { None, Hard, Soft };

// The scene's sun: a directional light that shines along its transform's forward (+Z). The
// renderer lights every mesh with the first active one it finds (a fixed light from above when
// there is none) and, where the active render pipeline asset allows shadows, casts the opaque
// meshes' shadows with it. `shadowStrength` (0 to 1, clamped when drawn) is how much of the light
// a shadow takes away; 0 casts none.
class Light : public Component {
 public:
  Color color{1.0f, 0.97f, 0.92f, 1.0f};
  float intensity = 1.0f;
  LightShadows shadows = LightShadows::Soft;
  float shadowStrength = 1.0f;

  // The unit vector from a lit point towards the light.
  Vec3 DirectionToLight() const;
};

}  // namespace engine
