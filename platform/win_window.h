// The window manager: window classes, the window tree, one message queue with posted and sent messages,
// timers, update regions and painting, activation, focus and foreground switching.
//
// Windows have no frame of their own: the client area is the whole window, and a caption goes to the
// shell's navigation bar. Every call on a null, destroyed or foreign window handle does nothing and
// answers failure (FALSE, NULL or 0) with ERROR_INVALID_WINDOW_HANDLE.
//
// Delivery: a sent message runs the window procedure before the call returns; a posted message only
// queues, and runs when a message loop (GetMessage + DispatchMessage) reaches it.
#pragma once

#include "platform/win_types.h"

#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef WINAPI
#define WINAPI
#endif

// ---- Messages ----------------------------------------------------------------------------------

#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_SETTINGCHANGE 0x001A
#define WM_CANCELMODE 0x001F
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_NOTIFY 0x004E
#define WM_NCDESTROY 0x0082
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_TIMER 0x0113
#define WM_INITMENUPOPUP 0x0117
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_USER 0x0400
#define WM_APP 0x8000

// WM_ACTIVATE: the low word of wParam.
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// WM_SIZE: wParam.
#define SIZE_RESTORED 0

// Stylus messages: wParam key state; lParam the client position packed as two unsigned 16-bit values.
#define MK_LBUTTON 0x0001

// ---- Styles ------------------------------------------------------------------------------------

#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L  // kept as created; every window clips its children anyway
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_CONTROLPARENT 0x00010000L
#define WS_EX_NOACTIVATE 0x08000000L
#define WS_EX_CAPTIONOKBTN 0x80000000L  // the navigation bar shows an ok button while the window is active

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_NOCLOSE 0x0200
#define CS_GLOBALCLASS 0x4000

// x, y, width or height of CreateWindowEx: the default. A top-level window then covers the screen
// below the navigation bar; a child gets 0.
#define CW_USEDEFAULT ((int)0x80000000)

// ---- ShowWindow, SetWindowPos, GetWindow, GetWindowLong ------------------------------------------

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOOWNERZORDER 0x0200

#define HWND_TOP ((HWND)(LONG_PTR)0)
#define HWND_BOTTOM ((HWND)(LONG_PTR)1)
#define HWND_TOPMOST ((HWND)(LONG_PTR)-1)
#define HWND_NOTOPMOST ((HWND)(LONG_PTR)-2)

#define GW_HWNDFIRST 0  // the topmost sibling
#define GW_HWNDLAST 1   // the bottom sibling
#define GW_HWNDNEXT 2   // the sibling below
#define GW_HWNDPREV 3   // the sibling above
#define GW_OWNER 4
#define GW_CHILD 5  // the topmost child

#define GWL_WNDPROC (-4)
#define GWL_HINSTANCE (-6)
#define GWL_HWNDPARENT (-8)
#define GWL_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)

// ---- Keys --------------------------------------------------------------------------------------

#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_F1 0x70
#define VK_F2 0x71

// ---- Messages in the queue, system metrics -----------------------------------------------------

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1

// ---- Records -----------------------------------------------------------------------------------

typedef LRESULT(CALLBACK* WNDPROC)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A dialog procedure answers TRUE for a message it handled.
typedef INT_PTR(CALLBACK* DLGPROC)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
typedef void(CALLBACK* TIMERPROC)(HWND window, UINT message, UINT_PTR id, DWORD time);

struct WNDCLASS {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;  // bytes of the window's extra slots, read and written with offsets >= 0
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;  // WM_ERASEBKGND of DefWindowProc fills with it; NULL or the hollow brush: nothing
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
};

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;  // TRUE when WM_ERASEBKGND answered 0: the background is still to be drawn
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};

struct CREATESTRUCT {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
};

// ---- Classes -----------------------------------------------------------------------------------

// Registers a class by name (names compare without case). Answers its atom, or 0: a class of that name
// exists (ERROR_CLASS_ALREADY_EXISTS) or the record is incomplete (ERROR_INVALID_PARAMETER).
ATOM RegisterClass(const WNDCLASS* windowClass);
// Removes a class that no window uses any more. FALSE when unknown or in use.
BOOL UnregisterClass(LPCWSTR className, HINSTANCE instance);
// Copies the window's class name (cut to size - 1 characters, NUL-terminated); answers its length, 0 on
// failure.
int GetClassName(HWND window, LPWSTR buffer, int size);

// ---- Windows -----------------------------------------------------------------------------------

// Creates a window of the class (a name, or MAKEINTRESOURCE of its atom). With WS_CHILD, parent is the
// parent and menu the child id; without, parent is the owner. Sends WM_CREATE (lParam the CREATESTRUCT;
// -1 destroys the window again), then WM_SIZE and WM_MOVE; a visible top-level window is then activated.
// NULL on failure (unknown class, bad parent, WS_CHILD without a parent).
HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// Destroys the windows it owns, sends WM_DESTROY to the window, then destroys its children the same way;
// handles are freed children first, each with WM_NCDESTROY. Its timers die with it. A child detached or
// re-parented during WM_DESTROY survives.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

// The parent of a child, the owner of a top-level window, or NULL.
HWND GetParent(HWND window);
// Moves the window under a new parent, keeping its position in parent coordinates; NULL detaches it
// (a detached child is on no screen). Answers the previous parent; NULL on failure (also when the new
// parent is the window itself or one of its descendants).
HWND SetParent(HWND window, HWND newParent);
// GW_ relations; NULL when there is none.
HWND GetWindow(HWND window, UINT relation);

