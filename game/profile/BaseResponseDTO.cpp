/*
 * Stamps a fresh answer record with the engine clock's UTC seconds, clamped to 0..2147483647; with
 * no current engine the stamp stays 0.
 */
#include "game/profile/BaseResponseDTO.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"

namespace orvane {

BaseResponseDTO::BaseResponseDTO() {
  if (engine::Engine* e = engine::Engine::Current()) {
    serverTimestamp = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(e->GetClock().UtcNowSeconds(), 0, std::numeric_limits<std::int32_t>::max()));
  }
}

}  // namespace orvane
