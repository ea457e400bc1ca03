/*
 * Runs the simulated ad and statistics services inside a headless world and checks what they
 * report as its clock moves. Each test builds its HeadlessWorld before asking for Current(), since
 * the services belong to the running engine. OpenInto appends every reported result to one list,
 * so a single comparison checks both the results and the order they came in. Between opening and
 * checking, a test steps the world or sets its clock, because results are not handed over inside
 * Open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/channel/SimulatedChannelAdService.h"
#include "platform/channel/SimulatedChannelStatisticsService.h"
#include "testing/HeadlessWorld.h"

namespace {

using platform::ChannelAdResult;
using platform::SimulatedChannelAdService;
using testing_support::HeadlessWorld;

struct Report {
  std::string placement;
  std::int32_t result;
  bool operator==(const Report&) const = default;
};

// The callback holds `reports` by reference, so the vector must outlive the displays opened with
// it. The placement is copied, since the callback runs after this function has returned.
void OpenInto(const std::string& placement, std::vector<Report>& reports) {
  platform::ChannelAdService::Current().Open(
      placement, [&reports, placement](std::int32_t result, const platform::ChannelAdParams&) {
        reports.push_back({placement, result});
      });
}

TEST(SimulatedChannelAdServiceTest, ReadinessFollowsEachPlacementsScheduleOnTheClock) {
  HeadlessWorld world;
  SimulatedChannelAdService& ads = *SimulatedChannelAdService::Current();
  const std::int64_t start = world.Clock().UtcNowMilliseconds();
  EXPECT_TRUE(ads.IsReady("coin_mfzs"));
  ads.SetReady("coin_mfzs", false);
  ads.ScheduleReady("coin_mfzs", start + 5000, true);
  // Added after the later entry on purpose: the schedule must go by time, not by the order of the
  // calls.
  ads.ScheduleReady("coin_mfzs", start + 2000, false);
  ads.ScheduleReady("coin_mfzs", start + 8000, false);
  EXPECT_FALSE(ads.IsReady("coin_mfzs"));
  // The jump passes two entries at once, false at 2000 and true at 5000. The latest one due wins,
  // and an entry counts from its exact millisecond.
  world.Clock().SetUtcMilliseconds(start + 5000);
  EXPECT_TRUE(ads.IsReady("coin_mfzs"));
  world.Clock().SetUtcMilliseconds(start + 8000);
  EXPECT_FALSE(ads.IsReady("coin_mfzs"));
  // The schedule of one placement leaves the others alone; this one has no setting of its own and
  // follows the default changed below.
  EXPECT_TRUE(ads.IsReady("level_win_mfzs"));
  ads.SetDefaultReady(false);
  EXPECT_FALSE(ads.IsReady("level_win_mfzs"));
}

TEST(SimulatedChannelAdServiceTest, ADisplayReportsItsResultWhenItsDurationHasPassed) {
  HeadlessWorld world;
  SimulatedChannelAdService& ads = *SimulatedChannelAdService::Current();
  ads.SetAdDurationMilliseconds(10000);
  ads.SetAdDurationMilliseconds("short", 1000);
  // One scripted result serves one display: the first "coin_mfzs" fails and the second falls back
  // to Success.
  ads.ScriptNextResult("coin_mfzs", ChannelAdResult::Failed);
  std::vector<Report> reports;
  OpenInto("coin_mfzs", reports);
  OpenInto("coin_mfzs", reports);
  OpenInto("short", reports);
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(ads.IsShowing("coin_mfzs"));
  // 1.1 s is past the 1000 ms set for "short" but well below the general 10000 ms.
  world.StepSeconds(1.1);
  EXPECT_EQ(reports, (std::vector<Report>{{"short", ChannelAdResult::Success}}));
  // 10.1 s in total, so both long displays have ended; they report in the order they were opened.
  world.StepSeconds(9);
  EXPECT_EQ(reports, (std::vector<Report>{{"short", ChannelAdResult::Success},
                                          {"coin_mfzs", ChannelAdResult::Failed},
                                          {"coin_mfzs", ChannelAdResult::Success}}));
  EXPECT_FALSE(ads.IsShowing("coin_mfzs"));
  EXPECT_EQ(ads.OpenCount("coin_mfzs"), 2);
  EXPECT_EQ(ads.Results().size(), 3u);
}

TEST(SimulatedChannelAdServiceTest, NotReadyClosedEarlyBannersAndTheLevelGate) {
  HeadlessWorld world;
  SimulatedChannelAdService& ads = *SimulatedChannelAdService::Current();
  std::vector<Report> reports;
  ads.SetReady("x", false);
  OpenInto("x", reports);
  EXPECT_TRUE(reports.empty()) << "not inside Open";
  world.Step(1);
  EXPECT_EQ(reports, (std::vector<Report>{{"x", ChannelAdResult::NotReady}}));
  EXPECT_FALSE(ads.IsShowing("x"));

  OpenInto("video", reports);
  // Closed before its duration has passed, the display still reports, as Failed, on the next step.
  ads.Close("video");
  world.Step(1);
  EXPECT_EQ(reports.back(), (Report{"video", ChannelAdResult::Failed}));

  ads.Open("banner", nullptr);
  ads.OpenNative("load_msg", 972, 544, 54, 1562);
  world.StepSeconds(60);
  EXPECT_TRUE(ads.IsShowing("banner")) << "a banner stays until closed";
  EXPECT_TRUE(ads.IsShowing("load_msg"));
  ads.Close("banner");
  EXPECT_FALSE(ads.IsShowing("banner"));

  EXPECT_TRUE(ads.IsOpenInLevel("level_win", 1));
  // The gate is the lowest level that opens: with 5, level 4 is refused and level 5 passes. Before
  // a gate is set, level 1 passes. Each IsOpenInLevel call is recorded, which makes three
  // questions.
  ads.SetLevelGate("level_win", 5);
  EXPECT_FALSE(ads.IsOpenInLevel("level_win", 4));
  EXPECT_TRUE(ads.IsOpenInLevel("level_win", 5));
  EXPECT_EQ(ads.LevelGateQuestions().size(), 3u);
}

TEST(SimulatedChannelStatisticsServiceTest, TheJournalKeepsEveryEventInOrder) {
  HeadlessWorld world;
  platform::ChannelStatisticsService& statistics = platform::ChannelStatisticsService::Current();
  statistics.CustomEvent("shop", {{"shop_click", "150 Gold"}});
  statistics.LevelStarted("12");
  // An empty score still prints "score=", so the journal line keeps its shape.
  statistics.LevelFinished("12", "");
  statistics.LevelFailed("13", "");
  statistics.CustomEvent("lives", {{"lives", "video"}});
  auto& simulated = *platform::SimulatedChannelStatisticsService::Current();
  EXPECT_EQ(simulated.JournalLines(),
            (std::vector<std::string>{"custom shop shop_click=150 Gold", "level_started 12", "level_finished 12 score=",
                                      "level_failed 13 score=", "custom lives lives=video"}));
  EXPECT_EQ(simulated.CountCustomEvents("shop", "shop_click", "150 Gold"), 1);
  EXPECT_EQ(simulated.CountCustomEvents("shop", "shop_finish", "150 Gold"), 0);
  // The world is not stepped in this test, so the clock still shows the time at which the first
  // event was stamped.
  EXPECT_EQ(simulated.Journal()[0].utcMs, world.Clock().UtcNowMilliseconds());
}

}  // namespace
