#pragma once
// The crowd runner's scene as the game opens it, for the crowd runner's tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/arcade/crowd/CrowdAIController.h"
#include "game/arcade/crowd/CrowdController.h"
#include "game/arcade/crowd/CrowdRunLevelController.h"
#include "game/arcade/crowd/SkinController.h"
#include "game/arcade/crowd/TrafficController.h"
#include "game/core/ControllerManager.h"
#include "game/profile/UserController.h"
#include "testing/ShippedGame.h"

namespace orvane {

class CrowdSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    BeforeSceneOpens();
    engine::SceneManager::LoadScene("CrowdRunnerScene");
    World().StepUntil([] { return engine::Engine::Instance().FindObjectOfType<CrowdRunLevelController>() != nullptr; },
                      120);
    World().Step(2);
    level_ = engine::Engine::Instance().FindObjectOfType<CrowdRunLevelController>();
    ASSERT_NE(level_, nullptr);
    ASSERT_EQ(level_->GetState(), CrowdRunLevelController::State::Waiting);
    crowd_ = level_->Crowd();
    ASSERT_NE(crowd_, nullptr);
  }

  testing_support::HeadlessWorld& World() { return game_.World(); }
  SkinController* Skins() const { return ControllerManager::Instance()->SkinController.Get(); }
  UserController* User() const { return ControllerManager::Instance()->UserController.Get(); }

  // Checkpoints of a test course on the scene's floor, at the given depths.
  std::vector<engine::Ref<engine::Transform>> Checkpoints(const std::vector<float>& zs) {
    std::vector<engine::Ref<engine::Transform>> out;
    for (float z : zs) {
      engine::GameObject* go = engine::GameObject::Create("TestCheckpoint");
      go->GetTransform()->SetPosition({0, 0.8f, z});
      out.emplace_back(go->GetTransform());
    }
    return out;
  }

  // Replaces the course's crowd by a new one of `amount` members heading through `zs`.
  void Restart(int amount, const std::vector<float>& zs) {
    crowd_->DestroyAllCrowd();
    checkpoints_ = Checkpoints(zs);
    const SkinConfig* skin = Skins()->GetAppropriateSkinConfigFromSkinType(User()->GetEquippedSkinType());
    ASSERT_NE(skin, nullptr);
    crowd_->InitializeCrowd(amount, *skin, checkpoints_);
  }

  // Counts of each crowd event.
  struct EventCounts {
    int join = 0, die = 0, allDie = 0, leaderChange = 0, finish = 0;
    std::vector<std::pair<SupportTypes, engine::GameObject*>> supports;
  };
  EventCounts& Listen() {
    crowd_->OnCrowdJoin.Subscribe([this] { ++events_.join; });
    crowd_->OnCrowdDie.Subscribe([this] { ++events_.die; });
    crowd_->OnAllCrowdDie.Subscribe([this] { ++events_.allDie; });
    crowd_->OnCrowdLeaderChange.Subscribe([this] { ++events_.leaderChange; });
    crowd_->OnCrowdFinishLevel.Subscribe([this] { ++events_.finish; });
    crowd_->OnCrowdHitSupport.Subscribe(
        [this](SupportTypes type, engine::GameObject* go) { events_.supports.emplace_back(type, go); });
    return events_;
  }

  std::vector<CrowdAIController*> Members() const {
    std::vector<CrowdAIController*> out;
    for (const auto& ref : crowd_->CrowdAIControllers()) {
      if (ref) out.push_back(ref.Get());
    }
    return out;
  }

  // After the start-up, before the scene opens: where a test sets what the scene reads when it opens.
  virtual void BeforeSceneOpens() {}

  testing_support::ShippedGame game_;
  CrowdRunLevelController* level_ = nullptr;
  CrowdController* crowd_ = nullptr;
  std::vector<engine::Ref<engine::Transform>> checkpoints_;
  EventCounts events_;
};

}  // namespace orvane
