#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/RectLayout.h"
#include "game/gameplay/board/GameplayBoardLayout.h"
#include "game/gameplay/board/PairMatchController.h"
#include "game/gameplay/board/PairMatchItem.h"
#include "game/gameplay/course/BoardTestSupport.h"
#include "game/gameplay/course/GamePlaySceneController.h"
#include "game/gameplay/powerups/PowerUpItemUI.h"
#include "testing/ScriptedPlayer.h"
#include "testing/ShippedGame.h"
#include "testing/TouchInjector.h"

namespace orvane {
namespace {

using engine::Rect;
using engine::Vec2;
using engine::Vec3;
using L = GameplayBoardLayout;
using testing_support::ShippedGame;

// A level with a deep pile, so there are items to show under and beside the buttons.
constexpr int kLevel = 50;

struct ScreenCase {
  const char* name;
  int width;
  int height;
};

// The shipped game on a level under way, on a screen of the case's size: the HUD's power-up
// buttons, their blockers, and items of the level's pile moved where a test wants one seen.
class PowerUpBlockerTest : public ::testing::TestWithParam<ScreenCase> {
 protected:
  void SetUp() override {
    const ScreenCase c = GetParam();
    engine::Screen::SetSize(c.width, c.height);
    ASSERT_TRUE(game.Start());
    game.SetProgressTo(kLevel);
    ASSERT_TRUE(game.OpenGameplayScene());
    ASSERT_TRUE(game.StartLevel(kLevel));
    game.World().StepScaledSeconds(2.0);
  }

  std::vector<Rect> Buttons() const {
    const GamePlaySceneController::SceneReferences& refs = game.Course()->GetSceneReferences();
    std::vector<Rect> rects;
    for (PowerUpItemUI* button : {refs._hintPowerUpItemUI.Get(), refs._freezeTimePowerUpItemUI.Get()}) {
      rects.push_back(engine::RectLayout::GetWorldRect(button->GetGameObject()->GetRectTransform()));
    }
    return rects;
  }

  bool Blocked(const Vec2& screen) const {
    const engine::Ray ray = game.GameCamera()->ScreenPointToRay(screen);
    return engine::Physics::Raycast(ray.origin, ray.direction, L::kDetectDistance, L::kBlockLayerMask);
  }

  // Whether `screen` lies inside a button's rectangle, `margin` pixels from its edges or more
  // (+1), or outside it as far (-1); 0 on the edge's band between.
  static int Side(const std::vector<Rect>& buttons, const Vec2& screen, float margin) {
    int side = -1;
    for (const Rect& r : buttons) {
      const bool inside = screen.x > r.x + margin && screen.x < r.x + r.width - margin && screen.y > r.y + margin &&
                          screen.y < r.y + r.height - margin;
      const bool near = screen.x > r.x - margin && screen.x < r.x + r.width + margin && screen.y > r.y - margin &&
                        screen.y < r.y + r.height + margin;
      if (inside) return 1;
      if (near) side = 0;
    }
    return side;
  }

  // Every point of the screen is blocked exactly when it shows a button, to within the physics
  // queries' precision at a plate's edge (a pixel or two).
  void ExpectBlockedExactlyUnderTheButtons() const {
    const std::vector<Rect> buttons = Buttons();
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    int inside = 0;
    for (float x = 0.5f; x < w; x += 7.0f) {
      for (float y = 0.5f; y < h; y += 7.0f) {
        const int side = Side(buttons, {x, y}, 2.0f);
        if (side == 0) continue;
        inside += side > 0;
        ASSERT_EQ(Blocked({x, y}), side > 0) << "at " << x << "," << y;
      }
    }
    EXPECT_GT(inside, 100) << "no button on screen";
  }

