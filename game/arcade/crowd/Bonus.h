#pragma once
#include "engine/core/Component.h"

namespace orvane {

// A bonus token on the course: collected once, then its object is destroyed (bonuses are not pooled).
class Bonus : public engine::Component {
 public:
  void Update() override;
  void Collect();
  void Destroy();
  bool IsCollected() const { return _isCollected; }

 private:
  bool _isCollected = false;
};

}  // namespace orvane
