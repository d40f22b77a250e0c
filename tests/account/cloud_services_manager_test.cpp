/*
 * Checks that dependants start once and in order, that a failing one stops the rest, and that a
 * second game services manager is refused. Outcomes are read from a list the callbacks fill and
 * from the captured log.
 */
#include "account/cloud_services_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/services/game_services.h"
#include "platform/storage/log_capture.h"

namespace {

TEST(CloudServicesTest, TheDependantsStartInOrderAndAFailureLeavesTheRestUnstarted) {
  std::vector<std::string> started;
  {
    // Lives in its own scope so that it is gone before the failing manager is made: Initialized is
    // static and is asked about both.
    CloudServicesManager manager({[&] { started.push_back("configuration"); },
                                  [&] { started.push_back("purchases"); },
                                  [&] { started.push_back("analytics"); }});
    EXPECT_FALSE(CloudServicesManager::Initialized());
    manager.Start();
    // A second start must run nothing again; the list below holds each name once.
    manager.Start();
    EXPECT_TRUE(CloudServicesManager::Initialized());
  }
  EXPECT_EQ(started, (std::vector<std::string>{"configuration", "purchases", "analytics"}));

  started.clear();
  Engine::LogCapture log;
  CloudServicesManager failing({[&] { started.push_back("configuration"); },
                                [] { throw std::runtime_error("no store"); },
                                [&] { started.push_back("analytics"); }});
  // The exception must not leave Start; it ends up in the log instead.
  failing.Start();
  EXPECT_EQ(started, (std::vector<std::string>{"configuration"}));
  EXPECT_FALSE(CloudServicesManager::Initialized());
  EXPECT_EQ(log.Count("no store"), 1);
}

TEST(GameServicesTest, UnavailableServicesFailToAuthenticateAndASecondManagerIsRefused) {
  Engine::LogCapture log;
  Engine::UnavailableGameServices services;
  GameCenterManager first(services);
  GameCenterManager second(services);
  EXPECT_EQ(log.Count("GameCenterManager manager is being initialized more than once"), 1);
  first.Start();
  // Both are started, yet one failure is expected below, as the refused manager reports none.
  second.Start();
  EXPECT_EQ(log.Count("failed to authenticate"), 0);  // the answer comes in a later frame
  services.Poll();
  EXPECT_EQ(log.Count("GameCenterManager, failed to authenticate with Game Center."), 1);
}

}  // namespace
