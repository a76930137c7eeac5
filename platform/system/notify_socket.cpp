#include "platform/system/notify_socket.h"

#include <unistd.h>

#include <charconv>
#include <cstddef>
#include <cstring>

namespace plat {
namespace {

// A whole decimal number in value, or false (empty, a sign, trailing bytes, out of range).
template <typename T>
bool parseNumber(const char* value, T& number) {
  const char* end = value + std::strlen(value);
  auto [stop, error] = std::from_chars(value, end, number);
  return error == std::errc() && stop == end && value != end;
}

bool isEmpty(const char* value) {
  return value == nullptr || *value == '\0';
}

}  // namespace

NotifyAddress notifyAddress(const char* value) {
  NotifyAddress to;
  if (isEmpty(value) || (value[0] != '/' && value[0] != '@')) return to;
  size_t size = std::strlen(value);
  bool abstract = value[0] == '@';
  // A path needs room for its terminating zero; an abstract name is its bytes alone, the "@" becoming
  // the leading zero.
  if (size + (abstract ? 0 : 1) > sizeof to.address.sun_path) return to;
  to.address.sun_family = AF_UNIX;
  std::memcpy(to.address.sun_path, value, size);
  if (abstract) to.address.sun_path[0] = '\0';
  to.length = socklen_t(offsetof(sockaddr_un, sun_path) + size + (abstract ? 0 : 1));
  return to;
}

uint64_t watchdogInterval(const char* usec, const char* pid, pid_t self) {
  uint64_t interval = 0;
  if (isEmpty(usec) || !parseNumber(usec, interval)) return 0;
  if (isEmpty(pid)) return interval;
  pid_t owner = 0;
  return parseNumber(pid, owner) && owner == self ? interval : 0;
}

bool sendNotification(const NotifyAddress& to, std::string_view state) {
  if (to.length == 0) return false;
  int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  ssize_t sent = sendto(fd, state.data(), state.size(), MSG_NOSIGNAL,
                        reinterpret_cast<const sockaddr*>(&to.address), to.length);
  close(fd);
  return sent == ssize_t(state.size());
}

}  // namespace plat
