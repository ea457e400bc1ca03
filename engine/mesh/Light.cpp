/*
 * Forward is where the light travels, so its reverse points back to the source.
 */
#include "engine/mesh/Light.h"

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"

namespace engine {

Vec3 Light::DirectionToLight() const { return -glm::normalize(GetTransform()->Forward()); }

}  // namespace engine