  // An item of the level's pile (`item`, else one not shown yet), held still where a touch at
  // `screen` meets it first: in front of the pile, above the row's height.
  PairMatchItem* ShowItemAt(const Vec2& screen, PairMatchItem* item = nullptr) {
    if (item == nullptr) {
      for (PairMatchItem* candidate : game.Board()->GetInstantiatedPairMatchItemList()) {
        if (!candidate->IsActivated() && shown.insert(candidate).second) {
          item = candidate;
          break;
        }
      }
    }
    EXPECT_NE(item, nullptr) << "no item left to show";
    if (item == nullptr) return nullptr;
    const engine::Ray ray = game.GameCamera()->ScreenPointToRay(screen);
    const float along = (L::kRowY + 1.5f - ray.origin.y) / ray.direction.y;
    item->SetRigidbodyKinematicStatus(true);
    item->GetTransform()->SetPosition(ray.GetPoint(along));
    // Moved by hand: the physics world takes the new place now, not at its next step.
    engine::Physics::SyncTransforms();
    return item;
  }

  // A press and a release at `screen`, or a finger pressed at `from` and dragged there first.
  std::size_t TapCount(const Vec2& screen, const Vec2* from = nullptr) {
    const std::size_t before = game.Board()->GetHoldingMatchTiles().size();
    touch.PressScreen(from != nullptr ? *from : screen);
    game.World().Step(2);
    if (from != nullptr) {
      touch.MoveScreen(screen);
      game.World().Step(2);
    }
    touch.Release();
    game.World().Step(2);
    return game.Board()->GetHoldingMatchTiles().size() - before;
  }

