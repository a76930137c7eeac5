// Modal dialogs from an in-memory template: the nested message loop, the dialog procedure and its
// default handling.
#pragma once

#include "platform/win_window.h"

#ifndef IDOK
#define IDOK 1
#define IDCANCEL 2
#endif

#define DS_SETFONT 0x00000040L
#define DS_MODALFRAME 0x00000080L
#define DS_CENTER 0x00000800L

// The fixed head of a dialog template, packed as the resource stores it. After it, word-aligned:
// the menu, the window class and the caption (each 0x0000 for none, 0xFFFF and an ordinal, or a
// NUL-terminated string); with DS_SETFONT a point size and a face name; then the controls.
#pragma pack(push, 2)
struct DLGTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;  // controls; this device creates none from templates
  short x;
  short y;
  short cx;  // dialog units
  short cy;
};
#pragma pack(pop)
typedef const DLGTEMPLATE* LPCDLGTEMPLATE;

// Creates the dialog from the template, owned by owner (disabled until the dialog ends, while it
// still repaints and gets its timers), sends WM_INITDIALOG with param in lParam, and runs a nested
// message loop until EndDialog. When the procedure answers TRUE to WM_INITDIALOG, the focus goes to
// the dialog's topmost visible child (else the dialog itself). Answers EndDialog's result, or -1
// when the dialog cannot be made. A quit message ends the loop and is posted again for the caller.
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND owner,
                               DLGPROC procedure, LPARAM param);
// Marks the dialog to end with result; its loop returns once the current message is handled.
// FALSE when dialog is not a running dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);
// The default handling of a dialog message the procedure did not take: WM_CLOSE ends the dialog
// with IDCANCEL; the background is left to the procedure; everything else as DefWindowProc.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
