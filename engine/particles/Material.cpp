/*
 * Stores float, colour and texture-name properties in three separate maps, so one name may exist
 * in each. Getters look up without inserting, so reading a missing property doesn't make HasFloat
 * or HasColor true.
 */
#include "engine/particles/Material.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

float Material::GetFloat(const std::string& property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(const std::string& property, float value) {
  if (!std::isfinite(value)) {
    Debug::LogError("Material " + name_ + ": refused a non-finite value for " + property);
    return;
  }
  floats_[property] = value;
}

Color Material::GetColor(const std::string& property) const {
  auto it = colors_.find(property);
  // A colour never set reads as fully transparent black.
  return it == colors_.end() ? Color(0, 0, 0, 0) : it->second;
}

void Material::SetColor(const std::string& property, const Color& value) { colors_[property] = value; }

const std::string& Material::GetTexture(const std::string& property) const {
  // The getter returns a reference, so the fallback has to outlive the call.
  static const std::string kNone;
  auto it = textures_.find(property);
  return it == textures_.end() ? kNone : it->second;
}

void Material::SetTexture(const std::string& property, std::string textureName) {
  textures_[property] = std::move(textureName);
}

}  // namespace engine
