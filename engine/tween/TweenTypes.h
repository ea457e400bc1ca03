#pragma once

namespace engine {

// How a looping tween starts its next pass: from the start again, or back the way it came.
enum class LoopType { Restart, Yoyo };

// Which clock drives a tween: scaled time stands still at time scale 0, unscaled time does not.
enum class UpdateType { Scaled, Unscaled };

// One component of a vector.
enum class Axis { X, Y, Z };

}  // namespace engine
