#include "platform/base/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Engine {
namespace {

TEST(Event, RaisingSurvivesHandlersThatSubscribeOrUnsubscribe) {
  Event<int> event;
  std::vector<int> calls;
  Subscription second;
  Subscription added;
  auto first = event.Subscribe([&](int v) {
    calls.push_back(v);
    second.Reset();  // a later handler removed during the raise is skipped
    if (!added.Active()) {
      added = event.Subscribe([&](int w) { calls.push_back(100 + w); });  // from the next raise
    }
  });
  second = event.Subscribe([&](int v) { calls.push_back(10 + v); });
  event.Raise(1);
  EXPECT_EQ(calls, (std::vector<int>{1}));
  calls.clear();
  event.Raise(2);
  EXPECT_EQ(calls, (std::vector<int>{2, 102}));
}

TEST(Event, AHandlerMayDestroyTheObjectThatHoldsTheEvent) {
  struct Sender {
    Event<> Done;
  };
  auto sender = std::make_unique<Sender>();
  int later = 0;
  sender->Done.Bind([&] { sender.reset(); });
  sender->Done.Bind([&] { ++later; });
  sender->Done.Raise();
  EXPECT_EQ(sender, nullptr);
  EXPECT_EQ(later, 0);  // the rest are skipped once the event is gone
}

TEST(Event, SubscriptionsEndWithTheirOwnersAndMayOutliveTheEvent) {
  Subscription kept;
  int calls = 0;
  {
    Event<> event;
    {
      Subscriptions owner;
      owner += event.Subscribe([&] { ++calls; });
      event.Raise();
    }
    event.Raise();
    kept = event.Subscribe([&] { ++calls; });
  }
  kept.Reset();  // the event is gone: nothing to remove, nothing breaks
  EXPECT_EQ(calls, 1);
}

TEST(Event, BoundMethodsAreSkippedOnceTheirObjectIsGone) {
  struct Listener : Trackable {
    int calls = 0;
    void OnDone(int n) { calls += n; }
  };
  Event<int> event;
  auto listener = std::make_unique<Listener>();
  event.Bind(Handle<Listener>(listener.get()), &Listener::OnDone);
  event.Raise(2);
  EXPECT_EQ(listener->calls, 2);
  Handle<Listener> handle(listener.get());
  listener.reset();
  EXPECT_FALSE(handle);
  event.Raise(3);  // must not touch the freed listener
}

}  // namespace
}  // namespace Engine
