#pragma once
#include <utility>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/arcade/PlayerController.h"

namespace orvane {

// Plays the side-scroller: places the player (then lets gravity act on it), scrolls the ground and
// sends crates in from the right; a tap while the player stands on something makes it jump. A
// crate's side kills the player (its layer becomes the dead one, which crates no longer touch);
// surviving 60 s finishes the run. The back key leads to the menu.
class SideScrollerLevelController : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::Camera> Camera;
    engine::Ref<PlayerController> Player;
    engine::Ref<engine::Transform> Ground;
    engine::Ref<engine::Transform> CrateContainer;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  static constexpr float kScrollSpeed = 4.0f;
  static constexpr float kJumpSpeed = 9.0f;
  static constexpr float kRunSeconds = 60.0f;
  static constexpr int kGroundLayer = 12;
  static constexpr int kCrateLayer = 11;

  enum class State { Running, Died, Finished };
  engine::Event<bool> OnRunEnded;  // true when finished

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // Starts a new run.
  void StartRun();
  // A crate's side touched the player.
  void PlayerHitCrate();
  bool IsGrounded() const;

  State GetState() const { return _state; }
  double RunSeconds() const { return _elapsed; }
  const std::vector<engine::Ref<engine::GameObject>>& Crates() const { return _crates; }
  PlayerController* Player() const { return _sceneReferences.Player.Get(); }

 private:
  void SpawnCrate();
  void EndRun(bool finished);

  SceneReferences _sceneReferences;
  State _state = State::Running;
  double _elapsed = 0.0;
  double _nextCrate = 2.0;
  std::vector<engine::Ref<engine::GameObject>> _crates;
};

}  // namespace orvane
