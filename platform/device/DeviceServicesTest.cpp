/*
 * Checks the advertising-identifier, remote-settings and disk-space services through their
 * Current() access, with the simulated versions scripted behind it. Each fixture test gets its own
 * HeadlessWorld, whose Step() runs frames and so delivers the answers that are due. A request goes
 * in through the interface, and the simulated object's counters show what became of it. The tests
 * without the fixture control the engine's lifetime themselves: one runs with no engine, the other
 * builds two worlds in turn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/AdvertisingIdService.h"
#include "platform/device/DiskSpace.h"
#include "platform/device/RemoteSettings.h"
#include "platform/device/SimulatedAdvertisingIdService.h"
#include "platform/device/SimulatedDiskSpace.h"
#include "platform/device/SimulatedRemoteSettings.h"
#include "testing/HeadlessWorld.h"

namespace {

struct Answer {
  std::string id;
  bool tracking = false;
  std::string error;
  std::int64_t frame = -1;
};

class DeviceServices : public ::testing::Test {
 protected:
  testing_support::HeadlessWorld world;

  // The returned callback keeps a reference to `answers`, so the vector must outlive the delivery
  // of the request it is passed to.
  platform::AdvertisingIdCallback Recorder(std::vector<Answer>& answers) {
    return [&answers](const std::string& id, bool tracking, const std::string& error) {
      answers.push_back({id, tracking, error, engine::Time::FrameCount()});
    };
  }
};

TEST_F(DeviceServices, AdvertisingIdIsAnsweredInALaterFrame) {
  auto* sim = platform::SimulatedAdvertisingIdService::Current();
  ASSERT_NE(sim, nullptr);
  std::vector<Answer> answers;
  ASSERT_TRUE(platform::AdvertisingIdService::Current().RequestAdvertisingIdentifierAsync(Recorder(answers)));
  EXPECT_TRUE(answers.empty());  // never inside the request
  EXPECT_EQ(sim->PendingCount(), 1);
  world.Step();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].id, platform::SimulatedAdvertisingIdService::kZeroIdentifier);
  EXPECT_FALSE(answers[0].tracking);
  EXPECT_EQ(answers[0].error, "");
  EXPECT_EQ(sim->PendingCount(), 0);
  // Three more frames would expose an answer that stayed in the queue after its delivery.
  world.Step(3);
  EXPECT_EQ(answers.size(), 1u);  // answered once
}

TEST_F(DeviceServices, AdvertisingIdAnswerAndDelayAreScripted) {
  auto* sim = platform::SimulatedAdvertisingIdService::Current();
  sim->SetAnswer("38400000-8cf0-11bd-b23e-10b96e40000d", true, "");
  sim->SetAnswerDelayFrames(3);
  std::vector<Answer> answers;
  ASSERT_TRUE(platform::AdvertisingIdService::Current().RequestAdvertisingIdentifierAsync(Recorder(answers)));
  // The first request already holds its own answer and its delay of 3 frames, so these changes
  // reach the second request alone.
  sim->SetAnswer("", false, "Service not available");
  sim->SetAnswerDelayFrames(1);
  ASSERT_TRUE(platform::AdvertisingIdService::Current().RequestAdvertisingIdentifierAsync(Recorder(answers)));
  world.Step();
  // The second request, with a delay of 1, overtakes the first: delivery follows the due frame,
  // not the order of the requests.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].error, "Service not available");
  EXPECT_EQ(answers[0].id, "");
  // One step before and two here make the 3 frames of the first request.
  world.Step(2);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1].id, "38400000-8cf0-11bd-b23e-10b96e40000d");
  EXPECT_TRUE(answers[1].tracking);
  EXPECT_EQ(sim->RequestCount(), 2);
}

TEST_F(DeviceServices, RefusedAdvertisingIdRequestNeverCallsBack) {
  auto* sim = platform::SimulatedAdvertisingIdService::Current();
  sim->SetRefuseRequests(true);
  std::vector<Answer> answers;
  EXPECT_FALSE(platform::AdvertisingIdService::Current().RequestAdvertisingIdentifierAsync(Recorder(answers)));
  world.Step(3);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(sim->RefusedCount(), 1);
  // A refused request raises both counters, so one call gives 1 and 1.
  EXPECT_EQ(sim->RequestCount(), 1);
}

TEST_F(DeviceServices, AdvertisingIdCallbackMayRequestAgainAndThrowingIsLogged) {
  std::vector<Answer> answers;
  int calls = 0;
  platform::AdvertisingIdService::Current().RequestAdvertisingIdentifierAsync(
      [&](const std::string&, bool, const std::string&) {
        ++calls;
        // This request is made while answers are being delivered. It has to wait for the next
        // frame, so `answers` is still empty after the first step and holds one entry after the
        // second.
        platform::AdvertisingIdService::Current().RequestAdvertisingIdentifierAsync(Recorder(answers));
        // Thrown after the nested request, to show that the exception ends up in the log, does not
        // escape Step(), and leaves the new request in place.
        throw std::runtime_error("callback failed");
      });
  world.Step();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(answers.empty());
  EXPECT_GE(world.CountLog(engine::LogType::Exception), 1);
  world.Step();
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(DeviceServices, RemoteSettingsLookupAndUpdateNotification) {
  auto* sim = platform::SimulatedRemoteSettings::Current();
  ASSERT_NE(sim, nullptr);
  platform::RemoteSettings& settings = platform::RemoteSettings::Current();
  int updates = 0;
  int seenTimeout = 0;
  settings.Updated().Subscribe([&] {
    ++updates;
    // Reads the value inside the handler, which proves that the new settings are already visible
    // when the event is raised.
    seenTimeout = platform::RemoteSettings::Current().GetInt("Timeout", 15);
  });
  EXPECT_EQ(settings.GetInt("Timeout", 15), 15);
  EXPECT_FALSE(settings.HasKey("Timeout"));
  sim->SetInt("Timeout", 20);
  EXPECT_EQ(updates, 0);  // values alone announce nothing
  sim->TriggerUpdate();
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(seenTimeout, 20);
  EXPECT_TRUE(settings.HasKey("Timeout"));
  sim->Remove("Timeout");
  EXPECT_EQ(settings.GetInt("Timeout", 15), 15);
  // The three entries are the GetInt calls before the update, in the handler and after the
  // removal. The two HasKey calls leave no entry.
  EXPECT_EQ(sim->LookedUpKeys(), (std::vector<std::string>{"Timeout", "Timeout", "Timeout"}));
  EXPECT_EQ(sim->UpdateCount(), 1);
}

TEST_F(DeviceServices, DiskSpaceIsRealUnlessScripted) {
  auto* sim = platform::SimulatedDiskSpace::Current();
  ASSERT_NE(sim, nullptr);
  EXPECT_GT(platform::DiskSpace::Current().FreeMegabytes(), 0);
  sim->SetFreeMegabytes(150);
  EXPECT_EQ(platform::DiskSpace::Current().FreeMegabytes(), 150);
  // A scripted kUnknown is still a scripted answer. Only the empty optional below goes back to the
  // real disk.
  sim->SetFreeMegabytes(platform::DiskSpace::kUnknown);
  EXPECT_EQ(platform::DiskSpace::Current().FreeMegabytes(), platform::DiskSpace::kUnknown);
  sim->SetFreeMegabytes(std::nullopt);
  EXPECT_GT(platform::DiskSpace::Current().FreeMegabytes(), 0);
  // Scripted and real answers count alike: two real queries, the 150 and the kUnknown make 4.
  EXPECT_EQ(sim->QueryCount(), 4);
}

TEST_F(DeviceServices, ServicesCanBeReplacedAndRestored) {
  class FixedDisk final : public platform::DiskSpace {
   public:
    long long FreeMegabytes() override { return 42; }
  };
  platform::DiskSpace::SetCurrent(std::make_shared<FixedDisk>());
  EXPECT_EQ(platform::DiskSpace::Current().FreeMegabytes(), 42);
  // The slot now holds a FixedDisk, which is not the simulated type, so the simulated accessor
  // gives null.
  EXPECT_EQ(platform::SimulatedDiskSpace::Current(), nullptr);
  platform::DiskSpace::SetCurrent(nullptr);
  EXPECT_NE(platform::SimulatedDiskSpace::Current(), nullptr);
}

TEST(DeviceServicesWithoutEngine, RefuseAndFallBack) {
  // The checks below reach the fallbacks only if no earlier test has left an engine alive.
  ASSERT_EQ(engine::Engine::Current(), nullptr);
  bool called = false;
  EXPECT_FALSE(platform::AdvertisingIdService::Current().RequestAdvertisingIdentifierAsync(
      [&](const std::string&, bool, const std::string&) { called = true; }));
  EXPECT_FALSE(called);
  EXPECT_EQ(platform::RemoteSettings::Current().GetInt("AbTestValue", 1), 1);
  // With no engine the query stops before it touches the data folder.
  EXPECT_EQ(platform::DiskSpace::Current().FreeMegabytes(), platform::DiskSpace::kUnknown);
}

// Each engine has its own services: scripting one world does not leak into the next.
TEST(DeviceServicesPerEngine, FreshServicesForEachEngine) {
  {
    // The inner scope destroys this world before the second is built, so the refusal and the value
    // 2 must vanish with it.
    testing_support::HeadlessWorld first;
    platform::SimulatedAdvertisingIdService::Current()->SetRefuseRequests(true);
    platform::SimulatedRemoteSettings::Current()->SetInt("AbTestValue", 2);
  }
  testing_support::HeadlessWorld second;
  // The service accepts an empty callback at request time, so the test for emptiness has to happen
  // at delivery.
  EXPECT_TRUE(platform::AdvertisingIdService::Current().RequestAdvertisingIdentifierAsync({}));
  EXPECT_EQ(platform::RemoteSettings::Current().GetInt("AbTestValue", 1), 1);
  second.Step();  // an empty callback is skipped
}

}  // namespace
