#pragma once

namespace engine {
class Scene;
}

namespace orvane {

// The crowd runner's front door: the skin models, the member, ring, car, diamond, bonus and
// finish-line templates. The arcade's content registration calls it once.
void RegisterCrowdRunnerContent();

// Builds "CrowdRunnerScene": the course floor (baked into the navigation mesh), the camera and
// light, the crowd, the traffic and the run's driver.
void BuildCrowdRunnerScene(const engine::Scene& scene);

// The templates of the traffic's cars.
inline constexpr const char* kCrowdCarPrefabs[] = {"Arcade/Crowd/CarRed", "Arcade/Crowd/CarBlue",
                                                   "Arcade/Crowd/CarYellow"};

}  // namespace orvane
