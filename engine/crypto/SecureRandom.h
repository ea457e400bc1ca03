#pragma once
#include <cstdint>
#include <string>

namespace engine {

// Random numbers from the operating system's cryptographic generator, apart from the engine's
// seeded Random: values that an outside party must not predict (request salts, fresh identifiers)
// come from here, so they neither follow nor disturb the game's own random sequence.

// `count` random bytes.
std::string SecureRandomBytes(std::size_t count);
// A uniformly distributed whole number from 0 to bound - 1 (0 when bound is 0).
std::uint64_t SecureRandomBelow(std::uint64_t bound);

}  // namespace engine
