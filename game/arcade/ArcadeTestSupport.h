#pragma once
// The brick scene as the game opens it, for the arcade tests.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/arcade/ArcadeContent.h"
#include "game/arcade/BallController.h"
#include "game/arcade/BrickBreakerLevelController.h"
#include "game/arcade/BrickController.h"
#include "game/gameplay/board/GameplayPoolController.h"
#include "testing/ShippedGame.h"

namespace orvane {

class BrickSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    engine::SceneManager::LoadScene("BrickBreakerScene");
    World().StepUntil(
        [] { return engine::Engine::Instance().FindObjectOfType<BrickBreakerLevelController>() != nullptr; }, 120);
    World().Step(2);
    level_ = engine::Engine::Instance().FindObjectOfType<BrickBreakerLevelController>();
    ASSERT_NE(level_, nullptr);
    ASSERT_GT(level_->BallCount(), 0);
  }

  testing_support::HeadlessWorld& World() { return game_.World(); }
  BallController* Ball() const { return level_->Ball(0); }

  // A template of the type on the field at `position`, started.
  template <class T = BrickController>
  T* Spawn(BlockType type, engine::Vec3 position) {
    engine::GameObject* go = engine::Resources::Instantiate(BlockTemplateName(type), position, engine::kQuatIdentity);
    World().Step(1);
    return go != nullptr ? go->GetComponent<T>() : nullptr;
  }

  // Sends the scene's first ball from `position` with `velocity`, in flight.
  void Throw(engine::Vec2 position, engine::Vec2 velocity) {
    BallController* ball = Ball();
    ball->GetTransform()->SetPosition({position.x, position.y, 0});
    ball->StartMovement(velocity);
    ball->GetRigidbody()->SetVelocity(velocity);
  }

  testing_support::ShippedGame game_;
  BrickBreakerLevelController* level_ = nullptr;
};

}  // namespace orvane
