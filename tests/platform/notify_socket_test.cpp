// The notification protocol's reading of its variables as outside input, and its sends: to a path and
// to an abstract name, dropped rather than blocking when nobody reads them.
#include "platform/system/notify_socket.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

using plat::NotifyAddress;
using plat::notifyAddress;
using plat::sendNotification;
using plat::watchdogInterval;

constexpr size_t kPathRoom = sizeof(sockaddr_un::sun_path);

// A datagram socket bound at address; closed with the object.
class Listener {
 public:
  Listener(const sockaddr_un& address, socklen_t length) {
    fd_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    bound_ = fd_ >= 0 && bind(fd_, reinterpret_cast<const sockaddr*>(&address), length) == 0;
  }
  ~Listener() { close(fd_); }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  bool bound() const { return bound_; }
  std::string next() {
    char buffer[64];
    ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    return n < 0 ? "(nothing)" : std::string(buffer, size_t(n));
  }

 private:
  int fd_ = -1;
  bool bound_ = false;
};

// The abstract name as a listener binds it: the leading zero and the name's bytes, nothing after.
Listener abstractListener(const std::string& name) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  name.copy(address.sun_path + 1, kPathRoom - 1);
  return Listener(address, socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size()));
}

Listener pathListener(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, kPathRoom - 1);
  return Listener(address, sizeof address);
}

TEST(NotifySocket, WatchdogIntervalOnlyFromAWholeNumberForThisProcess) {
  const pid_t self = getpid();
  const std::string me = std::to_string(self), other = std::to_string(self + 1);
  struct Case {
    const char* usec;
    const char* pid;
    uint64_t interval;
  } cases[] = {
      {"100000", nullptr, 100000},
      {"100000", "", 100000},
      {"100000", me.c_str(), 100000},
      {"100000", other.c_str(), 0},
      {"100000", "12x", 0},
      {"100000", "-1", 0},
      {nullptr, nullptr, 0},
      {"", nullptr, 0},
      {"0", nullptr, 0},
      {"-100000", nullptr, 0},
      {"100000 ", nullptr, 0},
      {"1e6", nullptr, 0},
      {"99999999999999999999999", nullptr, 0},
      {"18446744073709551615", nullptr, 18446744073709551615u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(watchdogInterval(c.usec, c.pid, self), c.interval)
        << (c.usec ? c.usec : "(unset)") << " for " << (c.pid ? c.pid : "(unset)");
  }
}

TEST(NotifySocket, AddressesThatDoNotFitOrAreNoSocketAreNowhere) {
  const std::string longest = "/" + std::string(kPathRoom - 2, 'p');   // and its zero: the whole room
  const std::string abstract = "@" + std::string(kPathRoom - 1, 'a');  // no zero after it
  struct Case {
    std::string value;
    bool fits;
  } cases[] = {
      {"", false},           {"notify", false},       {"./notify", false},
      {"/run/notify", true}, {longest, true},         {longest + "p", false},
      {abstract, true},      {abstract + "a", false}, {"@/org/example/notify", true},
  };
  EXPECT_EQ(notifyAddress(nullptr).length, 0u);
  for (const Case& c : cases) {
    NotifyAddress to = notifyAddress(c.value.c_str());
    EXPECT_EQ(to.length != 0, c.fits) << c.value;
    EXPECT_LE(to.length, sizeof to.address) << c.value;
  }
}

TEST(NotifySocket, ReachesAnAbstractNameAndAPath) {
  support::TempFolder folder;
  const std::string name = "quellar-notify-test-" + std::to_string(getpid());
  Listener abstract = abstractListener(name);
  Listener path = pathListener(folder / "notify");
  ASSERT_TRUE(abstract.bound() && path.bound());
  EXPECT_TRUE(sendNotification(notifyAddress(("@" + name).c_str()), "READY=1"));
  EXPECT_TRUE(sendNotification(notifyAddress((folder / "notify").c_str()), "WATCHDOG=1"));
  EXPECT_EQ(abstract.next(), "READY=1");
  EXPECT_EQ(path.next(), "WATCHDOG=1");
}

TEST(NotifySocket, DropsWhatNobodyReadsWithoutBlocking) {
  support::TempFolder folder;
  EXPECT_FALSE(sendNotification(notifyAddress((folder / "nobody").c_str()), "READY=1"));
  EXPECT_FALSE(sendNotification(NotifyAddress{}, "READY=1"));
  // A listener that never reads: its queue fills and the sends after that are dropped, not waited on.
  Listener idle = pathListener(folder / "idle");
  ASSERT_TRUE(idle.bound());
  int dropped = 0;
  for (int i = 0; i < 1000; ++i)
    dropped += !sendNotification(notifyAddress((folder / "idle").c_str()), "WATCHDOG=1");
  EXPECT_GT(dropped, 0);
  EXPECT_EQ(idle.next(), "WATCHDOG=1");
}

}  // namespace
