// The shell's parts and what they share: start-up and the window manager's hooks (shell.cpp), its
// windows and drawing (shell_windows.cpp), the navigation bar, the menu bars, the pop-up menu, the
// running dialogs and the busy cursor. Everything runs on the user-interface thread.
#pragma once

#include <string>

#include "platform/device/device_description.h"
#include "platform/device/display_driver.h"
#include "platform/shell/shell_layout.h"
#include "platform/win_window.h"

namespace plat {

// ---- Start and stop (shell.cpp) ----------------------------------------------------------------

// Installs the window manager's hooks, makes the fonts and creates the navigation bar (device::start).
void startShell();
// Removes the hooks, destroys the bars, closes an open menu, frees the fonts and forgets every flag
// (device::stop; the menus the program left are freed after its windows).
void stopShell();
ShellMetrics shellMetrics();

// ---- Shell windows and drawing (shell_windows.cpp) ---------------------------------------------

// A topmost, never activated window of the shell, left out of the window list, owned by owner.
HWND createShellWindow(LPCWSTR className, WNDPROC proc, const RECT& rect, HWND owner, bool visible);
int shellTextWidth(const std::u16string& text, bool bold);
void shellFill(HDC dc, const RECT& rect, COLORREF color);
void shellFrame(HDC dc, const RECT& rect, COLORREF color);
void shellLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF color, int width);
// One line of text in the rectangle, cut at its edges; format adds DT_LEFT, DT_CENTER or DT_RIGHT.
void shellText(HDC dc, const std::u16string& text, const RECT& rect, COLORREF color, UINT format, bool bold);
// Makes the shell's fonts (startShell: the program's objects are counted from then on) and frees them
// (stopShell).
void makeShellFonts();
void releaseShellFonts();

// ---- Navigation bar (nav_bar.cpp) --------------------------------------------------------------

void createNavBar();
// Reads the active window's title and ok button again and repaints the bar when they changed.
void refreshNavBar();
bool navBarInput(const InputEvent& event);  // a stylus gesture that started on the bar
void describeNavBar(DeviceDescription& description);
void forgetNavBarWindow(HWND window);
void resetNavBar();
void setDoneButton(HWND window, bool shown);

// ---- Menu bars (menu_bar.cpp) ------------------------------------------------------------------

// Shows the active window's menu bar and hides the others.
void refreshMenuBars();
bool menuBarInput(const InputEvent& event);
void describeMenuBar(DeviceDescription& description);
void forgetMenuBarWindow(HWND window);
void resetMenuBars();
// A menu bar with no keys for the window (a dialog's).
HWND createEmptyMenuBar(HWND owner);

// ---- Pop-up menu (popup_menu.cpp) --------------------------------------------------------------

// While a menu is open it takes every stylus gesture and key.
bool popupInput(const InputEvent& event);
// Closes an open menu without a choice; false when none is open.
bool cancelPopup();
void describePopup(DeviceDescription& description);
void resetPopup();

// ---- Busy cursor (busy_cursor.cpp) -------------------------------------------------------------

bool shellBusy();

}  // namespace plat
