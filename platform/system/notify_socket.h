// The service manager's notification protocol, spoken directly: each state ("READY=1") is one datagram
// of KEY=VALUE lines on the AF_UNIX socket that NOTIFY_SOCKET names, and WATCHDOG_USEC with
// WATCHDOG_PID say whether and how often this process must ping. The values come from the environment
// and are checked as outside input: anything unusable means "no service manager", never an error.
#pragma once

#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>

#include <cstdint>
#include <string_view>

namespace plat {

// Where the notifications go; a length of zero: nowhere.
struct NotifyAddress {
  sockaddr_un address{};
  socklen_t length = 0;
};

// The socket a value of NOTIFY_SOCKET names: an absolute path, or an abstract name after "@". Nowhere
// when the value is null, empty, of another kind or too long for an address.
NotifyAddress notifyAddress(const char* value);
// The watchdog interval in microseconds that WATCHDOG_USEC and WATCHDOG_PID give the process self: zero
// when usec is null, empty, zero or not a number, or when pid (null or empty: any) is another process.
uint64_t watchdogInterval(const char* usec, const char* pid, pid_t self);
// Sends state as one datagram, never blocking and never raising SIGPIPE; false when it was dropped
// (nowhere to send, nobody listening, the listener's queue full).
bool sendNotification(const NotifyAddress& to, std::string_view state);

}  // namespace plat
