/*
 * Receives service notifications for a test over a non-blocking Unix datagram socket. The
 * constructor binds it and publishes its path through the process environment, which child
 * programs inherit; received() drains what has queued up, and the destructor takes the variables,
 * the socket and its file away.
 */
#include "tests/support/service_manager.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>

namespace support {

ServiceManager::ServiceManager(const std::string& path) : path_(path) {
  socket_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  bound_ = socket_ >= 0 && bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  setenv("NOTIFY_SOCKET", path.c_str(), 1);
  setenv("WATCHDOG_USEC", "100000", 1);  // a ping every 50 ms
}

ServiceManager::~ServiceManager() {
  unsetenv("NOTIFY_SOCKET");
  unsetenv("WATCHDOG_USEC");
  if (socket_ >= 0) close(socket_);
  unlink(path_.c_str());
}

std::vector<std::string> ServiceManager::received() {
  std::vector<std::string> messages;
  char buffer[256];
  // With nothing queued, recv fails at once instead of waiting, which ends the loop; a datagram of
  // length 0 is still kept.
  for (ssize_t n; (n = recv(socket_, buffer, sizeof buffer, 0)) >= 0;)
    messages.emplace_back(buffer, size_t(n));
  return messages;
}

size_t count(const std::vector<std::string>& messages, const std::string& text) {
  size_t n = 0;
  for (const std::string& m : messages) n += m == text;
  return n;
}

}  // namespace support
