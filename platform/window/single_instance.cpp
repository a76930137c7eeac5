// Finding and raising top-level windows of other processes of the same user. Each top-level window
// with a title listens on an abstract Unix socket named from the user, its class and its title; the
// kernel frees such a name when the process ends in any way, so a crashed process leaves nothing that
// blocks a new start. Both sides check that the peer runs as the same user. One listener thread
// answers requests and hands raise requests to the user-interface thread through wakeDisplay().
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/device/display_driver.h"
#include "platform/device/limits.h"
#include "platform/window/window_manager.h"

namespace plat {
namespace {

constexpr int kReplyTimeoutMs = 1000;   // a peer that does not answer in time is taken as absent
constexpr int kRequestTimeoutMs = 200;  // a client that does not send its request in time is dropped
constexpr uintptr_t kRemoteBase = uintptr_t(0x7E) << 32;  // outside the range of every handle table
static_assert(sizeof(uintptr_t) == 8, "remote window handles need 64-bit handles");

enum Request : char { kFind = 'F', kRaise = 'R' };
constexpr char kYes = 'Y', kNo = 'N';

struct Listener {
  int id = 0;
  int fd = -1;
  std::u16string className;  // folded
  std::u16string title;      // folded
  HWND window = nullptr;
};

struct Remote {
  std::u16string className;
  std::u16string title;
};

// ---- Names and the wire format ---------------------------------------------------------------------

std::string& scope() {
  static std::string s;
  return s;
}

sockaddr_un socketAddress(const std::u16string& className, const std::u16string& title, socklen_t& length) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a over the scope and both folded names, split by 0s
  auto mixByte = [&](unsigned byte) { hash = (hash ^ byte) * 1099511628211ull; };
  auto mix = [&](const std::u16string& s) {
    for (char16_t c : s) {
      mixByte(c & 0xFF);
      mixByte(c >> 8);
    }
  };
  for (char c : scope()) mixByte(static_cast<unsigned char>(c));
  mix(std::u16string(1, u'\0'));
  mix(foldCase(className));
  mix(std::u16string(1, u'\0'));
  mix(foldCase(title));
  char name[96];
  int n = std::snprintf(name, sizeof name, "plat-window/%u/%016llx", static_cast<unsigned>(geteuid()),
                        static_cast<unsigned long long>(hash));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path + 1, name, static_cast<size_t>(n));  // leading 0: the abstract namespace
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<size_t>(n));
  return address;
}

bool peerIsSameUser(int fd) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == geteuid();
}

void appendUnits(std::string& out, const std::u16string& s) {
  uint16_t n = static_cast<uint16_t>(s.size());
  out.append(reinterpret_cast<const char*>(&n), 2);
  out.append(reinterpret_cast<const char*>(s.data()), s.size() * 2);
}

std::string encodeRequest(Request op, const std::u16string& className, const std::u16string& title) {
  std::string out(1, op);
  appendUnits(out, className);
  appendUnits(out, title);
  return out;
}

// Reads exactly size bytes, waiting at most timeoutMs for each piece.
bool readFully(int fd, void* data, size_t size, int timeoutMs) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    pollfd waiting{fd, POLLIN, 0};
    if (poll(&waiting, 1, timeoutMs) <= 0) return false;
    ssize_t got = recv(fd, p, size, 0);
    if (got <= 0) return false;
    p += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

bool readUnits(int fd, std::u16string& out) {
  uint16_t n = 0;
  if (!readFully(fd, &n, 2, kRequestTimeoutMs) || n > kMaxInstanceNameUnits) return false;
  out.resize(n);
  return readFully(fd, out.data(), n * 2u, kRequestTimeoutMs);
}

// Sends a request to the process that holds the name; true when it answers yes.
bool ask(Request op, const std::u16string& className, const std::u16string& title) {
  if (className.size() > kMaxInstanceNameUnits || title.size() > kMaxInstanceNameUnits) return false;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  socklen_t length;
  sockaddr_un address = socketAddress(className, title, length);
  std::string request = encodeRequest(op, className, title);
  char reply = kNo;
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && peerIsSameUser(fd) &&
            send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size()) &&
            readFully(fd, &reply, 1, kReplyTimeoutMs) && reply == kYes;
  close(fd);
  return ok;
}

