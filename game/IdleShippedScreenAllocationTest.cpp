// Idle frames of the shipped game's screens make no heap allocation: the menu as a returning
// player sees it (its pages, scroll views and level map) and a level in play that no one touches.
// Its own binary: it replaces operator new to count allocations.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "testing/AllocationCounter.h"
#include "testing/ShippedGame.h"

using testing_support::AllocationCounter;
using testing_support::ShippedGame;

namespace {

struct IdleScreen {
  const char* name;
  std::function<bool(ShippedGame&)> open;
};

TEST(IdleShippedScreenAllocationTest, AnIdleFrameOfAShippedScreenAllocatesNothing) {
  const IdleScreen screens[] = {
      {"the menu", [](ShippedGame&) { return true; }},
      {"a level with no tap", [](ShippedGame& game) { return game.OpenLevel(12); }},
  };
  for (const IdleScreen& screen : screens) {
    SCOPED_TRACE(screen.name);
    ShippedGame game;
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(screen.open(game));
    // Long enough for the screen's entrance animations and popups to finish, and for every list
    // and container to reach its size.
    game.World().StepSeconds(4.0);
    const std::uint64_t before = AllocationCounter::Count();
    game.World().Step(120);
    EXPECT_EQ(AllocationCounter::Count() - before, 0u);
  }
}

}  // namespace
