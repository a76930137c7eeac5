// The service manager's notification protocol, through libsystemd's sd_notify, which reads the socket
// and the watchdog interval from the environment.
#include "platform/system/service_notification.h"

#include <systemd/sd-daemon.h>

#include <algorithm>
#include <chrono>

#include "platform/device/clock.h"
#include "platform/device/display_driver.h"

namespace plat {
namespace {

using Clock = std::chrono::steady_clock;

struct Notification {
  bool started = false;      // READY=1 sent (or nobody to send it to)
  Clock::duration period{};  // half the watchdog interval; zero: no watchdog
  Clock::time_point nextPing;
};

Notification& notification() {
  static Notification n;
  return n;
}

void start(Notification& n) {
  n.started = true;
  sd_notify(0, "READY=1");
  uint64_t usec = 0;
  if (sd_watchdog_enabled(0, &usec) <= 0 || usec == 0) return;
  n.period = std::chrono::microseconds(std::max<uint64_t>(usec / 2, 1));
  n.nextPing = Clock::now() + n.period;
}

}  // namespace

void notifyServiceManager() {
  Notification& n = notification();
  if (!n.started) start(n);
  if (n.period == Clock::duration::zero() || Clock::now() < n.nextPing) return;
  sd_notify(0, "WATCHDOG=1");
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
