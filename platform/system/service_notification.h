// Readiness and the watchdog for a service manager, over its notification protocol (the socket that
// NOTIFY_SOCKET names): READY=1 when the program first asks for a message, then WATCHDOG=1 every half
// of WATCHDOG_USEC. The pings go from the message loop itself, so a loop that hangs stops them and the
// service manager restarts the program. Without those variables nothing is sent.
#pragma once

#include <cstdint>

namespace plat {

// Called each time the message loop looks for a message: sends what is due.
void notifyServiceManager();
// When the next ping is due, on the display's clock; kNoDeadline without a watchdog. A loop waiting
// for input wakes for it.
int64_t nextServicePing();
// Forgets what was sent: the next device start tells the service manager again.
void resetServiceNotification();

}  // namespace plat
