/*
 * Checks the brick breaker in a running scene: damage, locks, zones, random picks, lasers and
 * blasts, the block palette, and the parsing of level files. The scene tests share one pattern:
 * spawn bricks at chosen points, set their health with Init, act through a thrown ball, a pooled
 * effect or a button click, then step the world and read the state back. Stepping matters, since
 * slides, fades, zones and effect clips need time to pass. The laser count is static, so tests
 * that set it by hand have to mind what they leave behind. The parser tests need no scene and
 * build their own headless world.
 */
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Animator.h"
#include "game/arcade/AdjacentDestroyer.h"
#include "game/arcade/ArcadeTestSupport.h"
#include "game/arcade/BlockPrefabController.h"
#include "game/arcade/BrickLevels.h"
#include "game/arcade/CreateItem.h"
#include "game/arcade/CreateModePanelUI.h"
#include "game/arcade/Laser.h"
#include "game/arcade/LaserBlockController.h"
#include "game/arcade/LevelDestroyer.h"
#include "game/arcade/LineDestroyer.h"
#include "testing/BrickBreakerPlayer.h"
#include "testing/TouchInjector.h"

namespace orvane {
namespace {

using BricksTest = BrickSceneTest;

// Overkill is cut to what is left: power 5 against health 3 reports a single hit of 3 and leaves
// 0, not -2. The explosion is counted through OnExplode, so that a second blow during the fade can
// be shown to raise nothing.
TEST_F(BricksTest, DamageTakesAtMostTheHealthAndExplodesOnce) {
  BrickController* brick = Spawn(BlockType::Brick, {0, -1.0f, 0});
  ASSERT_NE(brick, nullptr);
  brick->Init(3);
  std::vector<int> hits;
  int explodes = 0;
  brick->OnHit.Subscribe([&](std::int32_t d) { hits.push_back(d); });
  brick->OnExplode.Subscribe([&](BrickController*) { ++explodes; });
  brick->Collided(5);  // a ball of power 5
  EXPECT_EQ(hits, std::vector<int>{3});
  EXPECT_EQ(brick->Health, 0);
  EXPECT_EQ(brick->PreviousHealth, 3);
  EXPECT_EQ(brick->GetSceneReferences().HeathText->GetText(), "0");
  EXPECT_TRUE(brick->IsDestroyed);
  EXPECT_EQ(explodes, 1);
  brick->Collided(1);  // a blast that still reaches it while it fades
  EXPECT_EQ(explodes, 1);
  World().Step(6);
  EXPECT_FALSE(brick->GetGameObject()->ActiveSelf());  // after its 0.05 s fade
}

TEST_F(BricksTest, ColoursFollowTheLimitsAndHalvingHalves) {
  BrickController* brick = Spawn(BlockType::Brick, {0, -1.0f, 0});
  struct Colour {
    int health;
    engine::Color colour;
  };
  // Each limit is probed from both sides. With a limit of 5, health 11 is red, 10 and 6 are purple
  // and 5 is green, so a health equal to 5 or to twice that belongs to the lower band.
  for (const Colour c : {Colour{11, BrickController::_redColor}, Colour{10, BrickController::_purpleColor},
                         Colour{6, BrickController::_purpleColor}, Colour{5, BrickController::_greenColor}}) {
    brick->Init(c.health);
    brick->SetColorLimits(5);
    EXPECT_EQ(brick->ActiveColor(), c.colour) << c.health;
    EXPECT_EQ(brick->GetSceneReferences().SpriteRenderer->GetColor(), c.colour) << c.health;
  }
  struct Halve {
    int health;
    int left;
  };
  // Halving drops the fraction: 7 leaves 3, and 1 leaves 0, which has to destroy the brick just as
  // damage would.
  for (const Halve h : {Halve{7, 3}, Halve{1, 0}}) {
    BrickController* b = Spawn(BlockType::Brick, {1.0f, -1.0f, 0});
    b->Init(h.health);
    b->HalveHealth();
    EXPECT_EQ(b->Health, h.left) << h.health;
    EXPECT_EQ(b->IsDestroyed, h.left == 0) << h.health;
  }
}

TEST_F(BricksTest, LocksFlipEachStepAndTheLineAt442KeepsTheVisibility) {
  BrickController* open = Spawn(BlockType::LockableOpen, {-1.0f, -1.0f, 0});
  BrickController* closed = Spawn(BlockType::LockableClose, {1.0f, -1.0f, 0});
  open->Init(4);
  closed->Init(4);
  // The type names tell the reverse of the starting state: LockableOpen starts locked and
  // LockableClose starts unlocked. Each StartStep swaps the state.
  EXPECT_TRUE(open->IsLocked());
  EXPECT_FALSE(closed->IsLocked());
  // A lock half 0.85 wide is shut; the same half drawn back is 0.17 wide, as the checks after the
  // slide show.
  EXPECT_EQ(*open->GetSceneReferences().LeftLockSprite->GetSize(), engine::Vec2(0.85f, 1.51f));
  open->StartStep();
  closed->StartStep();
  EXPECT_FALSE(open->IsLocked());
  EXPECT_TRUE(closed->IsLocked());
  // The halves slide in 0.2 s of unscaled time, even with the game paused.
  World().SetTimeScale(0);
  // These steps have to cover the whole 0.2 s slide, or the widths would be read halfway.
  World().Step(15);
  EXPECT_NEAR(closed->GetSceneReferences().RightLockSprite->GetSize()->x, 0.85f, 1e-3f);
  EXPECT_NEAR(open->GetSceneReferences().RightLockSprite->GetSize()->x, 0.17f, 1e-3f);
  World().SetTimeScale(1);
  // A locked brick ignores the ball and lasers.
  closed->CollideWithLaser();
  // The throw starts straight below the closed brick. The health check that follows covers both
  // the laser call and this ball, since either one would lower the 4.
  Throw({1.0f, -2.5f}, {0, 13});
  World().Step(20);
  EXPECT_EQ(closed->Health, 4);

  // The visibility line lies between y 4 and y 5. The brick is put exactly on it twice, once
  // coming from hidden and once from shown, and has to keep the state it came with both times. A
  // test that took the line itself as one side would fail one of the two.
  BrickController* high = Spawn(BlockType::Brick, {0, 5.0f, 0});
  high->Init(2);
  EXPECT_FALSE(high->IsActive());
  high->GetTransform()->SetPosition({0, BrickController::_hideYLimit, 0});
  World().Step(2);
  EXPECT_FALSE(high->IsActive());  // exactly on the line: unchanged
  high->GetTransform()->SetPosition({0, 4.0f, 0});
  World().Step(2);
  EXPECT_TRUE(high->IsActive());
  high->GetTransform()->SetPosition({0, BrickController::_hideYLimit, 0});
  World().Step(2);
  EXPECT_TRUE(high->IsActive());
}

TEST_F(BricksTest, TheBallWearsABrickDownAndTheZonesFailAndRevive) {
  BrickController* brick = Spawn(BlockType::Brick, {0.45f, -0.5f, 0});  // clear of the zones
  brick->Init(3);
  // One hit at power 2 takes the health from 3 to 1. The brick must survive, because the rest of
  // the test moves the same one through the zones.
  Ball()->BallPower = 2;
  Throw({0.45f, -3.9f}, {0, 13});
  World().Step(20);
  EXPECT_EQ(brick->Health, 1);
  EXPECT_FALSE(brick->RewardedWatched());  // never failed: nothing changes
  EXPECT_TRUE(brick->IsColliderEnabled());

  int fails = 0;
  int warnings = 0;
  brick->OnFail.Subscribe([&] { ++fails; });
  brick->OnEnterWarning.Subscribe([&] { ++warnings; });
  // The brick is moved by hand in two stages: y -2.2 lies in the warning zone and y -3.3 in the
  // fail zone. The steps after each move let the zone notice it, and the counters show that each
  // event is raised once.
  brick->GetTransform()->SetPosition({-2.0f, -2.2f, 0});
  World().Step(2);
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(brick->IsInWarningArea());
  brick->GetTransform()->SetPosition({-2.0f, -3.3f, 0});
  World().Step(2);
  EXPECT_EQ(fails, 1);
  EXPECT_TRUE(brick->IsFailed());
  EXPECT_FALSE(brick->IsColliderEnabled());
  brick->Collided(5);
  EXPECT_EQ(brick->Health, 1);  // a failed brick takes no damage
  // The same call returned false before the failure. Now it returns true, clears the failed state
  // and turns the collider back on, with the health still at 1.
  EXPECT_TRUE(brick->RewardedWatched());
  EXPECT_FALSE(brick->IsFailed());
  EXPECT_TRUE(brick->IsColliderEnabled());
}

TEST_F(BricksTest, EveryPickResultIsReachedAndNoOther) {
  // A fixed seed makes the draws the same on each run, so the sets compared below do not change by
  // chance.
  engine::Random::InitState(7);
  struct Pick {
    const char* name;
    BlockType (*draw)();
    std::set<BlockType> expected;
  };
  using T = BlockType;
  const std::vector<Pick> picks = {
      {"brick",
       &BlockPrefabController::RandomBrickType,
       {T::Brick, T::TriBrick1, T::TriBrick2, T::TriBrick3, T::TriBrick4, T::CircleBrick1, T::CircleBrick2,
        T::CircleBrick3, T::CircleBrick4, T::FullCircleBrick, T::HexagonRightRotate, T::HexagonLeftRotate,
        T::HorizontalLineDestroyer, T::VerticalLineDestroyer, T::Bomb, T::LockableOpen, T::LockableClose,
        T::SquareBrickHorizontalMove, T::FullCircleBrickHorizontalMove}},
      {"laser",
       &BlockPrefabController::RandomLaserType,
       {T::HorizontalLaser, T::VerticalLaser, T::FullLaser, T::HorizontalLaserLeftRotate, T::HorizontalLaserRightRotate,
        T::FullLaserLeftRotate, T::FullLaserRightRotate}},
      {"booster",
       &BlockPrefabController::RandomBoosterType,
       {T::HorizontalLaser, T::VerticalLaser, T::FullLaser, T::Randomizer}},
  };
  auto* prefabs = engine::Engine::Instance().FindObjectOfType<BlockPrefabController>();
  ASSERT_NE(prefabs, nullptr);
  for (const Pick& p : picks) {
    std::set<BlockType> seen;
    // Comparing whole sets catches both kinds of error: a type that is never drawn in 3000 tries
    // and a type that should not be drawn at all. A type added to one of the random picks has to
    // be added to its expected set too.
    for (int i = 0; i < 3000; ++i) seen.insert(p.draw());
    EXPECT_EQ(seen, p.expected) << p.name;
    for (BlockType t : p.expected) EXPECT_EQ(prefabs->GetBlockPrefab(t), BlockTemplateName(t)) << p.name;
  }
  EXPECT_FALSE(prefabs->GetRandomBrick().empty());
  EXPECT_TRUE(prefabs->GetBlockPrefab(BlockType::Empty).empty());
}

TEST_F(BricksTest, AVisitStartsWithNoLaserAliveAndAMissingTemplateIsSkipped) {
  // Lasers destroyed with an earlier visit's scene never came back to lower the count.
  GameplayPoolController::ActiveLaserCount = 57;
  // Loading the scene anew has to reset the count; the 57 stands for lasers that never reached
  // OnReturned.
  engine::SceneManager::LoadScene("BrickBreakerScene");
  World().Step(5);
  EXPECT_EQ(GameplayPoolController::ActiveLaserCount, 0);

  auto* table = engine::GameObject::Create("Table")->AddComponent<BlockPrefabController>();
  // Both rows have the key Brick, the second with Bomb's template. The first row wins, and Bomb
  // stays without a template although its name appears in the table.
  table->BlockPrefabs = {{BlockType::Brick, BlockTemplateName(BlockType::Brick)},
                         {BlockType::Brick, BlockTemplateName(BlockType::Bomb)}};
  table->BuildTable();
  EXPECT_TRUE(World().HasLog("a second template for Brick"));
  EXPECT_EQ(table->GetBlockPrefab(BlockType::Brick), BlockTemplateName(BlockType::Brick));
  // This lookup is what writes the log line checked next, so the order of the two matters.
  EXPECT_TRUE(table->GetBlockPrefab(BlockType::Bomb).empty());
  EXPECT_TRUE(World().HasLog("no template for Bomb"));
}

TEST_F(BricksTest, TheLaserCapIsTestedOnceBeforeBothLasers) {
  EXPECT_EQ(GameplayPoolController::ActiveLaserCount, 0);  // the scene starts from none
  auto* block = Spawn<LaserBlockController>(BlockType::FullLaser, {-1.8f, -1.5f, 0});
  ASSERT_NE(block, nullptr);
  // The count is set by hand; no 99 lasers exist. A full laser block adds two, and the result of
  // 101 shows that the cap is not tested again between them, while the second pass at 101 adds
  // none.
  GameplayPoolController::ActiveLaserCount = 99;
  Throw({-1.8f, -3.9f}, {0, 13});
  World().Step(12);
  EXPECT_EQ(GameplayPoolController::ActiveLaserCount, 101);
  Ball()->IsMoving = false;
  Throw({-1.8f, -2.4f}, {0, 13});  // through it again while both live: none
  World().Step(6);
  EXPECT_EQ(GameplayPoolController::ActiveLaserCount, 101);
  World().StepScaledSeconds(0.3);  // both lasers have returned
  // Only the two real lasers come back, each lowering the count by one, from 101 to the 99 set
  // above.
  EXPECT_EQ(GameplayPoolController::ActiveLaserCount, 99);
}

TEST_F(BricksTest, ALockedBrickResistsALaserButNotALineDestroyer) {
  BrickController* locked = Spawn(BlockType::LockableOpen, {0.9f, -1.0f, 0});
  BrickController* plain = Spawn(BlockType::Brick, {-0.9f, -1.0f, 0});
  locked->Init(3);
  plain->Init(3);
  // The effect sits between the bricks at their height, so its line crosses both. The laser has to
  // be told to play, while the line destroyer spawned later starts by itself when enabled.
  engine::ObjectPool::Current()
      .Spawn("Arcade/Laser", {0, -1.0f, 0}, engine::kQuatIdentity)
      ->GetComponent<Laser>()
      ->PlayLaserAnimation();
  World().StepScaledSeconds(0.1);
  // The laser costs the plain brick one health, from 3 to 2, and the locked one nothing. The line
  // destroyer then destroys both, lock or no lock.
  EXPECT_EQ(locked->Health, 3);
  EXPECT_EQ(plain->Health, 2);
  engine::ObjectPool::Current().Spawn("Arcade/LineDestroyer", {0, -1.0f, 0}, engine::kQuatIdentity);
  World().StepScaledSeconds(0.1);
  EXPECT_TRUE(locked->IsDestroyed);
  EXPECT_TRUE(plain->IsDestroyed);
  World().StepScaledSeconds(0.3);
  EXPECT_EQ(GameplayPoolController::ActiveLaserCount, -1);  // the laser was not fired by a block
  // The static count outlives this test, so the -1 is put back to 0.
  GameplayPoolController::ActiveLaserCount = 0;
}

TEST_F(BricksTest, ARepeatedClipEventHitsOnce) {
  BrickController* brick = Spawn(BlockType::Brick, {0, -1.0f, 0});
  brick->Init(5);
  engine::GameObject* go = engine::ObjectPool::Current().Spawn("Arcade/Laser", {0, -1.0f, 0}, engine::kQuatIdentity);
  auto* laser = go->GetComponent<Laser>();
  // The event handler is called directly, without the clip, to raise it twice in a row. The first
  // call clears the flag and takes the health from 5 to 4; the second finds the flag down.
  laser->OnAnimationVisualAppear();
  laser->OnAnimationVisualAppear();
  EXPECT_EQ(brick->Health, 4);
  engine::GameObject* bomb =
      engine::ObjectPool::Current().Spawn("Arcade/AdjacentDestroyer", {3.0f, -1.0f, 0}, engine::kQuatIdentity);
  // The brick stands 0.8 beside the bomb's centre, within its box, and a single blast destroys it
  // despite its health of 9.
  BrickController* near = Spawn(BlockType::Brick, {2.2f, -1.0f, 0});
  near->Init(9);
  World().Step(1);
  auto* adjacent = bomb->GetComponent<AdjacentDestroyer>();
  adjacent->OnAnimationVisualAppear();
  EXPECT_TRUE(near->IsDestroyed);
  EXPECT_FALSE(adjacent->ShouldRaycast());
}

// Both bricks have the same health and differ only in their distance from the destroyer, 0.5 and
// 2.7. After 0.15 s the box has reached only the near one; the far one falls later, which needs
// the search to go on after the first hit. The laser count must not change, since this effect is
// not a laser.
TEST_F(BricksTest, TheLevelDestroyerKeepsHittingAsItsBoxGrows) {
  BrickController* inside = Spawn(BlockType::Brick, {0.5f, -1.0f, 0});
  BrickController* far = Spawn(BlockType::Brick, {2.7f, -1.0f, 0});
  inside->Init(50);
  far->Init(50);
  int before = GameplayPoolController::ActiveLaserCount;
  engine::ObjectPool::Current().Spawn("Arcade/LevelDestroyer", {0, -1.0f, 0}, engine::kQuatIdentity);
  World().StepScaledSeconds(0.15);
  EXPECT_TRUE(inside->IsDestroyed);
  EXPECT_FALSE(far->IsDestroyed);  // out of the box as yet
  World().StepScaledSeconds(0.4);
  EXPECT_TRUE(far->IsDestroyed);
  EXPECT_EQ(GameplayPoolController::ActiveLaserCount, before);
}

TEST_F(BricksTest, ThePaletteSelectsMovesAndDeselectsOnTaps) {
  engine::GameObject* createButton = engine::GameObject::Find("Create");
  ASSERT_NE(createButton, nullptr);
  // The palette is looked up only after this click has opened the panel and the world has stepped.
  createButton->GetComponent<engine::Button>()->OnClick().Invoke();
  World().Step(2);
  auto* palette = engine::Engine::Instance().FindObjectOfType<CreateModePanelUI>();
  ASSERT_NE(palette, nullptr);
  auto items = engine::Engine::Instance().FindObjectsOfType<CreateItem>();
  EXPECT_EQ(items.size(), 35u);  // one per block type
  EXPECT_EQ(palette->GetCurrentSelectedCreateItem(), nullptr);
  CreateItem* a = items[0];
  CreateItem* b = items[1];
  a->GetButton()->OnClick().Invoke();
  EXPECT_EQ(palette->GetCurrentSelectedCreateItem(), a);
  engine::GameObject* marker = engine::GameObject::Find("CreateItemSelect");
  ASSERT_NE(marker, nullptr);
  // The marker is made a child of the selected button, so its parent tells which one is marked.
  // Tapping the second button moves it there, and tapping that button again clears the selection
  // and hides it.
  EXPECT_EQ(marker->GetTransform()->GetParent(), a->GetTransform());
  b->GetButton()->OnClick().Invoke();
  EXPECT_EQ(palette->GetCurrentSelectedCreateItem(), b);
  EXPECT_EQ(marker->GetTransform()->GetParent(), b->GetTransform());
  b->GetButton()->OnClick().Invoke();
  EXPECT_EQ(palette->GetCurrentSelectedCreateItem(), nullptr);
  EXPECT_FALSE(marker->ActiveSelf());
}

TEST_F(BricksTest, TouchesAloneWinTheFirstLevel) {
  // The player acts through touches alone, so a win covers the whole path from input to victory.
  // On a failure the message prints the run's result line.
  testing_support::BrickBreakerPlayer player(World(), *level_);
  const auto result = player.PlayLevel();
  EXPECT_TRUE(result.won) << testing_support::BrickBreakerPlayer::Line(1, result);
  EXPECT_GT(result.turns, 0);
  EXPECT_EQ(result.balls, 5);
}

TEST(BrickLevelsTest, BadRecordsAreRefusedByNameAndTheOthersStay) {
  testing_support::HeadlessWorld world;
  // Records 1 and 6 are good, and an empty block list is allowed. The four others fail for
  // different reasons, and their errors keep the order of the file. The plain string has no id, so
  // its message gives only its index, 4, counted from 0.
  const BrickLevels levels = BrickLevels::Parse(R"({"levels": [
    {"id": 1, "balls": 3, "blocks": [{"x": 0, "y": 0, "type": 0, "health": 2}]},
    {"id": 2, "balls": 3, "blocks": [{"x": 0, "y": 0, "type": 99, "health": 2}]},
    {"id": 3, "balls": 3, "blocks": [{"x": 1, "y": 0, "type": 0, "health": -4}]},
    {"id": 4, "balls": 3, "blocks": "none"},
    "nonsense",
    {"id": 6, "balls": 2, "blocks": []}
  ]})");
  ASSERT_EQ(levels.levels.size(), 2u);
  EXPECT_EQ(levels.levels[0].id, 1);
  EXPECT_EQ(levels.levels[1].id, 6);
  ASSERT_EQ(levels.errors.size(), 4u);
  EXPECT_NE(levels.errors[0].find("(id 2) block 0 has the unknown type 99"), std::string::npos);
  EXPECT_NE(levels.errors[1].find("(id 3) block 0 has the negative health -4"), std::string::npos);
  EXPECT_NE(levels.errors[2].find("(id 4)"), std::string::npos);
  EXPECT_NE(levels.errors[3].find("level record 4 is not an object"), std::string::npos);
  // Text cut off in the middle of a record loses the whole file: one error and no levels, not even
  // a partial one.
  const BrickLevels broken = BrickLevels::Parse("{\"levels\": [ {\"id\": 1, ");
  EXPECT_TRUE(broken.levels.empty());
  EXPECT_EQ(broken.errors.size(), 1u);
}

TEST(BrickLevelsTest, TheShippedLevelsLoadAndUseEveryBlockType) {
  testing_support::HeadlessWorld world;
  const BrickLevels levels = BrickLevels::LoadShipped();
  EXPECT_TRUE(levels.errors.empty());
  std::set<std::int32_t> types;
  for (const BrickLevel& l : levels.levels) {
    for (const BlockDTO& b : l.blocks) types.insert(b.type);
  }
  // The error check above rules out unknown types and Empty, so 35 distinct numbers mean 35 real
  // block types, as many as the palette has buttons.
  EXPECT_EQ(types.size(), 35u);
}

}  // namespace
}  // namespace orvane