// ---- The listener thread ---------------------------------------------------------------------------

class Service {
 public:
  ~Service() { stop(); }

  void add(Listener listener) {
    start();
    std::lock_guard<std::mutex> guard(lock_);
    listeners_.push_back(std::move(listener));
    ++requested_;
    signal();
  }

  // Takes the listener out and closes its socket once the thread no longer watches it.
  void remove(int id) {
    std::unique_lock<std::mutex> guard(lock_);
    auto it =
        std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
    if (it == listeners_.end()) return;
    int fd = it->fd;
    listeners_.erase(it);
    uint64_t mine = ++requested_;
    signal();
    if (acknowledged_.wait_for(guard, std::chrono::seconds(2), [&] { return acknowledgedCount_ >= mine; }))
      close(fd);  // else the thread is stuck somewhere: leaking the socket is safer than closing it under it
  }

  std::vector<HWND> takeRaises() {
    std::lock_guard<std::mutex> guard(lock_);
    pending_ = false;
    return std::exchange(raises_, {});
  }
  bool pending() const { return pending_; }

  void stop() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard<std::mutex> guard(lock_);
      stopping_ = true;
      signal();
    }
    thread_.join();
    for (const Listener& l : listeners_) close(l.fd);
    listeners_.clear();
    raises_.clear();
    pending_ = false;
    stopping_ = false;
    close(control_[0]);
    close(control_[1]);
    control_[0] = control_[1] = -1;
  }

 private:
  void start() {
    if (thread_.joinable()) return;
    if (pipe2(control_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    thread_ = std::thread([this] { run(); });
  }

  void signal() {
    char c = 1;
    if (control_[1] >= 0) (void)!write(control_[1], &c, 1);
  }

  void run() {
    for (;;) {
      std::vector<Listener> watched;
      {
        std::lock_guard<std::mutex> guard(lock_);
        if (stopping_) return;
        watched = listeners_;
        acknowledgedCount_ = requested_;
      }
      acknowledged_.notify_all();
      std::vector<pollfd> fds{{control_[0], POLLIN, 0}};
      for (const Listener& l : watched) fds.push_back(pollfd{l.fd, POLLIN, 0});
      if (poll(fds.data(), fds.size(), -1) < 0) continue;
      if (fds[0].revents) {
        char drain[64];
        while (read(control_[0], drain, sizeof drain) > 0) {
        }
        continue;
      }
      for (size_t i = 1; i < fds.size(); ++i)
        if (fds[i].revents & POLLIN) acceptFrom(watched[i - 1]);
    }
  }

  void acceptFrom(const Listener& listener) {
    int connection = accept4(listener.fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) return;
    serve(connection, listener);
    close(connection);
  }

  void serve(int connection, const Listener& listener) {
    char op = 0;
    std::u16string className, title;
    if (!peerIsSameUser(connection) || !readFully(connection, &op, 1, kRequestTimeoutMs) ||
        !readUnits(connection, className) || !readUnits(connection, title))
      return;
    bool match = (op == kFind || op == kRaise) && foldCase(className) == listener.className &&
                 foldCase(title) == listener.title;
    char reply = match ? kYes : kNo;
    send(connection, &reply, 1, MSG_NOSIGNAL);
    if (!match || op != kRaise) return;
    {
      std::lock_guard<std::mutex> guard(lock_);
      raises_.push_back(listener.window);
      pending_ = true;
    }
    wakeDisplay();
  }

  std::mutex lock_;
  std::condition_variable acknowledged_;
  std::vector<Listener> listeners_;
  uint64_t requested_ = 0;
  uint64_t acknowledgedCount_ = 0;
  std::vector<HWND> raises_;
  std::atomic<bool> pending_{false};
  bool stopping_ = false;
  int control_[2] = {-1, -1};
  std::thread thread_;
};

Service& service() {
  static Service& s = *new Service;
  return s;
}

std::vector<Remote>& remotes() {
  static std::vector<Remote>& list = *new std::vector<Remote>;
  return list;
}

int nextListenerId() {
  static int id = 0;
  return ++id;
}

const Remote* remoteOf(HWND window) {
  uintptr_t v = reinterpret_cast<uintptr_t>(window);
  if (v <= kRemoteBase || v - kRemoteBase > remotes().size()) return nullptr;
  return &remotes()[v - kRemoteBase - 1];
}

}  // namespace

