#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/MathUtil.h"

namespace engine {

// The drawing settings of an effect, shared by every object that uses it: named float, colour and
// texture properties ("_MKGlowTexStrength", "_Color", a text's "_FaceTex") that a renderer reads.
// A texture property holds the name of a TextureLibrary texture; an empty name is no texture. Held by std::shared_ptr,
// so a change through one user shows on all of them. Main thread only.
class Material {
 public:
  explicit Material(std::string name = "Material") : name_(std::move(name)) {}

  const std::string& GetName() const { return name_; }

  bool HasFloat(const std::string& property) const { return floats_.count(property) != 0; }
  // The value of a float property; 0 for one never set.
  float GetFloat(const std::string& property) const;
  // Non-finite values are refused (logged; the old value stays).
  void SetFloat(const std::string& property, float value);

  bool HasColor(const std::string& property) const { return colors_.count(property) != 0; }
  Color GetColor(const std::string& property) const;
  void SetColor(const std::string& property, const Color& value);

  // The texture name of a property; empty for one never set or cleared.
  const std::string& GetTexture(const std::string& property) const;
  void SetTexture(const std::string& property, std::string textureName);

 private:
  std::string name_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, std::string, std::less<>> textures_;
};

}  // namespace engine
