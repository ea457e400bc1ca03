/*
 * Checks what the lives bar shows by running it inside a MenuGame and reading its texts, sizes and
 * active flags. Tests set the lives through the user's timestamps or SetLives, then either refresh
 * the bar directly or step the game world so that its ticks, callbacks and flights run. The fly-in
 * tests follow the order a granter must keep: freeze, grant, collect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/LifePopup.h"
#include "game/menu/MenuTestSupport.h"

using namespace orvane;
using testing_support::MenuGame;

namespace {

// Counter reads the lives text, not the energy one, so these tests rely on a player in the lives
// group.
class LifeBar : public ::testing::Test {
 protected:
  const LifeBarUI::SceneReferences& Refs() { return game.LifeBar().GetSceneReferences(); }
  std::string Desc() { return Refs()._lifeDescText->GetText(); }
  std::string Counter() { return Refs()._lifeAmountText->GetText(); }
  float DescWidth() { return Refs()._lifeDescTextTran->GetSizeDelta().x; }
  // Lets the bar's once-a-second refresh run.
  void Tick() { game.world.StepSeconds(1.0); }

  MenuGame game;
};

TEST_F(LifeBar, TheBarShowsFullRefillingOrInfiniteLives) {
  struct Case {
    const char* name;
    int fullInSeconds;       // from now; 0 or less: full
    int infiniteForSeconds;  // from now; -1: none
    std::string counter;
    std::string desc;
    float width;
    bool canAdd;
    bool infinite;
  };
  // A life takes 1800 seconds and five are full. In the second case 3500 seconds remain until
  // full: two lives are missing, and 3500 - 1800 = 1700 seconds, or 28:20, lead to the next.
  const Case cases[] = {
      {"full", 0, -1, "5", "全满", 65, false, false},
      {"two missing, 28:20 to the next", 2 * 1800 - 100, -1, "3", "28:20", 44, true, false},
      {"a life just came: a whole unit to the next", 1800, -1, "4", "30:00", 44, true, false},
      {"none", 5 * 1800, -1, "0", "30:00", 44, true, false},
      {"infinite ending now", 900, 0, "5", "00:01", 65, false, true},
      {"infinite for 2 h 5 min", 900, 2 * 3600 + 300, "5", "02:05:00", 65, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int now = game.Now();
    // A timestamp of zero means no infinite lives, while a case value of 0 means they end at this
    // very second and still count as infinite.
    game.User().SetInfiniteLifeTimestamp(c.infiniteForSeconds < 0 ? 0 : now + c.infiniteForSeconds);
    game.User().SetFullLifeTimestamp(now + c.fullInSeconds);
    // Refreshed directly, so each case is checked without waiting for a tick.
    game.LifeBar().UpdateLifeVariables();
    EXPECT_EQ(Counter(), c.counter);
    EXPECT_EQ(Desc(), c.desc);
    EXPECT_EQ(DescWidth(), c.width);
    EXPECT_EQ(Refs()._lifeDescTextTran->GetSizeDelta().y, 32.0f);
    EXPECT_EQ(Refs()._lifeAddButton->GetInteractable(), c.canAdd);
    EXPECT_EQ(Refs()._addImage->GetGameObject()->ActiveSelf(), c.canAdd);
    EXPECT_EQ(Refs()._lifeInfiniteImage->GetGameObject()->ActiveSelf(), c.infinite);
    EXPECT_EQ(Refs()._lifeAmountText->GetGameObject()->ActiveSelf(), !c.infinite);
  }
}

TEST_F(LifeBar, TheBarRefreshesOnceASecondInRealTimeAndTheFreezeKeepsOnlyTheCounter) {
  game.User().SetFullLifeTimestamp(game.Now() + 14);  // 4 lives, 00:14 to the next
  Tick();
  const std::string first = Desc();
  Tick();
  EXPECT_NE(Desc(), first);
  // Game time stopped: the bar still ticks.
  game.world.SetTimeScale(0.0f);
  const std::string paused = Desc();
  Tick();
  EXPECT_NE(Desc(), paused);
  game.world.SetTimeScale(1.0f);

  game.LifeBar().SetLifeBarFreezeStatus(true);
  const std::string counter = Counter();
  // Three of the fourteen seconds have passed in the ticks above, so twelve more go beyond the
  // moment the lives are full.
  game.world.StepSeconds(12.0);  // a life came meanwhile
  EXPECT_EQ(game.Lives().GetCurrentLife(), 5);
  EXPECT_EQ(Counter(), counter) << "frozen";
  EXPECT_EQ(Desc(), "全满") << "the description goes on";
  // Full lives switch the button off even though the counter is frozen.
  EXPECT_FALSE(Refs()._lifeAddButton->GetInteractable());
}

TEST_F(LifeBar, LivesFlyInOneIconEachAndTheCounterCountsUpFromTheCountBeforeTheGrant) {
  game.SetLives(2);
  game.LifeBar().UpdateLifeVariables();
  game.LifeBar().SetLifeBarFreezeStatus(true);
  game.Lives().EarnLife(3);
  // Longer than one second, so at least one refresh runs between the grant and the fly-in; the
  // counter still at 2 shows that the freeze held.
  game.world.StepSeconds(1.1);
  EXPECT_EQ(Counter(), "2");
  game.LifeBar().CollectLife(3);
  std::vector<std::string> seen = {Counter()};
  for (int frame = 0; frame < 180; ++frame) {
    game.world.Step();
    // Only changes are recorded, so the list holds each number the player saw, in order, and a
    // skipped or repeated step would fail the comparison.
    if (Counter() != seen.back()) seen.push_back(Counter());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"2", "3", "4", "5"}));
  EXPECT_FALSE(game.LifeBar().IsLifeBarFreezed());
  EXPECT_EQ(Desc(), "全满");
  EXPECT_FALSE(Refs()._collectLifeItemParent->ActiveSelf()) << "the fly layer hides after the fly-in";
}

TEST_F(LifeBar, AFlyInOfNothingOnlyUnfreezes) {
  game.LifeBar().SetLifeBarFreezeStatus(true);
  game.LifeBar().CollectLife(0);
  EXPECT_FALSE(game.LifeBar().IsLifeBarFreezed());
  game.LifeBar().SetLifeBarFreezeStatus(true);
  game.LifeBar().CollectInfiniteLife(-5);
  EXPECT_FALSE(game.LifeBar().IsLifeBarFreezed());
  // Gives a deferred callback time to run, so the hidden amount text shows that none was
  // scheduled.
  game.world.Step(3);
  EXPECT_FALSE(Refs()._collectLifeAmountText->GetGameObject()->ActiveSelf());
}

TEST_F(LifeBar, TheInfiniteFlyInNamesTheDurationAndEndsOnTheInfiniteLook) {
  struct Case {
    int minutes;
    const char* label;
  };
  const Case cases[] = {{30, "+30m"}, {60, "+1h"}, {90, "+1h 30m"}, {1440, "+1 day"}, {2880, "+2 days"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minutes);
    // Takes away the infinite lives of the case before, so the image starts hidden and each case
    // has to bring it up itself.
    game.User().SetInfiniteLifeTimestamp(0);
    game.LifeBar().UpdateLifeVariables();
    game.LifeBar().SetLifeBarFreezeStatus(true);
    game.Lives().InfiniteLifeWithoutFullLife(c.minutes);
    game.LifeBar().CollectInfiniteLife(c.minutes);
    // Two steps let the deferred callback set the label while the icon is still in flight.
    game.world.Step(2);
    EXPECT_EQ(Refs()._collectLifeAmountText->GetText(), c.label);
    EXPECT_FALSE(Refs()._lifeInfiniteImage->GetGameObject()->ActiveSelf()) << "frozen until the icon lands";
    game.world.StepSeconds(1.2);
    EXPECT_FALSE(game.LifeBar().IsLifeBarFreezed());
    EXPECT_TRUE(Refs()._lifeInfiniteImage->GetGameObject()->ActiveSelf());
  }
}

TEST_F(LifeBar, TheAddButtonOpensTheLivesPopupWhileLivesRefill) {
  // Below the full five, because the add button takes taps only while lives refill.
  game.SetLives(3);
  game.LifeBar().UpdateLifeVariables();
  game.Tap(Refs()._lifeAddButton.Get());
  LifePopup* popup = game.ActivePopup<LifePopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Location(), ShowLifePopupLocations::MainMenu);
}

}  // namespace
