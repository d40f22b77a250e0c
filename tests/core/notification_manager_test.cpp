/*
 * Runs the static NotificationManager calls against one manager per test and records what the
 * callbacks do. Callbacks append words to a shared list, so one comparison checks both who was
 * called and in what order. Observers are locals of the test bodies and act as the handle by which
 * registrations are added and dropped. Where a call is expected to complain, a LogCapture made
 * beforehand collects the lines.
 */
#include "core/notification_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/storage/log_capture.h"

namespace {

class NotificationManagerTest : public testing::Test {
 protected:
  // The tests never name this member; it has to exist while the static calls run.
  NotificationManager centre_;
  // Callbacks hold a reference to this list. As a fixture member it outlives the observers, which
  // end with the test body.
  std::vector<std::string> calls_;
};

TEST_F(NotificationManagerTest, DeliversInRegistrationOrderAndTwiceForATwiceRegisteredCallback) {
  NotificationObserver first;
  NotificationObserver second;
  NotificationManager::AddObserver(first, "A", [&](const Notification& n) {
    calls_.push_back("first " + std::any_cast<std::string>(n.data));
  });
  NotificationManager::AddObserver(second, "A",
                                   [&](const Notification&) { calls_.push_back("second"); });
  NotificationManager::AddObserver(first, "A",
                                   [&](const Notification&) { calls_.push_back("again"); });
  // The payload is built as a std::string because the first callback casts to exactly that type; a
  // bare literal would make the any_cast throw.
  NotificationManager::PostNotification(this, "A", std::string("data"));
  EXPECT_EQ(calls_, (std::vector<std::string>{"first data", "second", "again"}));

  calls_.clear();
  // One call without a name drops both of this observer's registrations, so "first" and "again" go
  // together.
  NotificationManager::RemoveObserver(first);
  NotificationManager::PostNotification(nullptr, "A", std::string("x"));
  EXPECT_EQ(calls_, (std::vector<std::string>{"second"}));
}

TEST_F(NotificationManagerTest, ARemovedObserverIsStillCalledInThatDeliveryButADestroyedOneIsNot) {
  NotificationObserver remover;
  NotificationObserver removed;
  auto destroyed = std::make_unique<NotificationObserver>();
  NotificationManager::AddObserver(remover, "A", [&](const Notification&) {
    calls_.push_back("remover");
    NotificationManager::RemoveObserver(removed);
    // This ends an observer whose own callback is still due in the running delivery, so the
    // delivery has to notice the loss before it gets there.
    destroyed.reset();
  });
  NotificationManager::AddObserver(removed, "A",
                                   [&](const Notification&) { calls_.push_back("removed"); });
  NotificationManager::AddObserver(*destroyed, "A",
                                   [&](const Notification&) { calls_.push_back("destroyed"); });
  NotificationManager::PostNotification(nullptr, "A");
  EXPECT_EQ(calls_, (std::vector<std::string>{"remover", "removed"}));
  // The second post shows the removal taking effect. The remover runs again, when its pointer is
  // already empty and "removed" has no registration left.
  calls_.clear();
  NotificationManager::PostNotification(nullptr, "A");
  EXPECT_EQ(calls_, (std::vector<std::string>{"remover"}));
}

TEST_F(NotificationManagerTest, AThrowingCallbackIsLoggedAndTheNextIsCalled) {
  NotificationObserver observer;
  NotificationManager::AddObserver(observer, "A",
                                   [](const Notification&) { throw std::runtime_error("broken"); });
  // An int is not a std::exception and has no what(), so the log line carries a fixed phrase
  // instead.
  NotificationManager::AddObserver(observer, "A", [](const Notification&) { throw 7; });
  NotificationManager::AddObserver(observer, "A",
                                   [&](const Notification&) { calls_.push_back("next"); });
  Engine::LogCapture log;
  NotificationManager::PostNotification(nullptr, "A");
  EXPECT_EQ(calls_, (std::vector<std::string>{"next"}));
  EXPECT_EQ(log.Count("Exception when posting notification A: broken"), 1);
  EXPECT_EQ(log.Count("Exception when posting notification A: an unknown exception"), 1);
  EXPECT_EQ(log.Lines().size(), 3U);
}

TEST_F(NotificationManagerTest, NamesAreCheckedAndRemovalByNameKeepsTheOthers) {
  NotificationObserver observer;
  Engine::LogCapture log;
  NotificationManager::AddObserver(observer, "",
                                   [&](const Notification&) { calls_.push_back("x"); });
  NotificationManager::PostNotification(nullptr, "");
  // A name without observers is not an error: the log stays at the two lines caused by the empty
  // names.
  NotificationManager::PostNotification(nullptr, "Nobody");
  EXPECT_EQ(log.Count("Null name specified for notification in AddObserver."), 1);
  EXPECT_EQ(log.Count("Null name sent to PostNotification."), 1);
  EXPECT_EQ(log.Lines().size(), 2U);

  NotificationManager::AddObserver(observer, "A",
                                   [&](const Notification&) { calls_.push_back("A"); });
  NotificationManager::AddObserver(observer, "B",
                                   [&](const Notification&) { calls_.push_back("B"); });
  // Removal with a name ends just that registration; the same observer still hears "B".
  NotificationManager::RemoveObserver(observer, "A");
  NotificationManager::PostNotification(nullptr, "A");
  NotificationManager::PostNotification(nullptr, "B");
  EXPECT_EQ(calls_, (std::vector<std::string>{"B"}));
}

}  // namespace
