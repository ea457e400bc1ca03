#pragma once
// The registry as tests, benchmarks and fuzz targets use it.
#include "game/core/ControllerManager.h"

namespace testing_support {


// A registry that claims the instance when it wakes, without the start-up work of the game; the
// caller adds and assigns the controllers it needs.
class TestControllerManager : public orvane::ControllerManager {
 public:
  void Awake() override { TryClaimInstance(this); }
};

}  // namespace testing_support
