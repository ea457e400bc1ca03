/*
 * Exercises ServiceSlot with two tiny services, one with DeliverCompletions and PrepareFallback
 * and one with neither, so both outcomes of the template's compile-time checks are built. The
 * tests follow an instance through an engine's life, the per-frame delivery and calls made with no
 * engine. The fallback instances are process-wide statics, so what one test does to them is still
 * there for later tests in the same process.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ServiceSlot.h"
#include "testing/HeadlessWorld.h"

namespace {

class SimulatedChime;

// A service with answers to deliver, as most phone services have.
class Chime : public platform::ServiceSlot<Chime, SimulatedChime> {
 public:
  virtual ~Chime() = default;
  virtual bool Ring() = 0;
  virtual void DeliverCompletions() = 0;
};

class SimulatedChime final : public Chime {
 public:
  bool Ring() override {
    ++rings;
    return !refuse;
  }
  void DeliverCompletions() override { ++deliveries; }
  // Applied once, on the first use of the fallback; instances made for an engine keep refuse
  // false, so their Ring succeeds.
  static void PrepareFallback(SimulatedChime& fallback) { fallback.refuse = true; }
  static SimulatedChime* Current() { return CurrentSimulated(); }

  bool refuse = false;
  int rings = 0;
  int deliveries = 0;
};

// A service with nothing to deliver and no special fallback.
class SimulatedLamp;
class Lamp : public platform::ServiceSlot<Lamp, SimulatedLamp> {
 public:
  virtual ~Lamp() = default;
  virtual int Brightness() = 0;
};
class SimulatedLamp final : public Lamp {
 public:
  int Brightness() override { return 7; }
};

class FixedLamp final : public Lamp {
 public:
  int Brightness() override { return 42; }
};

}  // namespace

// These stand outside the unnamed namespace because an explicit instantiation must sit in a
// namespace that encloses the template.
template class platform::ServiceSlot<Chime, SimulatedChime>;
template class platform::ServiceSlot<Lamp, SimulatedLamp>;

namespace {

TEST(ServiceSlotTest, EachEngineStartsWithItsOwnSimulatedServiceThatCanBeReplacedAndRestored) {
  {
    testing_support::HeadlessWorld first;
    ASSERT_NE(SimulatedChime::Current(), nullptr);
    EXPECT_EQ(&Chime::Current(), SimulatedChime::Current());
    EXPECT_TRUE(Chime::Current().Ring());
    EXPECT_EQ(SimulatedChime::Current()->rings, 1);
    EXPECT_EQ(Lamp::Current().Brightness(), 7);

    Lamp::SetCurrent(std::make_shared<FixedLamp>());
    EXPECT_EQ(Lamp::Current().Brightness(), 42);
    // FixedLamp is a Lamp but not a SimulatedLamp, so the dynamic_cast gives null.
    EXPECT_EQ(Lamp::CurrentSimulated(), nullptr);
    Lamp::SetCurrent(nullptr);
    EXPECT_EQ(Lamp::Current().Brightness(), 7);
    EXPECT_NE(Lamp::CurrentSimulated(), nullptr);
  }
  testing_support::HeadlessWorld second;
  EXPECT_EQ(SimulatedChime::Current()->rings, 0);  // nothing carried over from the first engine
}

TEST(ServiceSlotTest, CompletionsAreDeliveredOnceAFrameToTheServiceInPlace) {
  testing_support::HeadlessWorld world;
  // The frame system is added on first access, so this call must come before Step for the frames
  // to be counted.
  SimulatedChime* first = SimulatedChime::Current();
  world.Step(3);
  EXPECT_EQ(first->deliveries, 3);
  SimulatedChime::Current();  // asking again adds no second hook
  world.Step();
  EXPECT_EQ(first->deliveries, 4);

  auto replacement = std::make_shared<SimulatedChime>();
  Chime::SetCurrent(replacement);  // the first one is released here
  // The frame system looks up the holder's service anew each frame, so the replacement gets both
  // deliveries without a hook of its own; `first` dangles from here on.
  world.Step(2);
  EXPECT_EQ(replacement->deliveries, 2);
}

TEST(ServiceSlotTest, WithoutAnEngineCallsReachThePreparedFallbackAndReplacingDoesNothing) {
  ASSERT_EQ(engine::Engine::Current(), nullptr);
  EXPECT_FALSE(Chime::Current().Ring());  // prepared to refuse: nothing could deliver an answer
  EXPECT_EQ(&Chime::Current(), &Chime::Current());
  // SetCurrent returns early without an engine, so the FixedLamp is dropped and 7 is read, not 42.
  Lamp::SetCurrent(std::make_shared<FixedLamp>());
  EXPECT_EQ(Lamp::Current().Brightness(), 7);
}

}  // namespace
