// A service manager's end of the notification protocol for tests: a datagram socket bound at a path,
// named by NOTIFY_SOCKET with a short WATCHDOG_USEC for as long as it lives, so that the device in
// this process and the programs it starts send it their READY=1 and WATCHDOG=1.
#pragma once

#include <string>
#include <vector>

namespace support {

class ServiceManager {
 public:
  explicit ServiceManager(const std::string& path);
  ~ServiceManager();
  ServiceManager(const ServiceManager&) = delete;
  ServiceManager& operator=(const ServiceManager&) = delete;

  bool bound() const { return bound_; }
  // The messages that arrived since the last call.
  std::vector<std::string> received();

 private:
  std::string path_;
  int socket_ = -1;
  bool bound_ = false;
};

// How many of messages are text.
size_t count(const std::vector<std::string>& messages, const std::string& text);

}  // namespace support
