// The main window's command identifiers, the private message nothing in the program posts and its timers.
// The controls' messages are declared with the controls that post them.
#pragma once

#include "platform/win_window.h"

enum : UINT {
  IDM_CONFIRM = 1,  // the navigation bar's ok button, and the dialogs' close buttons
  IDM_EXIT = 107,
  IDM_SOFTKEY_MENU = 21013,
  IDM_LANG_RUS = 31000,
  IDM_LANG_ENG = 31001,
  IDM_LANG_GER = 31002,
  IDM_ABOUT = 32772,
  IDM_MAP = 32779,
  IDM_PROGRAM = 32780,
  IDM_HISTORY = 32781,
  IDM_CONTACTS = 32782,
  IDM_HISTORY_PAGE1 = 33001,
  IDM_HISTORY_PAGE2 = 33002,
  IDM_HISTORY_PAGE3 = 33003,
  IDM_DAY1 = 33010,
  IDM_DAY4 = 33013,
};

// wParam: the first row of the day list to show.
constexpr UINT WM_SETTOPROW = WM_USER + 2;

// The start screen's timer, and a kiosk's idle timer.
constexpr UINT_PTR kStartScreenTimer = 1;
constexpr UINT_PTR kIdleTimer = 2;
