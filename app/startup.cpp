/*
 * Brings the program from its entry to a visible main window. A running copy is looked for first,
 * so a second start ends before it reads any setting or image. The display measures, language and
 * image store are then put in place ahead of the window, because the window procedure already
 * receives messages while the window is being created. Each way out of initInstance leaves the
 * busy cursor off.
 */
#include "app/startup.h"

#include "app/app_state.h"
#include "app/language_setting.h"
#include "app/main_window.h"
#include "app/program_files.h"
#include "content/image_cache.h"
#include "controls/busy_cursor.h"
#include "controls/display_metrics.h"
#include "platform/win_gdi.h"
#include "platform/win_resources.h"
#include "platform/win_shell.h"
#include "platform/win_window.h"

namespace {

constexpr UINT kTitleString = 1, kClassNameString = 2;
constexpr int kNameUnits = 100;
constexpr WORD kIcon = 101;

// The window is shortened by the menu bar's height, so that the bar does not cover it.
void makeRoomForMenuBar(HWND window) {
  if (!AppState::menuBar) return;
  RECT frame{}, bar{};
  GetWindowRect(window, &frame);
  GetWindowRect(AppState::menuBar, &bar);
  // Only the height changes: a 640 high window over a 52 high bar becomes 588. FALSE asks for no
  // repaint here, as initInstance calls UpdateWindow once the size is final.
  MoveWindow(window, frame.left, frame.top, frame.right - frame.left,
             frame.bottom - frame.top - (bar.bottom - bar.top), FALSE);
}

}  // namespace

bool initInstance(HINSTANCE instance, int showCommand) {
  AppState::instance = instance;
  SHInitExtraControls();
  WCHAR title[kNameUnits] = {}, className[kNameUnits] = {};
  LoadString(instance, kTitleString, title, kNameUnits);
  LoadString(instance, kClassNameString, className, kNameUnits);
  // A match needs both the class name and the title, so both strings must be loaded before this.
  if (HWND running = FindWindow(className, title)) {
    SetForegroundWindow(running);
    return false;
  }
  setBusyCursor(true);
  prepareStartup();
  setBusyCursor(false);
  // CreateWindowEx finds the class by this name, so registration has to succeed first.
  if (!registerMainWindowClass(instance, className)) return false;
  setBusyCursor(true);
  HWND window = CreateWindowEx(0, className, title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  if (!window) {
    setBusyCursor(false);
    return false;
  }
  makeRoomForMenuBar(window);
  ShowWindow(window, showCommand);
  UpdateWindow(window);
  SetForegroundWindow(window);
  setBusyCursor(false);
  return true;
}

void prepareStartup() {
  int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  AppState::screenWidth = width;
  AppState::resolutionClass = ResolutionClass(width, height);
  loadLanguageSetting();
  ImageCache::instance()->open(imageStorePath().c_str());
}

bool registerMainWindowClass(HINSTANCE instance, LPCWSTR className) {
  WNDCLASS windowClass{};
  // A change of width or height invalidates the whole client area, not just the newly exposed
  // strip.
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = mainWindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIcon(instance, MAKEINTRESOURCE(kIcon));
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = className;
  return RegisterClass(&windowClass) != 0;
}
