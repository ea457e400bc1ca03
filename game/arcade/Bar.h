#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace orvane {

// A bar of the earlier 3D level format: sized when placed, returned to the object pool once when
// destroyed.
class Bar : public engine::Component {
 public:
  // The colour is not used.
  void InitializeBar(const engine::Vec3& spawnScale, const engine::Color& backgroundColor);
  void DestroyBar();
  bool IsDestroyed() const { return _isDestroyed; }

 private:
  bool _isDestroyed = false;
};

}  // namespace orvane
