#pragma once
#include "game/arcade/BlockController.h"

namespace orvane {

// A block without damage: a contact with the ball changes nothing.
class FixedBlockController : public BlockController {};

}  // namespace orvane
