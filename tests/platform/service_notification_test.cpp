// The service manager's notification protocol against a socket the test listens on: READY=1 when the
// loop first asks for a message, WATCHDOG=1 at half the watchdog interval while it runs, and nothing
// while it hangs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/device_fixture.h"
#include "tests/support/service_manager.h"

namespace {

using support::count;
using support::ServiceManager;

void sleepMs(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

class ServiceNotification : public support::DeviceTest {};

TEST_F(ServiceNotification, ReadyThenWatchdogPingsOnlyWhileTheLoopRuns) {
  ServiceManager manager(device().folder() / "notify");
  ASSERT_TRUE(manager.bound());
  std::vector<std::string> running, hung, again;
  // The loop runs between the steps: 40 steps of 10 ms are 400 ms of a working loop.
  auto work = [&](int steps) {
    for (int i = 0; i < steps; ++i) device().then([] { sleepMs(10); });
  };
  work(40);
  device().then([&] {
    running = manager.received();
    sleepMs(400);  // the loop hangs in a handler
    hung = manager.received();
  });
  work(20);
  device().then([&] { again = manager.received(); });
  ASSERT_TRUE(device().run());
  ASSERT_FALSE(running.empty());
  EXPECT_EQ(running.front(), "READY=1");
  EXPECT_EQ(count(running, "READY=1"), 1u);
  EXPECT_GE(count(running, "WATCHDOG=1"), 4u) << "about eight in 400 ms";
  EXPECT_EQ(count(running, "WATCHDOG=1"), running.size() - 1);
  EXPECT_TRUE(hung.empty()) << "no pings while the loop hangs";
  EXPECT_GE(count(again, "WATCHDOG=1"), 1u) << "pings again once it runs";
}

TEST_F(ServiceNotification, AnIntervalBeyondTheClocksRangeIsNoPingStorm) {
  ServiceManager manager(device().folder() / "notify");
  ASSERT_TRUE(manager.bound());
  setenv("WATCHDOG_USEC", "18446744073709551615", 1);
  for (int i = 0; i < 20; ++i) device().then([] { sleepMs(5); });
  std::vector<std::string> messages;
  device().then([&] { messages = manager.received(); });
  ASSERT_TRUE(device().run());
  EXPECT_EQ(messages, std::vector<std::string>{"READY=1"});
}

}  // namespace
