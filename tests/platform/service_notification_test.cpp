// The service manager's notification protocol against a socket the test listens on: READY=1 when the
// loop first asks for a message, WATCHDOG=1 at half the watchdog interval while it runs, and nothing
// while it hangs.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/device_fixture.h"

namespace {

// A datagram socket bound where NOTIFY_SOCKET says, for as long as the test runs.
class ServiceManager {
 public:
  explicit ServiceManager(const std::string& path) : path_(path) {
    socket_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    bound_ = socket_ >= 0 && bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    setenv("NOTIFY_SOCKET", path.c_str(), 1);
    setenv("WATCHDOG_USEC", "100000", 1);  // a ping every 50 ms
  }
  ~ServiceManager() {
    unsetenv("NOTIFY_SOCKET");
    unsetenv("WATCHDOG_USEC");
    if (socket_ >= 0) close(socket_);
    unlink(path_.c_str());
  }
  bool bound() const { return bound_; }

  // The messages that arrived since the last call.
  std::vector<std::string> received() {
    std::vector<std::string> messages;
    char buffer[256];
    for (ssize_t n; (n = recv(socket_, buffer, sizeof buffer, 0)) >= 0;)
      messages.emplace_back(buffer, size_t(n));
    return messages;
  }

 private:
  std::string path_;
  int socket_ = -1;
  bool bound_ = false;
};

void sleepMs(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

size_t count(const std::vector<std::string>& messages, const std::string& text) {
  size_t n = 0;
  for (const std::string& m : messages) n += m == text;
  return n;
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

}  // namespace
