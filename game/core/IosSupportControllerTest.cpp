/*
 * Runs the tracking flow in a started game against a simulated plugin that can act as this
 * platform or as iOS. The tests set the plugin's status and the configuration switch, trigger a
 * request and compare the recorded events with the expected order. The last test follows the same
 * status into the exported support report.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/crypto/Base64.h"
#include "engine/storage/PersistentFiles.h"
#include "game/core/ConfigController.h"
#include "game/core/IosSupportController.h"
#include "game/core/SupportLogController.h"
#include "platform/analytics/SimulatedTrackingAuthorization.h"
#include "testing/MonetisationTestSupport.h"

using namespace orvane;
using testing_support::StartedGame;

namespace {

// What the controller's two events told, in order ("started", or the status number).
struct Heard {
  // The handlers keep a pointer to this object, so it must stay in place and outlive any event
  // raised while they are subscribed.
  explicit Heard(IosSupportController& c) {
    c.OnATTRequestStarted.Subscribe([this] { lines.push_back("started"); });
    c.OnATTResponseReceived.Subscribe([this](ATTStatus s) { lines.push_back(std::to_string(static_cast<int>(s))); });
  }
  std::vector<std::string> lines;
};

TEST(IosSupportControllerTest, OnThisPlatformTheFlowIsUnavailableAndNothingIsAsked) {
  StartedGame game;
  IosSupportController& tracking = *game.Registry().IosSupportController;
  Heard heard(tracking);
  // Neither position of the switch matters here: with the plugin's flow unavailable, even a switch
  // that is on must not lead to a request.
  for (bool active : {true, false}) {
    game.Registry().ConfigController->IsIosATTFlowActive = active;
    EXPECT_FALSE(tracking.ShouldRequestAuthorizationTracking());
    EXPECT_EQ(tracking.GetCurrentAttStatus(), ATTStatus::NotAvailable);
    tracking.RequestAuthorizationTrackingIfNecessary();
  }
  EXPECT_TRUE(heard.lines.empty());
  // The plugin itself, asked anyway, only warns and never answers.
  platform::TrackingAuthorization::Current().RequestPermission([&](const std::string&) { heard.lines.push_back("?"); });
  EXPECT_TRUE(game.world.HasLog("RequestATTPermission is only works on iOS version 14"));
  // A few frames pass so that a late answer would be caught too.
  game.world.Step(3);
  EXPECT_TRUE(heard.lines.empty());
}

TEST(IosSupportControllerTest, TheIosModeAsksOnceUndeterminedAndParsesTheAnswer) {
  StartedGame game;
  IosSupportController& tracking = *game.Registry().IosSupportController;
  auto& plugin = *platform::SimulatedTrackingAuthorization::Current();
  struct Case {
    int statusBefore;
    const char* answer;  // null: no prompt expected
    std::vector<std::string> heard;
  };
  // Status 0 is undetermined and leads to a prompt: "3" passes through as 3, while "abc" and an
  // empty answer become -1. Statuses 2 and -1 are raised at once, with no started event and no
  // prompt.
  const Case cases[] = {
      {0, "3", {"started", "3"}}, {0, "abc", {"started", "-1"}}, {0, "", {"started", "-1"}},
      {2, nullptr, {"2"}},        {-1, nullptr, {"-1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statusBefore);
    plugin.SetIosMode(true, c.statusBefore);
    Heard heard(tracking);
    ASSERT_TRUE(tracking.ShouldRequestAuthorizationTracking());
    // The count runs on across the cases, so each one compares with its value just before the
    // request.
    const int requests = plugin.RequestCount();
    tracking.RequestAuthorizationTrackingIfNecessary();
    if (c.answer != nullptr) {
      EXPECT_EQ(plugin.RequestCount(), requests + 1);
      EXPECT_TRUE(plugin.Answer(c.answer));
    } else {
      EXPECT_EQ(plugin.RequestCount(), requests);
    }
    EXPECT_EQ(heard.lines, c.heard);
    // The recorder dies at the end of each pass; clearing both events keeps the next case from
    // calling handlers that point to it.
    tracking.OnATTRequestStarted.Clear();
    tracking.OnATTResponseReceived.Clear();
  }
  // The configuration switch turns the flow off; an undefined plugin status reads NotAvailable.
  game.Registry().ConfigController->IsIosATTFlowActive = false;
  EXPECT_FALSE(tracking.ShouldRequestAuthorizationTracking());
  // 7 lies outside the defined range of -1 to 3.
  plugin.SetIosMode(true, 7);
  EXPECT_EQ(tracking.GetCurrentAttStatus(), ATTStatus::NotAvailable);
  plugin.SetIosMode(true, 3);
  EXPECT_EQ(tracking.GetCurrentAttStatus(), ATTStatus::Authorized);
}

TEST(IosSupportControllerTest, TheSupportReportAsksTheTrackingStatusWhereItCanBeAsked) {
  StartedGame game;
  auto& plugin = *platform::SimulatedTrackingAuthorization::Current();
  SupportLogController& log = *game.Registry().SupportLogController;
  // Writes the report, reads the exported file back and decodes it. A missing file or bad Base64
  // gives an empty text, in which no status line can be found.
  auto report = [&] {
    log.GetBase64ProgressData();
    const std::optional<std::string> file = engine::PersistentFiles::ReadAllText(SupportLogController::kExportFileName);
    const std::optional<std::string> text = file ? engine::Base64Decode(*file) : std::nullopt;
    return text.value_or("");
  };
  plugin.SetIosMode(true, 2);
  EXPECT_NE(report().find("\n\nATT Status: Denied\n\n"), std::string::npos);
  plugin.SetIosMode(false, 0);
  const std::string android = report();
  EXPECT_EQ(android.find("ATT Status: Denied"), std::string::npos) << "from the advertising id on this platform";
  // Also rules out an empty report, which would pass the check before this one.
  EXPECT_NE(android.find("ATT Status: "), std::string::npos);
}

}  // namespace
