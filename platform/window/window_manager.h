// The window manager's objects and hooks, for the shell and the displays. Not part of the program's
// interface. Everything here runs on the user-interface thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/display_driver.h"
#include "platform/device/limits.h"
#include "platform/gdi/region.h"
#include "platform/win_window.h"

namespace plat {

// ---- Objects -----------------------------------------------------------------------------------

struct WindowClass {
  ATOM atom = 0;
  std::u16string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int windowExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  size_t windows = 0;  // live windows of the class
};

struct Window {
  HWND handle = nullptr;
  WindowClass* windowClass = nullptr;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::u16string text;
  RECT rect{};  // in the parent's client coordinates; screen coordinates without a parent
  HWND parent = nullptr;
  HWND owner = nullptr;        // top-level windows only
  std::vector<HWND> children;  // z-order, bottom to top
  UINT_PTR id = 0;             // the child id (the menu argument of a top-level window)
  HINSTANCE instance = nullptr;
  LONG_PTR userData = 0;
  std::vector<uint8_t> extra;
  Region update;  // client coordinates
  bool erase = false;
  bool beganPaint = false;  // BeginPaint ran during the current WM_PAINT
  bool destroying = false;
  bool topmost = false;      // stays above the other top-level windows
  bool shellOwned = false;   // a shell bar: left out of describeWindows
  HWND lastFocus = nullptr;  // top-level windows: the focus given back when it is activated again

