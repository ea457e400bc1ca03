// The level map in the shipped menu: its level buttons' states, colours and arrows, its height
// rule, where it opens, and a tap through the real touch path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/core/SessionDataController.h"
#include "game/core/UiBuilder.h"
#include "game/core/VexoVerticalScrollRectPoolController.h"
#include "game/gameplay/map/LevelMapBuilder.h"
#include "game/gameplay/map/LevelMapItem.h"
#include "game/gameplay/map/LevelMapUI.h"
#include "game/menu/LifePopup.h"
#include "game/menu/MenuTestSupport.h"
#include "testing/PopupTestSupport.h"

namespace orvane {
namespace {

using testing_support::MenuGame;

bool Shown(const engine::RectTransform* rt) { return rt != nullptr && rt->GetGameObject()->ActiveSelf(); }

LevelMapUI* FindMap() {
  for (const auto& go : engine::Engine::Current()->Objects()) {
    if (go->IsDestroyed() || !go->ActiveInHierarchy()) continue;
    if (auto* map = go->template GetComponent<LevelMapUI>()) return map;
  }
  return nullptr;
}

std::vector<LevelMapItem*> BoundItems(LevelMapUI& map) {
  std::vector<LevelMapItem*> items;
  for (engine::RectTransform* rt : map.GetSceneReferences()._levelScrollRect->GetPoolItems()) {
    items.push_back(rt->GetGameObject()->GetComponent<LevelMapItem>());
  }
  return items;
}

LevelMapItem* ItemOfLevel(LevelMapUI& map, int level) {
  for (LevelMapItem* item : BoundItems(map)) {
    if (item->GetLevel() == level) return item;
  }
  return nullptr;
}

// What a bound level button shows.
struct RowState {
  bool unlocked;
  bool current;
  bool completed;
  bool interactable;
  engine::Color color;
  std::string text;
};

RowState StateOf(const LevelMapItem& item) {
  const LevelMapItem::SceneReferences& r = item.GetSceneReferences();
  const bool unlocked = Shown(r._unlockedStateRectTransform.Get());
  EXPECT_NE(unlocked, Shown(r._lockedStateRectTransform.Get())) << "exactly one of the two groups shows";
  return {unlocked,
          Shown(r._levelCurrentImageRectTransform.Get()),
          Shown(r._levelCompletedImageRectTransform.Get()),
          r._levelMapItemButton->GetInteractable(),
          r._levelMapItemImage->GetColor(),
          (unlocked ? r._unlockedLevelText : r._lockedLevelText)->GetText()};
}

void ExpectSameColor(const engine::Color& a, const engine::Color& b) {
  EXPECT_FLOAT_EQ(a.r, b.r);
  EXPECT_FLOAT_EQ(a.g, b.g);
  EXPECT_FLOAT_EQ(a.b, b.b);
  EXPECT_FLOAT_EQ(a.a, b.a);
}

LevelMapItem::Arrow ShownArrow(const LevelMapItem& item) {
  const LevelMapItem::SceneReferences& r = item.GetSceneReferences();
  const int shown = Shown(r._upArrowRectTransform.Get()) + Shown(r._rightArrowRectTransform.Get()) +
                    Shown(r._leftArrowRectTransform.Get());
  EXPECT_LE(shown, 1) << "a level shows one arrow at most";
  if (Shown(r._upArrowRectTransform.Get())) return LevelMapItem::Arrow::Up;
  if (Shown(r._rightArrowRectTransform.Get())) return LevelMapItem::Arrow::Right;
  if (Shown(r._leftArrowRectTransform.Get())) return LevelMapItem::Arrow::Left;
  return LevelMapItem::Arrow::None;
}

// The menu started for a player at `level`, with the map built.
struct MapGame : MenuGame {
  explicit MapGame(int level) {
    User().SetUserLevel(level);
    EXPECT_TRUE(OpenMenuAgain());
    // From level 5 the menu opens with the starter offer; the player closes it.
    if (level > 4) {
      EXPECT_TRUE(testing_support::CloseOfferPopupByTouch(world));
    }
    world.Step(3);
    map = FindMap();
  }
  LevelMapUI* map = nullptr;
};

TEST(LevelMapTest, TheMenuShowsTheMapOpenAtThePlayersLevelWithEachLevelsState) {
  struct Case {
    int userLevel;
    std::vector<int> levels;  // levels to look at, all within the first rows bound
  };
  for (const Case& c : {Case{1, {1, 2, 12, 13, 14}}, Case{26, {21, 25, 26, 27, 39}}}) {
    SCOPED_TRACE("player at level " + std::to_string(c.userLevel));
    MapGame game(c.userLevel);
    ASSERT_NE(game.map, nullptr) << "the menu has a level map";
    const std::vector<LevelMapItem*> items = BoundItems(*game.map);
    ASSERT_FALSE(items.empty());
    // The list opens at the player's level: its row is bound, one row below the top.
    ASSERT_NE(ItemOfLevel(*game.map, c.userLevel), nullptr);
    EXPECT_GT(c.userLevel, items.front()->GetLevel() - 1);
    for (int level : c.levels) {
      SCOPED_TRACE("level " + std::to_string(level));
      LevelMapItem* item = ItemOfLevel(*game.map, level);
      ASSERT_NE(item, nullptr);
      const RowState s = StateOf(*item);
      EXPECT_EQ(s.text, std::to_string(level));
      EXPECT_EQ(s.unlocked, level <= c.userLevel);
      EXPECT_EQ(s.interactable, level <= c.userLevel);
      EXPECT_EQ(s.current, level == c.userLevel);
      EXPECT_EQ(s.completed, level < c.userLevel);
      const engine::Color expected = level <= c.userLevel ? LevelMapItem::kUnlockedColor
                                     : level % 13 == 0    ? LevelMapItem::kPurpleLockedColor
                                                          : LevelMapItem::kLockedColor;
      ExpectSameColor(s.color, expected);
    }
  }
  ExpectSameColor(LevelMapItem::kUnlockedColor, engine::Color::FromBytes(140, 176, 66));
  ExpectSameColor(LevelMapItem::kPurpleLockedColor, engine::Color::FromBytes(126, 77, 164));
  ExpectSameColor(LevelMapItem::kLockedColor, engine::Color::FromBytes(58, 58, 58));
}

// The template bound to entries by hand, as the list binds it: the arrows of the winding path and
// a reused button that changes state.
TEST(LevelMapTest, ALevelButtonShowsTheArrowTowardsTheNextLevel) {
  MapGame game(7);
  engine::GameObject* cell = engine::Resources::Instantiate(std::string(LevelMapBuilder::kLevelMapItem), nullptr);
  ASSERT_NE(cell, nullptr);
  auto* item = cell->GetComponent<LevelMapItem>();
  using A = LevelMapItem::Arrow;
  // clang-format off
  const std::vector<std::pair<int, A>> arrows = {
      {1, A::Right}, {4, A::Right}, {5, A::Up},       {6, A::Left},   {9, A::Left},          {10, A::Up},
      {11, A::Right}, {15, A::Up},  {16, A::Left},    {9'999'999, A::Left}, {10'000'000, A::None},
  };
  // clang-format on
  for (const auto& [level, arrow] : arrows) {
    SCOPED_TRACE("level " + std::to_string(level));
    item->Setup(level - 1);
    EXPECT_EQ(item->GetLevel(), level);
    EXPECT_EQ(ShownArrow(*item), arrow);
    EXPECT_EQ(LevelMapItem::ArrowOf(level), arrow);
  }
  // A button bound to a reached level after a locked one drops the locked look.
  item->Setup(12);
  EXPECT_FALSE(StateOf(*item).unlocked);
  item->Setup(6);
  const RowState current = StateOf(*item);
  EXPECT_TRUE(current.current);
  EXPECT_FALSE(current.completed);
  EXPECT_TRUE(current.interactable);
}

TEST(LevelMapTest, TheMapFollowsTheHeightOfTheScreenAroundIt) {
  MenuGame game;
  for (const auto& [areaHeight, mapHeight] :
       std::vector<std::pair<float, float>>{{600, 394}, {700, 494}, {1000, 794}}) {
    SCOPED_TRACE(areaHeight);
    engine::Canvas* canvas = UiBuilder::Canvas("MapTestCanvas", nullptr, 50);
    engine::RectTransform* area =
        UiBuilder::Rect("DragArea", canvas->GetTransform(), {0.5f, 0.5f}, {0, 0}, {1000, areaHeight});
    LevelMapUI* map = LevelMapBuilder::Build(area, {0.5f, 0.5f}, {0, 0}, 960, area);
    game.world.Step(3);
    const engine::Vec2 size = engine::RectLayout::GetSize(map->GetGameObject()->GetRectTransform());
    EXPECT_FLOAT_EQ(size.y, mapHeight);
    EXPECT_FLOAT_EQ(size.x, 960);
    EXPECT_FALSE(BoundItems(*map).empty()) << "the list is built after the height is set";
    engine::Destroy(canvas->GetGameObject());
    game.world.Step(2);
  }
}

TEST(LevelMapTest, TappingAReachedLevelRecordsItOrWithoutALifeOpensTheLivesPopup) {
  MapGame game(26);
  ASSERT_NE(game.map, nullptr);
  // The map takes the tap only when it is on screen and not under another button.
  LevelMapItem* current = ItemOfLevel(*game.map, 26);
  ASSERT_NE(current, nullptr);
  game.Tap(current);
  EXPECT_EQ(game.Registry().SessionDataController->MapSelectedLevel, 26);
  EXPECT_FALSE(game.Popups().IsPopupActive());

  // A locked level takes no tap.
  LevelMapItem* locked = ItemOfLevel(*game.map, 27);
  ASSERT_NE(locked, nullptr) << "the row after the player's level is bound";
  ASSERT_FALSE(StateOf(*locked).unlocked);
  game.Tap(locked);
  game.world.Step(30);
  EXPECT_EQ(game.Registry().SessionDataController->MapSelectedLevel, 26);
  EXPECT_FALSE(game.Popups().IsPopupActive());

  game.SetLives(0);
  LevelMapItem* completed = ItemOfLevel(*game.map, 25);
  ASSERT_NE(completed, nullptr);
  game.Tap(completed);
  // The starter offer comes before the lives popup; the player closes it.
  EXPECT_TRUE(testing_support::CloseOfferPopupByTouch(game.world));
  game.world.Step(30);
  EXPECT_NE(game.ActivePopup<LifePopup>(), nullptr) << "no life left: the lives popup opens";
  EXPECT_EQ(game.Registry().SessionDataController->MapSelectedLevel, 26) << "and nothing is recorded";
}

}  // namespace
}  // namespace orvane
