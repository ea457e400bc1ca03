#pragma once
#include "engine/core/Component.h"
#include "game/gameplay/levels/GameStates.h"

namespace orvane {

class PairMatchController;

// What the rooms that act inside a level (the power-up buttons, the pre-level boosts, the UFO of
// UFO Rush) may read and ask of the course of that level, without knowing the course itself:
// GamePlaySceneController is the one course, and the gameplay scene builder hands it to them as
// this. A component of "GameplayScene".
class LevelCourse : public engine::Component {
 public:
  // The level state read by the HUD, the power-up buttons and the board's neighbours.
  GameStates CurrentState = GameStates::BeforeGame;
  // Seconds left.
  int CountdownSeconds = 0;

  // Setting it sets the time scale to 0 (paused) or 1.
  virtual void SetIsGamePaused(bool isGamePaused) = 0;
  // The countdown moved by seconds, never below 1; with the text refreshed when asked.
  virtual void IncreaseCountdownSeconds(int increaseCountdownSeconds, bool updateCountdownText) = 0;
  // The board of the level; null when the scene has none.
  virtual PairMatchController* GetPairMatchController() const = 0;
  // Shows `seconds` on the countdown bar of the level's HUD; nothing without one.
  virtual void ShowCountdownSeconds(int seconds) = 0;
};

}  // namespace orvane
