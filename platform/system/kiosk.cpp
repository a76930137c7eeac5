// The device's kiosk operation: whether it runs as a kiosk, its idle time, and new content announced
// by SIGHUP, for GetKioskInfo; the restart the program asks for.
#include "platform/system/kiosk.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/win_system.h"

namespace plat {
namespace {

struct Kiosk {
  bool on = false;
  int idleSeconds = 0;
  bool restart = false;  // RestartKiosk was called
};

Kiosk& kiosk() {
  static Kiosk k;
  return k;
}

volatile sig_atomic_t newContent = 0;

void onHangup(int) {
  newContent = 1;
}

void setHangupHandler(void (*handler)(int), struct sigaction* previous = nullptr) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGHUP, &action, previous);
}

// What SIGHUP meant before the kiosk took it, given back when the kiosk ends.
struct Hangup {
  bool taken = false;
  struct sigaction previous {};
};

Hangup& hangup() {
  static Hangup h;
  return h;
}

// A kiosk is told of new content by SIGHUP; outside kiosk mode the signal is left as it was.
void takeHangup(bool on) {
  Hangup& h = hangup();
  if (on && !h.taken) setHangupHandler(onHangup, &h.previous);
  if (!on && h.taken) sigaction(SIGHUP, &h.previous, nullptr);
  h.taken = on;
}

}  // namespace

void setKioskMode(bool on, int idleSeconds) {
  kiosk() = Kiosk{on, on ? idleSeconds : 0, false};
  newContent = 0;
  takeHangup(on);
}

bool kioskRestartRequested() {
  return kiosk().restart;
}

int restartProcess(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // Until the new run sets its handler, a further sign of new content must not end the process.
  setHangupHandler(SIG_IGN);
  execv("/proc/self/exe", argv.data());
  int error = errno;
  setHangupHandler(SIG_DFL);
  return error;
}

}  // namespace plat

BOOL GetKioskInfo(PKIOSKINFO info) {
  if (!info || info->cbSize != sizeof(KIOSKINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->fKiosk = plat::kiosk().on ? TRUE : FALSE;
  info->dwIdleSeconds = static_cast<DWORD>(plat::kiosk().idleSeconds);
  info->fNewContent = plat::kiosk().on && plat::newContent ? TRUE : FALSE;
  return TRUE;
}

BOOL RestartKiosk() {
  if (!plat::kiosk().on) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  plat::kiosk().restart = true;
  return TRUE;
}
