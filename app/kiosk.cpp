#include "app/kiosk.h"

#include <algorithm>

#include "app/app_state.h"
#include "app/commands.h"
#include "app/language.h"
#include "app/run_dialog.h"
#include "app/screen_navigation.h"
#include "controls/busy_cursor.h"
#include "platform/win_menu.h"
#include "platform/win_system.h"
#include "platform/win_window.h"

namespace {

// Between the steps of the way back, time for the loop of what was closed to end.
constexpr UINT kStepMs = 10;

struct StartState {
  DWORD idleMs = 0;
  Language language = 0;
  int mapX = 0, mapY = 0;
  DWORD returnedAt = 0;  // the last return counts as input: the next one comes an idle time later
  bool returning = false;
};

StartState& start() {
  static StartState s;
  return s;
}

KIOSKINFO kioskInfo() {
  KIOSKINFO info{};
  info.cbSize = sizeof info;
  if (!GetKioskInfo(&info)) return KIOSKINFO{};
  return info;
}

DWORD idleMilliseconds() {
  KIOSKINFO info = kioskInfo();
  return info.fKiosk ? info.dwIdleSeconds * 1000 : 0;
}

// New content waits for the idle return, never ends a visitor's session: the program then ends and
// the device starts it again on what the content folder names now.
bool restartOnNewContent(HWND window) {
  if (!kioskInfo().fNewContent || !RestartKiosk()) return false;
  DestroyWindow(window);
  return true;
}

// Milliseconds since the later of the last input and the last return; tick counts wrap, so they are
// compared by their difference.
DWORD quietFor() {
  LASTINPUTINFO info{};
  info.cbSize = sizeof info;
  GetLastInputInfo(&info);
  DWORD latest = int32_t(info.dwTime - start().returnedAt) > 0 ? info.dwTime : start().returnedAt;
  return GetTickCount() - latest;
}

void arm(HWND window, DWORD ms) {
  SetTimer(window, kIdleTimer, std::max<DWORD>(ms, kStepMs), nullptr);
}

// Closes the open menu or the topmost dialog: false when nothing is open any more.
bool closeOne() {
  if (EndMenu()) return true;
  if (runningDialogs() == 0) return false;
  HWND top = GetActiveWindow();
  if (top && top != AppState::mainWindow) SendMessage(top, WM_CLOSE, 0, 0);
  return true;
}

void returnToStart() {
  AppState::currentDay = 0;
  AppState::savedListTop = 0;
  AppState::highlightedPlace = 0;
  AppState::mapView.setOffset(start().mapX, start().mapY);
  if (AppState::language != start().language) {
    AppState::language = start().language;
    setBusyCursor(true);
    applyLanguage();
    setBusyCursor(false);
  }
  showScreen(ScreenId::Main);
}

}  // namespace

bool kioskMode() {
  return idleMilliseconds() > 0;
}

void startIdleReturn(HWND window) {
  DWORD idle = idleMilliseconds();
  if (idle == 0) return;
  start() = StartState{
      idle, AppState::language, AppState::mapView.offsetX(), AppState::mapView.offsetY(), GetTickCount(),
      false};
  arm(window, idle);
}

bool onIdleTimer(HWND window, UINT_PTR id) {
  if (id != kIdleTimer) return false;
  StartState& s = start();
  DWORD quiet = quietFor();
  if (!s.returning && quiet < s.idleMs) {
    arm(window, s.idleMs - quiet);
    return true;
  }
  s.returning = closeOne();
  if (s.returning) {
    arm(window, kStepMs);
    return true;
  }
  if (restartOnNewContent(window)) return true;
  returnToStart();
  s.returnedAt = GetTickCount();
  arm(window, s.idleMs);
  return true;
}
