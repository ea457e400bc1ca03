/*
 * Runs the collector inside a started game and steps its world by frames or seconds to look at the
 * animation before, during and after a landing. The fixture builds one target and five hidden sets
 * of parts, all using the same icon template. The tests then read the number of icons in flight,
 * which parents were shown, the label texts and the callback counts. Those waits are chosen
 * against the one-second flight, so changing the collector's durations means looking at them
 * again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"
#include "game/core/UiBuilder.h"
#include "game/gameplay/powerups/PowerUpCollectItemCollector.h"
#include "testing/MonetisationTestSupport.h"

namespace orvane {
namespace {

using testing_support::StartedGame;

constexpr const char* kIconPrefab = "PowerUpCollectItemCollectorTest/Icon";

// A target with the five sets of parts on a canvas of the started game, as the menu lays them out.
class PowerUpCollectItemCollectorTest : public ::testing::Test {
 protected:
  PowerUpCollectItemCollectorTest() {
    engine::Resources::RegisterPrefab(
        kIconPrefab, [](engine::GameObject& root) { root.AddComponent<engine::Image>()->SetSprite("HintIcon"); }, true);
    engine::Canvas* canvas = UiBuilder::Canvas("CollectCanvas", nullptr, 50);
    target = UiBuilder::Rect("Target", canvas->GetTransform(), {0.5f, 0.0f}, {0, 150}, {150, 150});
    auto* c = canvas->GetGameObject()->AddComponent<PowerUpCollectItemCollector>();
    PowerUpCollectItemCollector::SceneReferences refs;
    refs._targetObject = target;
    // The pairs hold pointers into refs, so every set must be filled in before refs is moved into
    // the component.
    for (auto [parts, name] :
         {std::pair{&refs._hint, "Hint"}, std::pair{&refs._shuffle, "Shuffle"}, std::pair{&refs._magnet, "Magnet"},
          std::pair{&refs._extraTime, "ExtraTime"}, std::pair{&refs._allPowerUps, "All"}}) {
      engine::RectTransform* parent =
          UiBuilder::Rect(std::string(name) + "Parent", canvas->GetTransform(), {0.5f, 0.5f}, {0, 300}, {10, 10});
      // Hidden at first, so that a parent seen active later proves a collection switched it on.
      parent->GetGameObject()->SetActive(false);
      parts->parent = parent;
      parts->container = UiBuilder::Rect("Container", parent, {0.5f, 0.5f}, {0, 0}, {10, 10});
      parts->prefab = kIconPrefab;
      auto* label = UiBuilder::Rect("Amount", parent, {0.5f, 0.5f}, {0, 0}, {100, 60})
                        ->GetGameObject()
                        ->AddComponent<engine::Text>();
      label->GetGameObject()->SetActive(false);
      parts->amountText = label;
      labels[name] = label;
      parents[name] = parent;
    }
    c->SetSceneReferences(std::move(refs));
    collector = c;
    // Lets the component start, and so record the target's size, before a test collects anything.
    game.world.Step(2);
  }
  bool Shown(const char* name) { return parents[name]->GetGameObject()->ActiveSelf(); }

  // Declared first, so it is built before the references below and destroyed after them.
  StartedGame game;
  engine::Ref<PowerUpCollectItemCollector> collector;
  engine::Ref<engine::RectTransform> target;
  std::map<std::string, engine::Ref<engine::Text>> labels;
  std::map<std::string, engine::Ref<engine::RectTransform>> parents;
};

TEST_F(PowerUpCollectItemCollectorTest, FourEqualAmountsFlyAsOnePackAndAnEmptyEntryIsLeftOut) {
  collector->CollectPowerUpList(
      {{PowerUpTypes::Hint, 3}, {PowerUpTypes::Shuffle, 3}, {PowerUpTypes::Magnet, 3}, {PowerUpTypes::ExtraTime, 3}});
  // Enough frames to get past the physics-step wait, yet far too few for the icon to land.
  game.world.Step(2);
  EXPECT_TRUE(Shown("All"));
  EXPECT_FALSE(Shown("Hint"));
  EXPECT_EQ(collector->CollectingCount(), 1);
  EXPECT_EQ(labels["All"]->GetText(), "+3");
  // Longer than the 1.0 s that both the flight and the label's delay plus fade take.
  game.world.StepSeconds(1.2);
  EXPECT_EQ(collector->CollectingCount(), 0) << "landed";
  EXPECT_FALSE(labels["All"]->GetGameObject()->ActiveSelf()) << "the label faded out";

  // The zero keeps four entries from counting as a pack, and its own icon is skipped.
  collector->CollectPowerUpList(
      {{PowerUpTypes::Hint, 3}, {PowerUpTypes::Shuffle, 3}, {PowerUpTypes::Magnet, 3}, {PowerUpTypes::ExtraTime, 0}});
  game.world.Step(2);
  EXPECT_EQ(collector->CollectingCount(), 3) << "three single icons fly together";
  EXPECT_TRUE(Shown("Hint"));
  EXPECT_TRUE(Shown("Shuffle"));
  EXPECT_TRUE(Shown("Magnet"));
  EXPECT_FALSE(Shown("ExtraTime"));
  EXPECT_EQ(labels["Magnet"]->GetText(), "+3");
}

TEST_F(PowerUpCollectItemCollectorTest, ANewCallLandsTheIconInFlightFirstAndAZeroAmountDoesNothing) {
  int first = 0, second = 0, none = 0;
  const engine::Vec3 rest = target->GetLocalScale();
  collector->CollectPowerUp(PowerUpTypes::Magnet, 2, true, std::nullopt, [&] { ++first; });
  // Well inside the flight, so the next call has an icon to land.
  game.world.StepSeconds(0.3);
  ASSERT_EQ(collector->CollectingCount(), 1);
  collector->CollectPowerUp(PowerUpTypes::Hint, 1, false, std::nullopt, [&] { ++second; });
  EXPECT_EQ(first, 1) << "completed at once";
  // The magnet icon has landed, and the hint icon is not spawned until its wait is over.
  EXPECT_EQ(collector->CollectingCount(), 0);
  // The landing shakes the target from its own size, and the shake ends there.
  EXPECT_FLOAT_EQ(target->GetLocalScale().x, rest.x);
  // Keeps the largest deviation over several frames, because a shake can pass through the rest
  // size on any single one.
  float furthest = 0.0f;
  for (int frame = 0; frame < 12; ++frame) {
    game.world.Step(1);
    furthest = std::max(furthest, std::abs(target->GetLocalScale().x - rest.x));
  }
  EXPECT_GT(furthest, 0.01f) << "the target shook";
  // Outlasts the 0.3 s shake but ends before the hint icon lands and starts another.
  game.world.StepSeconds(0.2);
  EXPECT_FLOAT_EQ(target->GetLocalScale().x, rest.x);
  EXPECT_FLOAT_EQ(target->GetLocalScale().y, rest.y);
  // A zero amount returns before the step that lands icons, so the hint icon flies on undisturbed
  // and calls back once.
  collector->CollectPowerUp(PowerUpTypes::Shuffle, 0, true, std::nullopt, [&] { ++none; });
  game.world.StepSeconds(1.5);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(none, 0);
  EXPECT_FALSE(Shown("Shuffle"));
  EXPECT_FALSE(labels["Hint"]->GetGameObject()->ActiveSelf()) << "no label asked for";

  // The animation runs while the game is paused: it lands before the game's time moves again.
  int paused = 0;
  engine::Time::SetTimeScale(0.0f);
  collector->CollectPowerUp(PowerUpTypes::ExtraTime, 1, true, std::nullopt, [&] { ++paused; });
  game.world.StepSeconds(1.5);
  EXPECT_EQ(paused, 1) << "landed with the game paused";
  EXPECT_TRUE(Shown("ExtraTime"));
  EXPECT_EQ(collector->CollectingCount(), 0);
  // The scale is a global setting, so it is put back. The further steps show that the callback
  // does not run a second time once game time moves.
  engine::Time::SetTimeScale(1.0f);
  game.world.StepSeconds(1.5);
  EXPECT_EQ(paused, 1);
  EXPECT_EQ(none, 0);
}

}  // namespace
}  // namespace orvane