void setInstanceScope(const std::string& s) {
  scope() = s;
}

namespace {

// The windows published now, by handle: the listener's id and the folded title it is published under.
struct Published {
  int id = 0;
  std::u16string title;
};

std::map<HWND, Published>& published() {
  static std::map<HWND, Published> windows;
  return windows;
}

// A top-level window of the program with a title is named for the other processes.
bool wantsPublishing(const Window& w) {
  return !w.parent && !w.isChild() && !w.shellOwned && !w.text.empty() &&
         w.text.size() <= kMaxInstanceNameUnits;
}

void publish(Window& window) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return;
  socklen_t length;
  sockaddr_un address = socketAddress(window.windowClass->name, window.text, length);
  // A name in use belongs to a live process (or to another window here with the same class and title).
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, 8) != 0) {
    close(fd);
    return;
  }
  int id = nextListenerId();
  service().add(Listener{id, fd, foldCase(window.windowClass->name), foldCase(window.text), window.handle});
  published()[window.handle] = Published{id, foldCase(window.text)};
}

void unpublish(HWND window) {
  auto it = published().find(window);
  if (it == published().end()) return;
  service().remove(it->second.id);
  published().erase(it);
}

// A window is published while it is a top-level window with a title, under its title of the moment.
void onWindowChange(WindowChange change, HWND handle) {
  if (change == WindowChange::Activated || change == WindowChange::Shown || change == WindowChange::Hidden)
    return;
  Window* w = change == WindowChange::Destroyed ? nullptr : windowObject(handle);
  bool wanted = w && wantsPublishing(*w);
  auto it = published().find(handle);
  if (it != published().end() && wanted && it->second.title == foldCase(w->text)) return;
  unpublish(handle);
  if (wanted) publish(*w);
}

}  // namespace

void startSingleInstance() {
  setWindowObserver(WindowObserver::SingleInstance, onWindowChange);
}

HWND findRemoteWindow(const std::u16string& className, const std::u16string& title) {
  if (!ask(kFind, className, title)) return nullptr;
  std::vector<Remote>& list = remotes();
  auto same = [&](const Remote& r) {
    return foldCase(r.className) == foldCase(className) && foldCase(r.title) == foldCase(title);
  };
  auto it = std::find_if(list.begin(), list.end(), same);
  if (it == list.end() && list.size() < kMaxRemoteWindows) {
    list.push_back(Remote{className, title});
    it = list.end() - 1;
  } else if (it == list.end()) {
    static size_t reused = 0;  // the table is full: the oldest handles are given out again
    it = list.begin() + static_cast<ptrdiff_t>(reused++ % kMaxRemoteWindows);
    *it = Remote{className, title};
  }
  return reinterpret_cast<HWND>(kRemoteBase + static_cast<uintptr_t>(it - list.begin()) + 1);
}

bool isRemoteWindow(HWND window) {
  return remoteOf(window) != nullptr;
}

bool remoteWindowName(HWND window, std::u16string& className, std::u16string& title) {
  const Remote* r = remoteOf(window);
  if (!r) return false;
  className = r->className;
  title = r->title;
  return true;
}

bool raiseRemoteWindow(HWND window) {
  const Remote* r = remoteOf(window);
  return r && ask(kRaise, r->className, r->title);
}

void serviceRaiseRequests() {
  if (!service().pending()) return;
  for (HWND h : service().takeRaises()) {
    if (!windowObject(h)) continue;
    SetForegroundWindow(h);
    if (display()) display()->raise();
  }
}

void stopSingleInstance() {
  setWindowObserver(WindowObserver::SingleInstance, nullptr);
  published().clear();
  service().stop();
  remotes().clear();
  scope().clear();
}

}  // namespace plat
