#pragma once
#include "engine/core/Component.h"

namespace orvane {

// A registry member kept for an offer wall this edition does not have; it has no operations.
class OfferWallController : public engine::Component {};

}  // namespace orvane