// Answers whether the window was visible before. SW_HIDE hides; the other commands show, and activate a
// top-level window except SW_SHOWNA and SW_SHOWNOACTIVATE. Sends WM_SHOWWINDOW when the flag changes.
BOOL ShowWindow(HWND window, int command);
// The window's own visible flag and that of all its ancestors.
BOOL IsWindowVisible(HWND window);
// Moves, sizes and orders the window among its siblings (insertAfter: HWND_TOP, HWND_BOTTOM,
// HWND_TOPMOST, HWND_NOTOPMOST or the sibling to go below). Sends WM_SIZE and WM_MOVE when they change.
// The areas uncovered and covered are repainted unless SWP_NOREDRAW.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);

// Client rectangle: (0, 0, width, height).
BOOL GetClientRect(HWND window, RECT* rect);
// The window's rectangle in screen coordinates.
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
// Converts points from one window's client coordinates to another's (NULL: the screen). Answers the
// offset packed as MAKELONG(dx, dy); 0 on failure.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);

// SetWindowText sends WM_SETTEXT, which DefWindowProc stores.
BOOL SetWindowText(HWND window, LPCWSTR text);
// Copies the text (cut to size - 1 characters, NUL-terminated) by WM_GETTEXT; answers the characters copied.
int GetWindowText(HWND window, LPWSTR buffer, int size);
int GetWindowTextLength(HWND window);

// The window's slots: GWL_USERDATA (a pointer-sized value: controls keep their object's address there),
// GWL_STYLE, GWL_EXSTYLE, GWL_ID, GWL_WNDPROC, GWL_HINSTANCE, or an offset >= 0 into the class's
// cbWndExtra bytes. SetWindowLong answers the previous value. Both answer 0 for a bad window or index.
LONG_PTR SetWindowLong(HWND window, int index, LONG_PTR value);
LONG_PTR GetWindowLong(HWND window, int index);

// The child id of a child window; 0 for a top-level window or on failure.
int GetDlgCtrlID(HWND window);
// The first child of the window with the id; NULL when none.
HWND GetDlgItem(HWND window, int id);

// Finds a top-level window by class and title (either NULL: any), comparing without case. When this
// process has none and both are given, asks the other processes of the same user.
HWND FindWindow(LPCWSTR className, LPCWSTR windowName);

// ---- Activation, focus, input state ------------------------------------------------------------

// Activates the top-level window of the window, raising it and the windows it owns above the others;
// when a window it owns is open over it (a dialog), that one is activated. For a window of another
// process (from FindWindow), asks that process to do the same. FALSE on failure.
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);
// Gives the keyboard focus to the window (activating its top-level window); answers the previous focus.
// NULL removes the focus. Sends WM_KILLFOCUS and WM_SETFOCUS.
HWND SetFocus(HWND window);
HWND GetFocus();
// Enables or disables the window for stylus and keys; sends WM_ENABLE. Answers TRUE when the window was
// disabled before.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);

int GetSystemMetrics(int index);

// ---- Messages ----------------------------------------------------------------------------------

// Runs the window procedure now and answers its result; 0 for a bad window.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Queues the message and returns at once. NULL window: a message for the thread (no window procedure).
// FALSE for a bad window or a full queue.
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Asks the message loop to end: GetMessage answers WM_QUIT with the code once the posted messages
// before it are handled.
void PostQuitMessage(int exitCode);

// Waits for the next message of window (NULL: any) in [filterMin, filterMax] (both 0: any). In order:
// posted messages, the quit request, input, WM_PAINT for windows with an update region (parents first),
// due timers; with nothing left, it shows the changed screen and waits for input or the next timer.
// Answers 0 for WM_QUIT, -1 for a bad window filter, else nonzero. Message loops may nest (dialogs).
BOOL GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax);
// As GetMessage without waiting and without showing the screen: only what is already queued. FALSE
// when nothing is there. PM_REMOVE takes the message out (WM_PAINT stays until the window is painted).
BOOL PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT remove);
// Posts WM_CHAR for a WM_KEYDOWN of a key that types a character. Answers TRUE for key messages.
BOOL TranslateMessage(const MSG* msg);
// Runs the window procedure of the message's window (a WM_TIMER with a TIMERPROC runs that) and answers
// its result; 0 for a message without a live window.
LRESULT DispatchMessage(const MSG* msg);
// The default handling: WM_CLOSE destroys the window; WM_PAINT validates (BeginPaint and EndPaint);
// WM_ERASEBKGND fills with the class brush (answers 1, or 0 without one); WM_SETTEXT, WM_GETTEXT and
// WM_GETTEXTLENGTH keep the window text. Everything else answers 0.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Starts or restarts the timer (window, id); WM_TIMER arrives every elapse milliseconds (at least 10)
// of the display's clock, as a low-priority message. Without a window it answers a new id. Answers the
// id, 0 on failure.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC timerProc);
BOOL KillTimer(HWND window, UINT_PTR id);

// ---- Painting ----------------------------------------------------------------------------------

// Adds the client rectangle (NULL: the whole client area) to the window's update region; its children's
// stay as they are, since every window clips its children. erase TRUE asks for WM_ERASEBKGND at BeginPaint.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
// Takes the rectangle (NULL: all) out of the window's update region.
BOOL ValidateRect(HWND window, const RECT* rect);
// The bounds of the update region in client coordinates (empty when none); answers whether there is one.
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
// Sends WM_PAINT now to the window if it has an update region, then to its descendants that have one,
// parents before children. Answers FALSE for a bad window.
BOOL UpdateWindow(HWND window);
// Opens painting: a context clipped to the update region, WM_ERASEBKGND sent first when erasing was
// asked; the update region is validated even when nothing is drawn. NULL on failure.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