  ShippedGame game{testing_support::BoardWorldOptions()};
  testing_support::TouchInjector touch;
  std::set<PairMatchItem*> shown;
};

TEST_P(PowerUpBlockerTest, EachButtonShowsAtItsBlockersXAndTheBlockersCoverExactlyTheButtons) {
  const std::vector<Rect> buttons = Buttons();
  const PairMatchController* board = game.Board();
  const float blockerX[] = {board->GetLeftBorder() + L::kPowerUpBlockerOffsetX,
                            board->GetRightBorder() - L::kPowerUpBlockerOffsetX};
  for (int i = 0; i < 2; ++i) {
    const float shown = game.GameCamera()->WorldToScreenPoint({blockerX[i], 0.0f, 0.0f}).x;
    EXPECT_NEAR(buttons[static_cast<std::size_t>(i)].Center().x, shown, 0.5f) << "button " << i;
  }
  ExpectBlockedExactlyUnderTheButtons();
}

TEST_P(PowerUpBlockerTest, AnItemSeenUnderAButtonIsNeverReachedAndOneJustBesideItIsTaken) {
  const float h = static_cast<float>(engine::Screen::Height());
  const float w = static_cast<float>(engine::Screen::Width());
  const auto onScreen = [&](const Vec2& p) { return p.x > 1 && p.x < w - 1 && p.y > 1 && p.y < h - 1; };
  // The buttons still catch the touches that start on them, but pressing them changes nothing on
  // the board here (a hint would take items into the row, a shuffle move them).
  const GamePlaySceneController::SceneReferences& refs = game.Course()->GetSceneReferences();
  for (PowerUpItemUI* button : {refs._hintPowerUpItemUI.Get(), refs._freezeTimePowerUpItemUI.Get()}) {
    button->GetSceneReferences()._usePowerUpButton->SetInteractable(false);
  }
  for (const Rect& r : Buttons()) {
    const float inward = r.Center().x < w / 2 ? 1.0f : -1.0f;
    const float innerEdge = inward > 0 ? r.x + r.width : r.x;
    // Inside: the centre and the corners, 3 px in; one item shown under each in turn.
    PairMatchItem* hidden = nullptr;
    for (const Vec2& p : {r.Center(), Vec2(r.x + 3, r.y + 3), Vec2(r.x + r.width - 3, r.y + 3),
                          Vec2(r.x + 3, r.y + r.height - 3), Vec2(r.x + r.width - 3, r.y + r.height - 3)}) {
      if (!onScreen(p)) continue;
      hidden = ShowItemAt(p, hidden);
      ASSERT_NE(hidden, nullptr);
      EXPECT_EQ(TapCount(p), 0u) << "a tap under the button at " << p.x << "," << p.y;
      // A finger that starts on the open board and is dragged under the button.
      const Vec2 open(innerEdge + inward * 200.0f, r.Center().y + 400.0f);
      EXPECT_EQ(TapCount(p, &open), 0u) << "a drag under the button to " << p.x << "," << p.y;
      EXPECT_EQ(game.Board()->GetHighlightedPairMatchItem(), nullptr);
    }
    // Just outside: beside it towards the middle, above it and below it.
    for (const Vec2& p : {Vec2(innerEdge + inward * 4, r.Center().y), Vec2(r.Center().x, r.y + r.height + 4),
                          Vec2(r.Center().x, r.y - 4)}) {
      if (!onScreen(p)) continue;
      ShowItemAt(p);
      EXPECT_EQ(TapCount(p), 1u) << "a tap beside the button at " << p.x << "," << p.y;
    }
  }
}

TEST_P(PowerUpBlockerTest, ItemsOfThePileOutsideTheButtonsArePicked) {
  testing_support::ScriptedPlayer player(game.World(), *game.Board());
  const std::vector<Rect> buttons = Buttons();
  int picked = 0;
  for (PairMatchItem* item : player.ReachableItems()) {
    const std::optional<Vec2> at = player.FindTapPoint(*item);
    if (!at || Side(buttons, *at, 0.0f) >= 0) continue;
    EXPECT_EQ(TapCount(*at), 1u) << item->GetGameObject()->GetName();
    if (++picked == 2) break;
  }
  EXPECT_EQ(picked, 2);
}

// The board keeps the limits it measured when the level was built; a window made wider shows them
// further in from its edges, and the buttons follow their blockers there.
TEST_P(PowerUpBlockerTest, AWindowMadeWiderKeepsButtonsAndBlockersMatched) {
  engine::Screen::SetSize(GetParam().width * 4 / 3, GetParam().height);
  game.World().Step(3);
  ExpectBlockedExactlyUnderTheButtons();
  engine::Screen::SetSize(GetParam().width, GetParam().height);
  game.World().Step(3);
  ExpectBlockedExactlyUnderTheButtons();
}

// Whatever moves or resizes a button on screen (its own size, its panel lifted, the panel scaled
// about its pivot) the blockers follow it in the next frames, and a frame with nothing changed
// keeps them where they are.
TEST_P(PowerUpBlockerTest, TheBlockersFollowWhateverMovesOrResizesTheButtons) {
  const GamePlaySceneController::SceneReferences& refs = game.Course()->GetSceneReferences();
  engine::RectTransform* hint = refs._hintPowerUpItemUI->GetGameObject()->GetRectTransform();
  engine::RectTransform* freeze = refs._freezeTimePowerUpItemUI->GetGameObject()->GetRectTransform();
  auto* panel = static_cast<engine::RectTransform*>(hint->GetParent());
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->IsRect());
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const std::vector<Change> changes = {
      {"a button made larger", [&] { hint->SetSizeDelta(hint->GetSizeDelta() * 1.25f); }},
      {"the other made smaller", [&] { freeze->SetSizeDelta(freeze->GetSizeDelta() * 0.8f); }},
      {"their panel lifted", [&] { panel->SetAnchoredPosition(panel->GetAnchoredPosition() + Vec2(0.0f, 90.0f)); }},
      {"their panel scaled", [&] { panel->SetLocalScale(Vec3(1.2f, 1.2f, 1.0f)); }},
      {"nothing", [] {}},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply();
    game.World().Step(2);
    ExpectBlockedExactlyUnderTheButtons();
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, PowerUpBlockerTest,
                         ::testing::Values(ScreenCase{"Phone", 1080, 1920}, ScreenCase{"TallPhone", 1170, 2532},
                                           ScreenCase{"Tablet", 1536, 2048}, ScreenCase{"Desktop", 1280, 1024}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane
