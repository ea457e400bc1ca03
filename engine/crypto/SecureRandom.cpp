#include "engine/crypto/SecureRandom.h"

#include <openssl/rand.h>

#include <climits>
#include <cstring>
#include <random>

namespace engine {
namespace {

// The operating system's generator as the library gives it; should it ever refuse, the standard
// library's device generator stands in (it reads the same kernel source).
void Fill(unsigned char* out, std::size_t count) {
  if (count == 0) return;
  if (count <= static_cast<std::size_t>(INT_MAX) && RAND_bytes(out, static_cast<int>(count)) == 1) return;
  std::random_device device;
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<unsigned char>(device());
}

}  // namespace

std::string SecureRandomBytes(std::size_t count) {
  std::string bytes(count, '\0');
  Fill(reinterpret_cast<unsigned char*>(bytes.data()), count);
  return bytes;
}

std::uint64_t SecureRandomBelow(std::uint64_t bound) {
  if (bound == 0) return 0;
  // Rejection sampling keeps every value equally likely: draws from the incomplete last block of
  // `bound` values are thrown away.
  const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % bound + 1) % bound;
  for (;;) {
    std::uint64_t value = 0;
    unsigned char raw[sizeof value];
    Fill(raw, sizeof raw);
    std::memcpy(&value, raw, sizeof value);
    if (value <= limit) return value % bound;
  }
}

}  // namespace engine
