#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/arcade/crowd/TrafficLineConfig.h"

namespace orvane {

class CarController;
class UserController;

// The traffic of one course: cars from the object pool on every lane, at random waits and speeds.
// The first pass (the first frame) puts one car on every lane 10 to 40 units in from its start
// side with a short wait after it; later cars start at the lane's end (x = ±40). Destroying the
// controller returns every car it spawned. A lane added later has its own first pass; a lane whose
// ends are gone is dropped, its cars driving on to their end.
class TrafficController : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::Transform> _carContainer;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  std::vector<std::string> _carPrefabs;
  std::vector<TrafficLineConfig> _trafficLineConfigs;
  static constexpr float kLaneEnd = 40.0f;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void StartCarSpawn() { _shouldSpawnCars = true; }
  void StopCarSpawn() { _shouldSpawnCars = false; }
  bool IsSpawningCars() const { return _shouldSpawnCars; }
  void MoveCars();
  const std::string& GetRandomCar() const;
  void DestroyCars();
  // Replaces the lanes (the level driver's course); the next pass is a first pass again.
  void SetLines(std::vector<TrafficLineConfig> lines);
  // Adds lanes after the others (a course laid out as it is run); each starts with a first pass.
  void AddLines(std::vector<TrafficLineConfig> lines);

  // Drops the cars back in the pool from InstantiatedCars (a course without end calls it as it goes).
  void ForgetReturnedCars();
  // Every car spawned since the last DestroyCars or ForgetReturnedCars.
  const std::vector<engine::Ref<CarController>>& InstantiatedCars() const { return _instantiatedCarControllers; }
  const std::vector<double>& LineNextSpawnTimes() const { return _lineNextSpawnArr; }

 private:
  SceneReferences _sceneReferences;
  // Per lane: whether its next car is its first.
  std::vector<bool> _lineFirstSpawn;
  bool _shouldSpawnCars = true;
  std::vector<double> _lineNextSpawnArr;
  std::vector<engine::Ref<CarController>> _instantiatedCarControllers;
  UserController* _userController = nullptr;
};

}  // namespace orvane
