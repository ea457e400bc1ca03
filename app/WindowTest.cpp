/*
 * Checks what the window really draws, by comparing pixels of its shots with what the game and the
 * font code say should be there. The board tests build a gameplay scene, take a shot while it is
 * empty, then drop a level's items on it, so a change at an item's screen position shows that
 * something was drawn there. One of them also clicks an item and follows it into the row. The text
 * test finds the extent of the bright pixels in a label and holds it against the measured width.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/WindowTestSupport.h"
#include "engine/font/FontLibrary.h"
#include "engine/font/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/gameplay/board/BoardPhysicsSettings.h"
#include "game/gameplay/board/PairMatchController.h"
#include "game/gameplay/board/PairMatchItemPrefabs.h"
#include "game/gameplay/course/BoardTestSupport.h"
#include "game/gameplay/course/GameplaySceneBuilder.h"
#include "game/gameplay/levels/LevelController.h"
#include "game/gameplay/levels/LevelGeneratorController.h"

namespace orvane {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using testing_support::Distance;
using testing_support::GameWindow;
using testing_support::Screenshot;

// After the real start-up, the gameplay scene's board as its builder makes it without the level
// course, with a level's items generated on it and the board listening to the touch reader.
class BoardWindowTest : public ::testing::Test {
 protected:
  static constexpr int kLevel = 150;

  void SetUp() override {
    ORVANE_NEED_DISPLAY();
    ASSERT_TRUE(w.Ok()) << w.Error();
    ASSERT_TRUE(w.StartGame());
    // The callback has filled `board` by the time LoadScene returns, which is why its handles can
    // be read straight after.
    w.World().LoadScene("WindowTestGameplay", [this](const engine::Scene&) {
      GameplaySceneOptions options;
      options.levelCourse = false;
      board = BuildGameplayScene(options);
    });
    controller = board.Board.Get();
    generator = board.LevelGenerator.Get();
    levels = board.Levels.Get();
    w.World().StepSeconds(GameWindow::kFadeSeconds);
    // Taken once the fade has passed and before PrepareLevel makes the items; the drawing test
    // uses it as the picture to compare with.
    empty = w.Shoot();
    // The level comes first because it creates the items that PreparePairMatch is then given. The
    // same level number goes to all three calls.
    levels->PrepareLevel(kLevel);
    items = generator->GetInstantiatedPairMatchItemList();
    ASSERT_GT(items.size(), 20u);
    board.Input->SetInputDetectionStatus(true);
    controller->PreparePairMatchGameArea(kLevel);
    controller->PreparePairMatch(kLevel, items);
    controller->StartPairMatch();
    w.World().StepScaledSeconds(3.0);  // the pile falls and settles
  }

  // Drops the depth and keeps the pixel position. Its y grows upwards: the row, which lies below
  // the pile, is expected under 0.3 of the height.
  Vec2 ScreenOf(const Vec3& world) const {
    const Vec3 p = board.GameCamera->WorldToScreenPoint(world);
    return {p.x, p.y};
  }

  GameWindow w{testing_support::BoardWorldOptions()};
  GameplayScene board;
  PairMatchController* controller = nullptr;
  LevelGeneratorController* generator = nullptr;
  LevelController* levels = nullptr;
  // These point at items that live in the scene; the fixture does not own them.
  std::vector<PairMatchItem*> items;
  Screenshot empty;
};

TEST_F(BoardWindowTest, TheBoardShowsItsItemsAndTheRowOfTiles) {
  const Screenshot shot = w.Shoot();
  shot.Keep("board");
  empty.Keep("board-empty");
  const Vec2 size(static_cast<float>(shot.width), static_cast<float>(shot.height));

  // Every item lies in the board area and is drawn there: its centre's pixel is no longer the
  // empty board's (an item hidden behind another still shows that one).
  int drawn = 0;
  int onScreen = 0;
  std::set<int> colours;
  for (PairMatchItem* item : items) {
    const Vec3 position = item->GetTransform()->GetPosition();
    ASSERT_GT(position.x, board.Bounds.leftBorder);
    ASSERT_LT(position.x, board.Bounds.rightBorder);
    const Vec2 p = ScreenOf(position);
    // The walls stand just beyond the view's sides, so an item may lie half out of sight there.
    if (p.x < 0 || p.x >= size.x) continue;
    ++onScreen;
    ASSERT_GT(p.y, size.y * 0.15f);
    ASSERT_LT(p.y, size.y);
    const Color c = shot.At(p);
    // Compared with the same pixel of the empty board, so a differently coloured floor does not
    // count as an item.
    if (Distance(c, empty.At(p)) > 0.15f) ++drawn;
    // Each channel is cut into steps of an eighth and the three are packed into one number, so
    // slight shading does not make a new colour. Red 0.5, green 0.25 and blue 0 give 4 * 64 + 2 *
    // 8 + 0 = 272.
    colours.insert(static_cast<int>(c.r * 8) * 64 + static_cast<int>(c.g * 8) * 8 + static_cast<int>(c.b * 8));
  }
  // Whole-number shares, rounded down: of 45 items at least 36 must be in view, and of 36 in view
  // at least 32 must be drawn.
  EXPECT_GE(onScreen, static_cast<int>(items.size() * 8 / 10));
  EXPECT_GE(drawn, onScreen * 9 / 10);
  EXPECT_GE(colours.size(), 8u) << "the items are drawn in their own colours";

  // The row's tiles stand out from the floor around them, below the pile.
  const Vec2 floorPoint = ScreenOf({0.0f, 0.0f, (board.Bounds.topBorder + board.Bounds.bottomBorder) * 0.5f});
  for (MatchTile* tile : board.MatchPoint7->GetMatchTiles()) {
    const Vec2 p = ScreenOf(tile->GetTransform()->GetPosition() - Vec3(0, 0.45f, 0));
    EXPECT_GT(Distance(empty.At(p), empty.At(floorPoint)), 0.1f) << "tile " << tile->MatchTileId;
    EXPECT_LT(p.y, size.y * 0.3f);
  }
  // The counts belong to the shot at the top of the test, the last picture drawn. The upper limit
  // guards against the number of draw calls growing unnoticed.
  EXPECT_GT(w.Renderer().LastStats().drawCalls, 0);
  EXPECT_LE(w.Renderer().LastStats().drawCalls, 60);
}

TEST_F(BoardWindowTest, AClickOnAnItemTakesItIntoTheRow) {
  // The item nearest the camera is in front of every other.
  PairMatchItem* target = items.front();
  // The camera looks down on the board, so the greatest y is the nearest item. A lower one could
  // be covered at its centre, and the click would take the item above it.
  for (PairMatchItem* item : items) {
    if (item->GetTransform()->GetPosition().y > target->GetTransform()->GetPosition().y) target = item;
  }
  w.Click(ScreenOf(target->GetTransform()->GetPosition()));
  w.World().StepScaledSeconds(1.0);
  ASSERT_EQ(controller->GetHoldingMatchTiles().size(), 1u);
  EXPECT_EQ(controller->GetHoldingMatchTiles().front()->GetHoldingPairMatchItem(), target);
  w.Shoot().Keep("board-after-click");
}

TEST(TextWindowTest, AChineseTextIsDrawnWithTheGlyphsItWasMeasuredWith) {
  ORVANE_NEED_DISPLAY();
  GameWindow w;
  ASSERT_TRUE(w.Ok()) << w.Error();
  ASSERT_TRUE(w.StartGame());
  engine::GameObject* canvasObject = engine::GameObject::CreateUI("TextCanvas");
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(10);
  engine::GameObject* back = engine::GameObject::CreateUI("Back", canvasObject->GetTransform());
  // Stretched over the whole canvas in black, so nothing of the menu behind is counted as ink.
  back->GetRectTransform()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  back->AddComponent<engine::Image>()->SetColor(Color(0, 0, 0, 1));
  engine::GameObject* label = engine::GameObject::CreateUI("Label", canvasObject->GetTransform());
  label->GetRectTransform()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 120});
  auto* text = label->AddComponent<engine::Text>();
  const std::string words = "关卡开始";
  text->SetText(words);
  text->SetFontSize(80);
  text->SetAlignment(engine::TextAnchor::MiddleLeft);
  w.World().Step();
  const Screenshot shot = w.Shoot();
  shot.Keep("chinese-text");

  const engine::Rect r = engine::RectLayout::GetWorldRect(label->GetRectTransform());
  // The two edges start far outside any screen, so the first bright pixel sets both of them. With
  // no ink they stay there, and the checks below fail.
  int inked = 0;
  float left = 1e9f;
  float right = -1e9f;
  for (float y = r.y; y < r.y + r.height; y += 1.0f) {
    for (float x = r.x; x < r.x + r.width; x += 1.0f) {
      if (shot.At({x, y}).r > 0.5f) {
        ++inked;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  EXPECT_GT(inked, 400) << "the glyphs have ink";
  const engine::FontFace* face = engine::FontLibrary::Text();
  ASSERT_NE(face, nullptr);
  // Pixels for each unit of the label, whose width is 500 units. If the label covers 250 pixels
  // the scale is 0.5, and the tolerances below become 6 and 8 pixels.
  const float scale = r.width / 500.0f;
  // Measured with the label's own font size and width, so that the two widths can be compared.
  const float measured = engine::TextLayout::Measure(*face, words, 80, 500, true).x * scale;
  // The text is aligned left, so its ink should begin at the label's edge; the tolerance leaves
  // room for the blank margin inside a glyph.
  EXPECT_NEAR(left - r.x, 0.0f, 8.0f * scale + 2);
  EXPECT_NEAR(right - left, measured, 12.0f * scale + 2) << "drawn as wide as measured";
}

}  // namespace
}  // namespace orvane
