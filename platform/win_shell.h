// The handheld shell's services: the menu bar with its soft keys, the navigation bar's ok button,
// full-screen dialogs, and the activation and setting-change handling a shell window takes part in.
#pragma once

#include "platform/win_types.h"

// ---- Menu bar ----------------------------------------------------------------------------------

#define SHCMBF_EMPTYBAR 0x0001
#define SHCMBF_HIDDEN 0x0002
#define SHCMBF_HIDESIPBUTTON 0x0004
#define SHCMBF_COLORBK 0x0008
#define SHCMBF_HMENU 0x0010

struct SHMENUBARINFO {
  DWORD cbSize;
  HWND hwndParent;
  DWORD dwFlags;
  UINT nToolBarId;  // the menu-bar definition: a data resource (type 10) of hInstRes
  HINSTANCE hInstRes;
  int nBmpId;
  int cBmpImages;
  HWND hwndMB;  // out: the menu bar's window
  COLORREF clrBk;
};
typedef SHMENUBARINFO* PSHMENUBARINFO;

// Creates the menu bar at the bottom of the screen for hwndParent, from the definition nToolBarId of
// hInstRes (NULL: the executable), or empty with SHCMBF_EMPTYBAR. The definition is a list of words:
// a menu id, the button count, then per button image, command, state, style, string id, a reserved
// word and a submenu index. The parent's earlier menu bar is replaced. hwndMB gets the bar's window,
// which takes TB_SETBUTTONINFO and goes with DestroyWindow. FALSE for a bad parent or definition.
BOOL SHCreateMenuBar(SHMENUBARINFO* info);

// Toolbar messages and records the menu bar answers.
#define TB_SETBUTTONINFO (0x0400 + 64)  // wParam: the button's command; lParam: a TBBUTTONINFO

#define TBIF_IMAGE 0x00000001
#define TBIF_TEXT 0x00000002
#define TBIF_STATE 0x00000004
#define TBIF_STYLE 0x00000008
#define TBIF_LPARAM 0x00000010
#define TBIF_COMMAND 0x00000020
#define TBIF_SIZE 0x00000040
#define TBIF_BYINDEX 0x80000000

#define TBSTATE_CHECKED 0x01
#define TBSTATE_PRESSED 0x02
#define TBSTATE_ENABLED 0x04
#define TBSTATE_HIDDEN 0x08

#define TBSTYLE_BUTTON 0x0000
#define TBSTYLE_AUTOSIZE 0x0010

#define I_IMAGENONE (-2)
#define NOMENU 0xFFFF

// cbSize is sizeof(TBBUTTONINFO) or 32, the record's size on the handheld, where pointers have 4
// bytes: the program fills this same record either way. Only TBIF_TEXT and TBIF_STATE are acted on.
struct TBBUTTONINFO {
  UINT cbSize;
  DWORD dwMask;
  int idCommand;
  int iImage;
  BYTE fsState;
  BYTE fsStyle;
  WORD cx;
  DWORD_PTR lParam;
  LPWSTR pszText;  // NUL-terminated; a longer text is drawn cut
  int cchText;     // ignored when setting
};
typedef TBBUTTONINFO* LPTBBUTTONINFO;
#define TBBUTTONINFO_HANDHELD_SIZE 32

// ---- Navigation bar ----------------------------------------------------------------------------

#define SHDB_SHOW 0x0001
#define SHDB_HIDE 0x0002

// Shows or hides the ok button of the window's caption; the navigation bar shows it while the window
// is the active top-level window. A tap on it sends WM_COMMAND with IDOK (1) to that window.
BOOL SHDoneButton(HWND window, DWORD state);

// ---- Dialogs -----------------------------------------------------------------------------------

#define SHIDIM_FLAGS 0x0001

#define SHIDIF_DONEBUTTON 0x0001
#define SHIDIF_SIZEDLG 0x0002
#define SHIDIF_SIZEDLGFULLSCREEN 0x0004
#define SHIDIF_SIPDOWN 0x0008
#define SHIDIF_FULLSCREENNOMENUBAR 0x0010
#define SHIDIF_EMPTYMENU 0x0020

struct SHINITDLGINFO {
  DWORD dwMask;
  HWND hDlg;
  DWORD dwFlags;
};
typedef SHINITDLGINFO* PSHINITDLGINFO;

// Prepares a dialog in its WM_INITDIALOG: the caption's ok button (SHIDIF_DONEBUTTON), the screen
// between the navigation bar and the menu bar (SHIDIF_SIZEDLG, SHIDIF_SIZEDLGFULLSCREEN; down to the
// bottom with SHIDIF_FULLSCREENNOMENUBAR), an empty menu bar (SHIDIF_EMPTYMENU). There is no input
// panel, so SHIDIF_SIPDOWN has nothing to do. FALSE for a bad window.
BOOL SHInitDialog(PSHINITDLGINFO info);

// ---- Activation --------------------------------------------------------------------------------

struct SHACTIVATEINFO {
  DWORD cbSize;  // 12 on the handheld; any value is accepted
  HWND hwndLastFocus;
  UINT fSipUp : 1;
  UINT fSipOnDeactivation : 1;
  UINT fActive : 1;
  UINT fReserved : 29;
};
typedef SHACTIVATEINFO* PSHACTIVATEINFO;

// Called from a window's WM_ACTIVATE: keeps whether it is active. Without an input panel there is
// nothing else to restore. FALSE for a bad window.
BOOL SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info, DWORD flags);
// Called from a window's WM_SETTINGCHANGE; the input panel never changes here, so nothing happens.
BOOL SHHandleWMSettingChange(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info);
// The shell's extra controls need no preparation here; always TRUE.
BOOL SHInitExtraControls();
