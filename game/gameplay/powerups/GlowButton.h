#pragma once
#include "engine/core/Component.h"

namespace orvane {

// Marks a button that the glow effect picks out; it has no behaviour of its own.
class GlowButton : public engine::Component {};

}  // namespace orvane
