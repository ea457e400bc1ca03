#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

namespace engine {

// A small, fast pseudo-random generator (xoshiro128**) with our own uniform distributions, so a
// seed gives the same sequence on every build and library version.
class Rng {
 public:
  explicit Rng(std::uint32_t seed = 0) { Seed(seed); }
  void Seed(std::uint32_t seed);
  std::uint32_t NextUInt();
  // Uniform in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Uniform in [min, max] (either order).
  float Range(float min, float max);
  // Uniform in [0, 1].
  float Value();
  // Uniform in [0, 1).
  double NextDouble();
  glm::vec3 InsideUnitSphere();
  glm::vec2 InsideUnitCircle();
  glm::vec3 OnUnitSphere();

  struct State {
    std::uint32_t s[4];
  };
  State GetState() const { return state_; }
  void SetState(const State& state) { state_ = state; }

 private:
  State state_{};
};

// The engine's global generator, seeded once at start-up and injectable by tests.
class Random {
 public:
  static void InitState(int seed);
  static int Range(int minInclusive, int maxExclusive) { return Global().Range(minInclusive, maxExclusive); }
  static float Range(float min, float max) { return Global().Range(min, max); }
  static float Value() { return Global().Value(); }
  static glm::vec3 InsideUnitSphere() { return Global().InsideUnitSphere(); }
  static glm::vec2 InsideUnitCircle() { return Global().InsideUnitCircle(); }
  static Rng& Global();
};

// Random GUIDs in their 36-character lower-case form ("xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx").
class Guid {
 public:
  static std::string NewGuid();
  // Makes the GUID sequence reproducible (tests); by default it is seeded from the OS.
  static void Seed(std::uint32_t seed);
};

}  // namespace engine