  bool isChild() const { return (style & WS_CHILD) != 0; }
  bool visible() const { return (style & WS_VISIBLE) != 0; }
  bool enabled() const { return (style & WS_DISABLED) == 0; }
  LONG width() const { return rect.right - rect.left; }
  LONG height() const { return rect.bottom - rect.top; }
};

// A registered class by name (without case) or by MAKEINTRESOURCE of its atom; nullptr when none.
WindowClass* findClass(LPCWSTR name);
void resetClasses();

// The live window of a handle of this process, or nullptr.
Window* windowObject(HWND window);
// Top-level windows (and detached children), z-order from bottom to top.
const std::vector<HWND>& topLevelWindows();
// The top-level window a window belongs to (itself for a top-level one); nullptr for a detached child.
Window* topLevelOf(Window& window);
// It and its ancestors visible, up to a visible top-level window that is not a detached child.
bool isShown(const Window& window);
// Where the client area's (0, 0) lies on the screen.
POINT clientOrigin(const Window& window);
RECT screenRect(const Window& window);
// The part of the screen a window context may draw on: the client area clipped to the screen, the window's
// ancestors and the top-level windows above it, its children always taken out (every window clips its
// children), siblings above for WS_CLIPSIBLINGS. Screen coordinates; empty when the window is not shown.
Region visibleRegion(const Window& window);
// Marks every shown window under the screen rectangle for repainting (with erase): what a hidden, moved
// or destroyed window uncovers.
void invalidateScreenRect(const RECT& rect);
// Hit test: the deepest shown, enabled window under the screen point; nullptr when none.
HWND windowFromPoint(POINT screenPoint);

// The screen a top-level window of default position and size covers: below the navigation bar.
RECT defaultWindowRect();
// Height of the navigation bar and of the menu bar: 26 pixels at 96 dots per inch, scaled.
int barHeight();

// ---- Shared between the window manager's files --------------------------------------------------

enum class WindowChange : uint8_t { Created, Destroyed, Activated, TextChanged, Shown, Hidden, Moved };

void notifyWindowChange(WindowChange change, HWND window);
// Z-order among siblings (insertAfter as SetWindowPos takes it); answers whether the order changed.
bool reorderWindow(Window& window, HWND insertAfter);
// Raises a top-level window to the top of its band, then the windows it owns above it.
void bringToTop(Window& window);
// Activates a top-level window (WM_ACTIVATE to the old and the new one, then the focus).
void activateWindow(HWND window);
bool canActivate(const Window& window);
// A window is about to be hidden, detached or destroyed: the focus and the activation leave it.
void windowLeaving(Window& window);
// Forgets a freed window in the focus, activation and input state.
void forgetFocus(HWND window);
void forgetInput(HWND window);
void killWindowTimers(HWND window);
// Adds the client rectangle to the window's update region; allChildren: to its descendants' too.
void invalidateClient(Window& window, const RECT& clientRect, bool erase, bool allChildren);
void invalidateWholeWindow(Window& window);
// Drops the update regions of the window and its descendants (it was hidden).
void dropUpdates(Window& window);
// Sends WM_PAINT now; validates the window when its procedure did not open painting.
LRESULT paintNow(HWND window);
// The first shown window with an update region, parents first; filter: only that window.
HWND nextWindowToPaint(HWND filter);
// Window contexts of a freed window draw nothing any more.
void orphanWindowContexts(HWND window);
void queueInput(const MSG& msg);
void setWindowTextValue(Window& window, const std::u16string& text);
void resetFocus();
void resetInput();
void resetQueue();

// ---- Hooks for the shell -----------------------------------------------------------------------
//
// Shell bars are top-level windows created with WS_EX_NOACTIVATE | WS_EX_TOPMOST and marked shellOwned
// right after creation; they paint and take taps through their own window procedure like any window.
// A modal dialog: create it owned by its owner, EnableWindow(owner, FALSE), runMessageLoop until it
// ends, EnableWindow(owner, TRUE), DestroyWindow(dialog); the owner is active again either way.

// Told after each change of a window: the shell (the title in the navigation bar, the ok button, the
// menu bar) and single instance (the names other processes find). One observer a slot; an empty
// function removes it.
enum class WindowObserver : uint8_t { Shell, SingleInstance };
void setWindowObserver(WindowObserver slot, std::function<void(WindowChange, HWND)> observer);
// Sees every input event first; answering true consumes it (an open menu, a tap on a bar).
void setInputFilter(std::function<bool(const InputEvent&)> filter);
// A close request first goes here: answering true means it closed something (cancelled an open menu).
// Otherwise WM_CLOSE goes to the topmost enabled, shown top-level window.
void setCloseHandler(std::function<bool()> handler);

// Runs a nested message loop on the one queue until done() holds (checked before each message).
// Answers false when WM_QUIT arrived first; the quit request is then posted again for the outer loop.
bool runMessageLoop(const std::function<bool()>& done);
// How many runMessageLoop calls are in progress; past kMaxMessageLoopDepth the process stops with a
// message (runaway nesting is a fault of the program).
int messageLoopDepth();

// Carries out a close request as the user's "end the program" (what the pump does with CloseRequest).
void handleCloseRequest();
// Turns one input event into messages, as the pump does; for displays that deliver events themselves.
void handleInputEvent(const InputEvent& event);

// Destroys every window, class, timer and queued message and forgets the quit request: device::stop and
// the tests' tear-down. The hooks and observers stay: their owners remove them when they stop.
void resetWindowManager();

// ---- Single instance ---------------------------------------------------------------------------

// Which device the names belong to: processes find each other only within one scope (device::start
// passes the configuration folder, so runs on separate configurations, such as parallel tests, stay
// apart). Empty by default: one device per user. Set it before the first window appears.
void setInstanceScope(const std::string& scope);
// Starts naming the top-level windows with a title, by class and title, for the other processes of the
// user (FindWindow): single instance observes the window tree's changes. Failure is silent.
void startSingleInstance();
// A window of another process with this class and title, as a handle only SetForegroundWindow, IsWindow,
// GetClassName and GetWindowText take; NULL when no process answers.
HWND findRemoteWindow(const std::u16string& className, const std::u16string& title);
bool isRemoteWindow(HWND window);
bool remoteWindowName(HWND window, std::u16string& className, std::u16string& title);
bool raiseRemoteWindow(HWND window);
// Carries out the raise requests other processes sent (the pump calls it on Wake).
void serviceRaiseRequests();
// Stops observing, closes every name, stops the listener thread and goes back to the default scope.
void stopSingleInstance();

// Case folding for class names and titles (Latin, Latin-1, Cyrillic).
std::u16string foldCase(const std::u16string& text);

}  // namespace plat
