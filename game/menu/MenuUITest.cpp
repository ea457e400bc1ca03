/*
 * Plays a whole menu frame by frame with simulated fingers and taps, then checks the pager from
 * outside: its current page, the x of its strip, its tabs and the events it raises. Pager tests
 * share one fixture, which lets the opening snap finish before it subscribes, so that recorded
 * events come from the test itself. Input changes are followed by a world step, because the pager
 * reads touches once a frame, and by about a second of steps where a snap must end. The last tests
 * build their own game, to change the stored profile or reopen the menu, or to listen to the
 * separate scroll tracker.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/menu/MenuScroll.h"
#include "game/menu/MenuScrollItemUI.h"
#include "game/menu/MenuTestSupport.h"

using namespace orvane;
using engine::Vec2;
using testing_support::Find;
using testing_support::MenuGame;

namespace {

// Swipe lengths are fractions of this width: the 5 % latch is 54 pixels, a quick 10 % swipe 108
// and a slow 50 % swipe 540.
constexpr float kScreenWidth = 1080.0f;
// The height lies clear of the lowest sixth and the top tenth, where a drag would be ignored, so
// drags from here fail only for the reason under test.
const Vec2 kDragStart{300.0f, 900.0f};

// The start and end counts run on through a whole test, so loops compare them with a value taken
// before the drag; the list of snaps is emptied by GoTo.
class Pager : public ::testing::Test {
 protected:
  void SetUp() override {
    game.world.StepSeconds(1.0);  // the first snap is over
    MenuUI& pager = game.Pager();
    pager.OnScrollPageStart.Subscribe([this] { ++starts; });
    pager.OnScrollPageEnd.Subscribe([this] { ++ends; });
    pager.OnScrollPageSnap.Subscribe([this](MenuPages page) { snaps.push_back(page); });
  }

  float StripX() { return game.Pager().GetSceneReferences()._scrollRectTransform->GetAnchoredPosition().x; }
  // The canvas width is the unit of the strip and the tabs, while finger movement is given in
  // screen pixels.
  float Width() { return engine::RectLayout::GetSize(game.Pager().GetSceneReferences()._canvasRectTransform.Get()).x; }
  // One second outlasts both the 0.8 s snap and the 0.8 s tab move, so positions read afterwards
  // are resting ones. The snap caused by this call is then dropped from the list.
  void GoTo(MenuPages page) {
    game.Pager().SetCurrentMenuPage(page);
    game.world.StepSeconds(1.0);
    snaps.clear();
  }
  // Pages run from -2 (store) to 2 (leaderboard), so adding 2 gives the list index: the main page,
  // 0, is item 2.
  engine::RectTransform* Tab(MenuPages page) {
    return game.Pager()
        .GetSceneReferences()
        ._menuScrollItemUIList[static_cast<std::size_t>(static_cast<int>(page) + 2)]
        ->RectTransform();
  }

  MenuGame game;
  int starts = 0;
  int ends = 0;
  std::vector<MenuPages> snaps;
};

TEST_F(Pager, SwipesReachOnlyTheStoreAndMainPagesWithTheQuickAndSlowThresholds) {
  struct Case {
    MenuPages from;
    float fraction;
    double seconds;
    MenuPages to;
  };
  // A positive fraction is a finger moving right, which brings in the page on the left. The times
  // lie on either side of the pager's 0.2 s _scrollTimeLimit: 0.30 is 324 pixels, over the quick
  // 108 but under the slow 540, while 0.55 is 594 and passes both. The -0.12 row, 130 pixels, only
  // just passes the quick limit.
  const Case cases[] = {
      {MenuPages::MainMenu, 0.30f, 0.15, MenuPages::StoreMenu},  // quick: 10 % is enough
      {MenuPages::MainMenu, 0.30f, 0.40, MenuPages::MainMenu},   // slow: needs 50 %
      {MenuPages::MainMenu, 0.55f, 0.40, MenuPages::StoreMenu},
      {MenuPages::MainMenu, -0.30f, 0.15, MenuPages::MainMenu},  // nothing right of the main page by swipe
      {MenuPages::StoreMenu, -0.12f, 0.10, MenuPages::MainMenu},
      {MenuPages::StoreMenu, 0.30f, 0.15, MenuPages::StoreMenu},
      {MenuPages::LifeMenu, 0.30f, 0.15, MenuPages::LifeMenu},
      {MenuPages::LifeMenu, -0.30f, 0.15, MenuPages::LifeMenu},
      {MenuPages::GuildMenu, 0.60f, 0.40, MenuPages::GuildMenu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.from) + " by " + std::to_string(c.fraction) + " in " + std::to_string(c.seconds) + " s");
    GoTo(c.from);
    const int startsBefore = starts;
    const int endsBefore = ends;
    game.Drag(kDragStart, {c.fraction * kScreenWidth, 0.0f}, c.seconds);
    EXPECT_EQ(game.Pager().CurrentMenuPage(), c.to);
    // The drag starts and ends once even in the rows where the page must not change.
    EXPECT_EQ(starts, startsBefore + 1);
    EXPECT_EQ(ends, endsBefore + 1);
    EXPECT_FALSE(game.Pager().IsDraging());
    game.world.StepSeconds(0.9);
    // Pages rest 1.02 widths apart, the 0.02 being _scrollPageOffsetMultiplier. The sign is
    // reversed: store, page -2, rests at +2.04 widths.
    EXPECT_NEAR(StripX(), -1.02f * Width() * static_cast<float>(static_cast<int>(c.to)), 0.5f) << "snapped";
    // One snap is due in every row, including those that return to the same page. The assertion
    // also guards the read of the first element below.
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(snaps[0], c.to);
  }
}

// How far the strip moves while the finger, past the 5 % latch, moves another 100 pixels.
float FollowDistance(MenuGame& game, const std::function<float()>& stripX) {
  engine::Input::PressFinger(0, kDragStart);
  game.world.Step();
  engine::Input::MoveFinger(0, kDragStart + Vec2(50, 0));  // 4.6 %: not yet
  game.world.Step();
  EXPECT_FALSE(game.Pager().IsDraging());
  const float rest = stripX();
  engine::Input::MoveFinger(0, kDragStart + Vec2(60, 0));  // the latch: the strip starts from here
  game.world.Step();
  EXPECT_TRUE(game.Pager().IsDraging());
  EXPECT_NEAR(stripX(), rest, 0.5f) << "no jump at the latch";
  // Ten frames of 10 pixels each take the finger from 60 to 160 pixels, giving the smoothed strip
  // time to follow.
  for (int i = 1; i <= 10; ++i) {
    engine::Input::MoveFinger(0, kDragStart + Vec2(60.0f + 10.0f * static_cast<float>(i), 0));
    game.world.Step();
  }
  // Measured before the finger lifts, because the release snaps the strip to a page and would hide
  // the distance followed.
  const float moved = stripX() - rest;
  engine::Input::ReleaseFinger(0, kDragStart + Vec2(160, 0));
  game.world.StepSeconds(1.0);
  return moved;
}

TEST_F(Pager, TheStripFollowsTheFingerPastTheLatchAndAtFourTenthsBeyondTwoPageWidths) {
  const float onMain = FollowDistance(game, [this] { return StripX(); });
  // One page width per screen width, behind the finger by the damping of the last frames.
  EXPECT_GT(onMain, 70.0f);
  EXPECT_LE(onMain, 100.0f);
  GoTo(MenuPages::StoreMenu);
  EXPECT_NEAR(StripX(), 2.04f * Width(), 0.5f) << "the store page rests beyond two page widths";
  const float onStore = FollowDistance(game, [this] { return StripX(); });
  // Both drags have the same frames and the same damping, so the lag cancels out in the ratio: 90
  // pixels on the main page would mean 36 on the store page.
  EXPECT_NEAR(onStore / onMain, 0.4f, 0.01f);
}

TEST_F(Pager, AVerticalMoveThatComesFirstKeepsThePagerStillExceptOnTheMainPage) {
  for (MenuPages page : {MenuPages::GuildMenu, MenuPages::MainMenu}) {
    SCOPED_TRACE(ToString(page));
    GoTo(page);
    const float rest = StripX();
    engine::Input::PressFinger(0, kDragStart);
    game.world.Step();
    // This is 64.8 pixels against a limit of 54. The step that follows lets the pager see the
    // vertical move in a frame of its own, before any sideways one.
    engine::Input::MoveFinger(0, kDragStart + Vec2(0, 0.06f * kScreenWidth));
    game.world.Step();
    for (int i = 1; i <= 10; ++i) {
      engine::Input::MoveFinger(0, kDragStart + Vec2(30.0f * static_cast<float>(i), 0.06f * kScreenWidth));
      game.world.Step();
    }
    if (page == MenuPages::MainMenu) {
      EXPECT_GT(StripX(), rest + 100.0f);
    } else {
      // Exact equality, since a locked pager must not touch the strip at all, however far the
      // finger then goes sideways.
      EXPECT_EQ(StripX(), rest);
    }
    engine::Input::ReleaseFinger(0);
    game.world.StepSeconds(1.0);
    // The finger ended 300 pixels to the side, 28 % of the width: enough for a quick swipe but not
    // for a slow one, so the main page gives way to the store only if the swipe counts as quick.
    EXPECT_EQ(game.Pager().CurrentMenuPage(), page == MenuPages::MainMenu ? MenuPages::StoreMenu : page);
  }
}

TEST_F(Pager, ADragFromTheLowestSixthOrTheTopTenthNeverMovesTheStrip) {
  // Heights count from the bottom of the screen: 300 is in the lowest sixth and 1740 in the top
  // tenth.
  for (float y : {300.0f, 1740.0f}) {
    SCOPED_TRACE(y);
    const float rest = StripX();
    const int endsBefore = ends;
    // The last argument keeps the finger down, so the strip can be checked during the touch and
    // the release counted separately. At 432 pixels in 0.15 s, the same swipe from the middle
    // would change the page.
    game.Drag({300.0f, y}, {0.4f * kScreenWidth, 0.0f}, 0.15, false);
    EXPECT_EQ(StripX(), rest);
    EXPECT_FALSE(game.Pager().IsDraging());
    engine::Input::ReleaseFinger(0);
    game.world.Step();
    EXPECT_EQ(ends, endsBefore + 1) << "every release ends the touch";
    EXPECT_EQ(game.Pager().CurrentMenuPage(), MenuPages::MainMenu);
  }
  EXPECT_EQ(starts, 0);
}

TEST_F(Pager, NoPagingWhileAPopupIsUpOrPagingIsSwitchedOff) {
  game.Tap(Find<engine::Button>(testing_support::kPlayButton));
  // Without a popup on screen the next drag would show nothing about popups.
  ASSERT_TRUE(game.Popups().IsPopupActive());
  const float rest = StripX();
  game.Drag(kDragStart, {0.4f * kScreenWidth, 0.0f}, 0.15);
  EXPECT_EQ(StripX(), rest);
  EXPECT_EQ(game.Pager().CurrentMenuPage(), MenuPages::MainMenu);
  // The popup has to go first, so that only the switched-off flag can hold back the second drag.
  game.Popups().CloseActivePopupImmediate(nullptr);
  game.Pager().IsDragActive = false;
  game.Drag(kDragStart, {0.4f * kScreenWidth, 0.0f}, 0.15);
  EXPECT_EQ(game.Pager().CurrentMenuPage(), MenuPages::MainMenu);
  game.Pager().IsDragActive = true;
  // The same drag a third time, now with nothing in its way, shows that the two before it were
  // stopped by the popup and the flag, not by being too short.
  game.Drag(kDragStart, {0.4f * kScreenWidth, 0.0f}, 0.15);
  EXPECT_EQ(game.Pager().CurrentMenuPage(), MenuPages::StoreMenu);
}

TEST_F(Pager, ACancelledTouchEndsTheDragAsALiftedOneDoes) {
  engine::Input::PressFinger(0, kDragStart);
  game.world.Step();
  for (int i = 1; i <= 6; ++i) {
    // The first move, 55 pixels, already passes the 54 pixel latch; the sixth reaches 330, about
    // 30 % of the width.
    engine::Input::MoveFinger(0, kDragStart + Vec2(55.0f * static_cast<float>(i), 0));
    game.world.Step();
  }
  ASSERT_TRUE(game.Pager().IsDraging());
  engine::Input::CancelFinger(0);
  game.world.Step(2);
  EXPECT_FALSE(game.Pager().IsDraging());
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(game.Pager().CurrentMenuPage(), MenuPages::StoreMenu) << "the quick 30 % swipe counts";
  game.world.StepSeconds(1.0);
  // The next touch starts a drag of its own.
  game.Drag(kDragStart, {-0.3f * kScreenWidth, 0.0f}, 0.15);
  EXPECT_EQ(game.Pager().CurrentMenuPage(), MenuPages::MainMenu);
  EXPECT_EQ(starts, 2);
}

TEST_F(Pager, TheApplicationPausingEndsTheDrag) {
  game.Drag(kDragStart, {0.3f * kScreenWidth, 0.0f}, 0.15, false);
  ASSERT_TRUE(game.Pager().IsDraging());
  game.world.Pause(true);
  game.world.Step();
  EXPECT_FALSE(game.Pager().IsDraging());
  // Read while the finger is still down, so this one end comes from the pause and not from a
  // release.
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(game.Pager().CurrentMenuPage(), MenuPages::StoreMenu);
  game.world.Pause(false);
  engine::Input::ReleaseFinger(0);
  game.world.Step(2);
}

TEST_F(Pager, TabsSnapTheStripInEightTenthsOfASecondAndTheSnapComesAgainForTheCurrentTab) {
  // On the main page the lives tab rests under the store tab; from the store page it shows.
  GoTo(MenuPages::StoreMenu);
  const float from = StripX();
  game.Tap(Tab(MenuPages::LifeMenu));
  EXPECT_EQ(game.Pager().CurrentMenuPage(), MenuPages::LifeMenu);
  const float to = 1.02f * Width();
  // Out-exponential: 1 - 2^(-10 t) of the way at t, a fraction of the 0.8 s.
  game.world.StepSeconds(0.4 - 1.0 / 60.0);
  // Halfway through the snap 2^-5, or 1/32, of the way is left, so the strip has covered about 97
  // % of the distance from 2.04 to 1.02 widths.
  const float expected = from + (to - from) * (1.0f - std::pow(2.0f, -10.0f * 0.5f));
  EXPECT_NEAR(StripX(), expected, 12.0f);
  EXPECT_TRUE(snaps.empty());
  // Brings the total past 0.8 s; the snap event belongs to the end of the tween, which is why the
  // list was still empty just before.
  game.world.StepSeconds(0.45);
  EXPECT_NEAR(StripX(), to, 0.01f);
  ASSERT_EQ(snaps, std::vector<MenuPages>{MenuPages::LifeMenu});

  // The main tab again, then once more: the second press only snaps again, without showing the
  // page anew (its free-gold button, hidden here by hand, stays hidden).
  game.Tap(Tab(MenuPages::MainMenu));
  game.world.StepSeconds(1.0);
  engine::GameObject* button =
      engine::GameObject::Find(std::string(testing_support::kMainPage) + "/FreeGoldAdButtonHolder/FreeGoldAdButton");
  ASSERT_NE(button, nullptr);
  button->SetActive(false);
  snaps.clear();
  game.Tap(Tab(MenuPages::MainMenu));
  game.world.StepSeconds(1.0);
  EXPECT_EQ(snaps, std::vector<MenuPages>{MenuPages::MainMenu});
  EXPECT_FALSE(button->ActiveSelf());
}

TEST_F(Pager, TheTabsStandAtTheirDivisorsOfThePageWidth) {
  const float w = Width();
  for (MenuPages page : {MenuPages::StoreMenu, MenuPages::LifeMenu, MenuPages::MainMenu, MenuPages::GuildMenu,
                         MenuPages::LeaderboardMenu}) {
    SCOPED_TRACE(ToString(page));
    GoTo(page);
    const auto divisors = MenuUI::BottomBarDivisors(page);
    for (int i = 0; i < 5; ++i) {
      const float x = Tab(static_cast<MenuPages>(i - 2))->GetAnchoredPosition().x;
      // None of the five pages has a zero divisor, so the division holds. With a width of 1080,
      // the store tab on the main page stands at 1080 / -4.0136, about -269, and the lives tab at
      // about -271, almost the same place.
      EXPECT_NEAR(x, w / divisors[static_cast<std::size_t>(i)], 0.01f) << "tab " << i;
    }
    const Vec2 marker = game.Pager().GetSceneReferences()._indicatorRectTransform->GetAnchoredPosition();
    EXPECT_EQ(marker, page == MenuPages::MainMenu ? Vec2(83.1f, 26.0f) : Vec2(-83.1f, 26.0f));
  }
  using D = std::array<float, 5>;
  // The loop above takes its divisors from the pager itself and would agree with any table, so the
  // values are fixed here as literals.
  EXPECT_EQ(MenuUI::BottomBarDivisors(MenuPages::StoreMenu), (D{-4.0136f, -11.6256f, 4.0136f, 4.0136f, 2.399f}));
  EXPECT_EQ(MenuUI::BottomBarDivisors(MenuPages::LifeMenu), (D{-2.391f, -5.8889f, 12.2597f, 4.0136f, 2.3995f}));
  EXPECT_EQ(MenuUI::BottomBarDivisors(MenuPages::MainMenu), (D{-4.0136f, -3.9898f, 4.0136f, 4.0136f, 2.3995f}));
  EXPECT_EQ(MenuUI::BottomBarDivisors(MenuPages::GuildMenu), (D{-2.391f, -3.9898f, -12.2597f, 6.0474f, 2.3995f}));
  EXPECT_EQ(MenuUI::BottomBarDivisors(MenuPages::LeaderboardMenu),
            (D{-2.391f, -3.9898f, -12.2597f, 12.2597f, 3.0035f}));
  // A value that is no page gets a fallback row whose 0 means the centre for the main tab; it must
  // not be used as a divisor.
  EXPECT_EQ(MenuUI::BottomBarDivisors(static_cast<MenuPages>(7)), (D{-2.391f, -3.9898f, 0.0f, 4.0136f, 2.3995f}));
}

TEST_F(Pager, ATabPopsItsIconWhenChosen) {
  game.Tap(Tab(MenuPages::LeaderboardMenu));
  EXPECT_EQ(game.Pager().CurrentMenuPage(), MenuPages::LeaderboardMenu);
  MenuScrollItemUI* item = game.Pager().GetSceneReferences()._menuScrollItemUIList[4].Get();
  const auto& refs = item->GetSceneReferences();
  EXPECT_TRUE(refs._selectParent->ActiveSelf());
  EXPECT_FALSE(refs._unselectParent->ActiveSelf());
  // 1.1, up to 1.3 in 0.12 s, back to 1 in 0.16 s.
  float peak = 0.0f;
  // The pop takes 0.28 s, about 17 frames at 60 a second, so 24 frames contain the peak and leave
  // the icon at rest for the check of its final scale.
  for (int frame = 0; frame < 24; ++frame) {
    game.world.Step();
    peak = std::max(peak, refs._selectIcon->GetLocalScale().x);
  }
  EXPECT_NEAR(peak, 1.3f, 0.01f);
  EXPECT_NEAR(refs._selectIcon->GetLocalScale().x, 1.0f, 0.001f);
  // The main tab was selected at the start, so choosing another must also switch it back to its
  // unselected look.
  const auto& main = game.Pager().GetSceneReferences()._menuScrollItemUIList[2]->GetSceneReferences();
  EXPECT_FALSE(main._selectParent->ActiveSelf());
  EXPECT_TRUE(main._unselectParent->ActiveSelf());
}

TEST_F(Pager, AnOutOfRangePageIsRefusedAndTheCurrentOneStays) {
  struct Case {
    const char* how;
    std::function<void(MenuUI&)> open;
  };
  // Adding 2 to these values gives 9 and -3, outside the five-entry page and tab lists, so the
  // pager has to refuse them before it looks anything up.
  const std::vector<Case> cases = {
      {"opened", [](MenuUI& pager) { pager.OpenMenuPage(static_cast<MenuPages>(7), true); }},
      {"set as current", [](MenuUI& pager) { pager.SetCurrentMenuPage(static_cast<MenuPages>(7)); }},
      {"set below the first", [](MenuUI& pager) { pager.SetCurrentMenuPage(static_cast<MenuPages>(-5)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const float stripX = StripX();
    // Emptied for each case, so that a message from an earlier one cannot satisfy the check.
    game.world.ClearLog();
    c.open(game.Pager());
    game.world.StepSeconds(1.0);
    EXPECT_TRUE(game.world.HasLog("there is no menu page"));
    EXPECT_EQ(game.Pager().CurrentMenuPage(), MenuPages::MainMenu);
    EXPECT_TRUE(
        game.Pager().GetSceneReferences()._menuScrollItemUIList[2]->GetSceneReferences()._selectParent->ActiveSelf());
    // Had page 7 been accepted, the strip would have gone to -7.14 widths.
    EXPECT_NEAR(StripX(), stripX, 0.5f) << "the strip does not move to an empty place";
  }
}

TEST_F(Pager, TheListOfGiftsDoesNotScrollWhileThePagerDrags) {
  GoTo(MenuPages::LifeMenu);
  engine::ScrollRect* list = game.LifePage().GetGameObject()->GetComponentInChildren<engine::ScrollRect>(true);
  ASSERT_NE(list, nullptr);
  // The lives page cannot be left by swiping, but the drag still starts there, and that start is
  // what freezes the list. The finger stays down so the frozen state can be seen.
  game.Drag(kDragStart, {0.3f * kScreenWidth, 0.0f}, 0.15, false);
  EXPECT_FALSE(list->GetVertical());
  engine::Input::ReleaseFinger(0);
  game.world.Step();
  EXPECT_TRUE(list->GetVertical());
}

TEST(PagerLook, TheTabBarLeavesRoomForTheBannerUnlessAdsAreRemoved) {
  MenuGame game;
  const auto& bar = game.Pager().GetSceneReferences()._bottomBarRectTransform;
  EXPECT_EQ(bar->GetAnchoredPosition(), Vec2(0, 50));
  EXPECT_EQ(game.Pager().GetSceneReferences()._lifeMenuScrollItemText->GetText(), "Lifes");
  game.User().SetAdsRemoved(true);
  // The bar's height is settled when the pager arranges itself at its start, so the menu is opened
  // again after the change and the bar is looked up anew.
  ASSERT_TRUE(game.OpenMenuAgain());
  EXPECT_EQ(game.Pager().GetSceneReferences()._bottomBarRectTransform->GetAnchoredPosition(), Vec2(0, 0));
}

TEST(PagerLook, TheEnergyGroupNamesTheLivesTabEnergy) {
  // The profile is prepared before the game is built, because the game takes it in through its
  // options.
  testing_support::StoredProfile stored([](User& u) { u.EnergyABStatus = 1; });
  MenuGame game(stored.Options());
  ASSERT_EQ(game.User().GetEnergyABStatus(), 1);
  const auto& refs = game.Pager().GetSceneReferences();
  EXPECT_EQ(refs._lifeMenuScrollItemText->GetText(), "Energy");
  for (const auto& go : refs._energyParents) EXPECT_TRUE(go->ActiveSelf());
  for (const auto& go : refs._lifeParents) EXPECT_FALSE(go->ActiveSelf());
}

TEST(MenuScrollTest, TheTrackerIsOffInTheMenuAndEndsOnACancelledTouch) {
  MenuGame game;
  MenuScroll* scroll = Find<MenuScroll>("MenuUI");
  ASSERT_NE(scroll, nullptr);
  std::vector<std::string> heard;
  scroll->OnScrollStart.Subscribe([&](Vec2, engine::Vec3, float) { heard.push_back("start"); });
  scroll->OnScrollDrag.Subscribe([&](Vec2, engine::Vec3, engine::Vec3, engine::Vec3 offset) {
    // Offsets are fractions of the screen width, noted as whole percent: 108 of 1080 pixels is
    // 0.10, written as 10.
    heard.push_back("drag " + std::to_string(static_cast<int>(std::lround(offset.x * 100))));
  });
  scroll->OnScrollEnd.Subscribe([&](Vec2, engine::Vec3, engine::Vec3 offset, float) {
    heard.push_back("end " + std::to_string(static_cast<int>(std::lround(offset.x * 100))));
  });
  game.Drag(kDragStart, {108, 0}, 0.05);
  EXPECT_TRUE(heard.empty()) << "off unless switched on";

  scroll->IsScrollActive = true;
  engine::Input::PressFinger(0, kDragStart);
  game.world.Step();
  engine::Input::MoveFinger(0, kDragStart + Vec2(108, 0));
  game.world.Step();
  engine::Input::CancelFinger(0);
  game.world.Step();
  EXPECT_EQ(heard, (std::vector<std::string>{"start", "drag 10", "end 10"}));
  heard.clear();
  game.world.Pause(true);
  game.world.Step();
  game.world.Pause(false);
  // No finger is down at this point, yet the end is reported with the offset of the last touch,
  // 10, so a listener must accept an end that has no start before it.
  EXPECT_EQ(heard, (std::vector<std::string>{"end 10"})) << "a pause ends the tracking whether or not a touch is held";
}

}  // namespace
