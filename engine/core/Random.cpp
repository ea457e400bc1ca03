/*
 * Produces repeatable pseudo-random numbers, points and GUIDs from a 128-bit state that every draw
 * advances. The distributions all draw through NextUInt, so the order and number of calls decide
 * what later calls return. Random and Guid each keep a separate generator, so reseeding one leaves
 * the other's sequence alone.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <random>

#include "engine/text/Hex.h"

namespace engine {
namespace {
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// Advances x as well as returning a word, so repeated calls spread one seed over several state
// words.
std::uint32_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
}
}  // namespace

void Rng::Seed(std::uint32_t seed) {
  std::uint64_t x = seed;
  for (auto& s : state_.s) s = SplitMix(x);
  // An all-zero state would stay zero for ever, as the step only shifts, rotates and XORs.
  if ((state_.s[0] | state_.s[1] | state_.s[2] | state_.s[3]) == 0) state_.s[0] = 1;
}

std::uint32_t Rng::NextUInt() {
  auto& s = state_.s;
  // The result comes from the state before the step; t must likewise be taken before s[1] changes.
  const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
  const std::uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

int Rng::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Subtracts in 64 bits because the span can exceed an int, as from INT_MIN to INT_MAX.
  std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Lemire's nearly divisionless method with rejection: exactly uniform.
  std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * span;
  std::uint32_t low = static_cast<std::uint32_t>(m);
  if (low < span) {
    // This is 2^32 mod span, the count of surplus draws to reject. For span 6 it is 4, so low
    // values 0 to 3 are drawn again; the division is skipped when low >= span.
    std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = static_cast<std::uint64_t>(NextUInt()) * span;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(m >> 32));
}

// Keeps 24 bits, which a float holds exactly; the largest, 16777215, gives exactly 1.
float Rng::Value() { return static_cast<float>(NextUInt() >> 8) / 16777215.0f; }

double Rng::NextDouble() { return static_cast<double>(NextUInt()) / 4294967296.0; }

float Rng::Range(float min, float max) {
  float v = Value();
  return min + (max - min) * v;
}

// Draws from the enclosing cube until a point lands in the sphere, about 52% of the time, so the
// number of draws used varies.
glm::vec3 Rng::InsideUnitSphere() {
  for (;;) {
    glm::vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec2 Rng::InsideUnitCircle() {
  for (;;) {
    glm::vec2 p(Range(-1.f, 1.f), Range(-1.f, 1.f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec3 Rng::OnUnitSphere() {
  for (;;) {
    glm::vec3 p = InsideUnitSphere();
    float len = glm::length(p);
    // Too short a vector is drawn again, which keeps the division away from zero.
    if (len > 1e-4f) return p / len;
  }
}

Rng& Random::Global() {
  static Rng rng(0);
  return rng;
}

void Random::InitState(int seed) { Global().Seed(static_cast<std::uint32_t>(seed)); }

namespace {
// Seeded with the whole of the generator's state from the OS's entropy, so GUIDs of different
// devices are as unlikely to meet as their 122 random bits allow.
Rng& GuidRng() {
  static Rng rng = [] {
    std::random_device device;
    Rng seeded;
    Rng::State state{};
    do {
      for (auto& word : state.s) word = device();
    } while ((state.s[0] | state.s[1] | state.s[2] | state.s[3]) == 0);
    seeded.SetState(state);
    return seeded;
  }();
  return rng;
}
}  // namespace

void Guid::Seed(std::uint32_t seed) { GuidRng().Seed(seed); }

std::string Guid::NewGuid() {
  unsigned char bytes[16];
  for (int i = 0; i < 16; i += 4) {
    std::uint32_t v = GuidRng().NextUInt();
    for (int k = 0; k < 4; ++k) bytes[i + k] = static_cast<unsigned char>(v >> (8 * k));
  }
  // Sets the version (4) and, in the next line, the variant bits, leaving 122 random bits.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
  std::string out = ToHex(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes));
  // The positions are those in the finished string, so the dashes must go in from left to right.
  for (std::size_t dash : {8u, 13u, 18u, 23u}) out.insert(dash, 1, '-');
  return out;
}

}  // namespace engine
