/*
 * Checks who is called when an event is raised while its subscriber list changes, a subscriber
 * throws or a subscribed object is destroyed. Each test builds its own event, raises it between
 * changes and compares what the subscribers recorded. The tests that need engine objects or the
 * log create a HeadlessWorld first.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Engine.h"
#include "testing/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

struct Listener : Component {
  std::vector<int> got;
  void OnValue(int v) { got.push_back(v); }
};

TEST(EventTest, SnapshotRuleAppliesToSubscribeAndUnsubscribeDuringARaise) {
  Event<int> event;
  std::vector<std::string> calls;
  // Captured by reference, because the first callback needs an id that exists only after the
  // second Subscribe.
  Subscription second;
  event.Subscribe([&](int) {
    calls.push_back("first");
    event.Subscribe([&](int) { calls.push_back("added during raise"); });
    // The first raise still calls "second" from its snapshot. In the second raise the id matches
    // no slot, so nothing is removed.
    event.Unsubscribe(second);
  });
  second = event.Subscribe([&](int) { calls.push_back("second"); });
  event.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  event.Invoke(2);
  // "first" adds another copy of itself's lambda each raise; "second" is gone.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added during raise"}));
}

TEST(EventTest, MemberSubscriptionsHaveIdentityAndDieWithTheirObject) {
  HeadlessWorld world;
  auto* a = GameObject::Create("A")->AddComponent<Listener>();
  auto* b = GameObject::Create("B")->AddComponent<Listener>();
  Event<int> event;
  event.Subscribe(a, &Listener::OnValue);
  event.Subscribe(b, &Listener::OnValue);
  event.Subscribe(a, &Listener::OnValue);  // twice: called twice
  event.Invoke(1);
  event.Unsubscribe(a, &Listener::OnValue);  // removes one of the two
  event.Invoke(2);
  EXPECT_EQ(a->got, (std::vector<int>{1, 1, 2}));
  Destroy(b->GetGameObject());
  event.Invoke(3);  // b is skipped, not called on a destroyed object
  EXPECT_EQ(b->got, (std::vector<int>{1, 2}));
  // Three slots less the one unsubscribed leave a and b, and the raise after the destruction
  // dropped b's.
  EXPECT_EQ(event.SubscriberCount(), 1u);
  event.Unsubscribe(a, &Listener::OnValue);
  event.Unsubscribe(a, &Listener::OnValue);  // nothing left: nothing happens
  EXPECT_FALSE(event.HasSubscribers());
}

TEST(EventTest, AThrowingSubscriberIsLoggedAndTheOthersStillRun) {
  HeadlessWorld world;
  Event<> event;
  int after = 0;
  event.Subscribe([] { throw std::logic_error("subscriber broke"); });
  event.Subscribe([&] { ++after; });
  event.Invoke();
  EXPECT_EQ(after, 1);
  EXPECT_EQ(world.CountLog(LogType::Exception, "subscriber broke"), 1);
}

TEST(EventTest, OwnedCallablesStopWithTheirOwner) {
  HeadlessWorld world;
  GameObject* owner = GameObject::Create("Owner");
  auto* listener = owner->AddComponent<Listener>();
  Event<int> event;
  int calls = 0;
  // The owner is the component, so destroying it is enough to stop the callable although its
  // GameObject stays.
  event.Subscribe(listener, [&](int) { ++calls; });
  event.Invoke(1);
  Destroy(listener);
  event.Invoke(2);
  EXPECT_EQ(calls, 1);
}

}  // namespace
