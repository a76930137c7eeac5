// When to tell the service manager what: the socket and the watchdog interval are read from the
// environment once per device start.
#include "platform/system/service_notification.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/device/clock.h"
#include "platform/device/display_driver.h"
#include "platform/system/notify_socket.h"

namespace plat {
namespace {

using Clock = std::chrono::steady_clock;

// Pinging more often than a very long interval asks for is harmless, and keeps the deadlines far from
// the clock's range.
constexpr uint64_t kLongestPeriodUsec = 3'600'000'000;

struct Notification {
  bool started = false;  // READY=1 sent (or nobody to send it to)
  NotifyAddress to;
  Clock::duration period{};  // half the watchdog interval; zero: no watchdog
  Clock::time_point nextPing;
};

Notification& notification() {
  static Notification n;
  return n;
}

void start(Notification& n) {
  n.started = true;
  n.to = notifyAddress(std::getenv("NOTIFY_SOCKET"));
  if (n.to.length == 0) return;
  sendNotification(n.to, "READY=1");
  uint64_t usec = watchdogInterval(std::getenv("WATCHDOG_USEC"), std::getenv("WATCHDOG_PID"), getpid());
  if (usec == 0) return;
  n.period = std::chrono::microseconds(std::clamp<uint64_t>(usec / 2, 1, kLongestPeriodUsec));
  n.nextPing = Clock::now() + n.period;
}

}  // namespace

void notifyServiceManager() {
  Notification& n = notification();
  if (!n.started) start(n);
  if (n.period == Clock::duration::zero() || Clock::now() < n.nextPing) return;
  sendNotification(n.to, "WATCHDOG=1");
  n.nextPing = Clock::now() + n.period;
}

int64_t nextServicePing() {
  const Notification& n = notification();
  if (n.period == Clock::duration::zero()) return kNoDeadline;
  auto left = std::chrono::ceil<std::chrono::milliseconds>(n.nextPing - Clock::now()).count();
  return deviceTime() + std::max<int64_t>(left, 0);
}

void resetServiceNotification() {
  notification() = Notification{};
}

}  // namespace plat
