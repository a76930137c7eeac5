// Pop-up menus: creation, items inserted by position, destruction and tracking at a point.
#pragma once

#include "platform/win_types.h"

// Item flags of InsertMenu.
#define MF_BYCOMMAND 0x00000000L
#define MF_STRING 0x00000000L
#define MF_ENABLED 0x00000000L
#define MF_UNCHECKED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_CHECKED 0x00000008L
#define MF_POPUP 0x00000010L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L

// Flags of TrackPopupMenuEx: where the point lies on the menu, and what happens to the choice.
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_NONOTIFY 0x0080L
#define TPM_RETURNCMD 0x0100L

struct TPMPARAMS {
  UINT cbSize;
  RECT rcExclude;
};
typedef TPMPARAMS* LPTPMPARAMS;

// An empty pop-up menu; NULL when no more menus can be made.
HMENU CreatePopupMenu();
// Inserts an item before the item at position (MF_BYPOSITION; a position past the end appends), or
// before the item with command position (MF_BYCOMMAND). MF_STRING with text and command id,
// MF_SEPARATOR, or MF_POPUP with the submenu's handle in id; MF_CHECKED marks it. FALSE for a bad
// menu or submenu handle, a missing item, or a submenu that would contain its own parent.
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCWSTR text);
// Destroys the menu and every submenu of it that no other live menu still holds. FALSE for a bad handle.
BOOL DestroyMenu(HMENU menu);
// Shows the menu at (x, y), aligned by the TPM_ flags and kept on the screen, and runs it until the
// user chooses an item or closes it. Returns after the menu has closed: with TPM_RETURNCMD the
// chosen command (0 for none); otherwise TRUE, and a chosen command reaches owner as a posted
// WM_COMMAND. FALSE for a bad menu or owner, or while another menu is open.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);
// Closes the menu that TrackPopupMenuEx runs now, as a tap outside it would: no command is chosen, and
// TrackPopupMenuEx returns once the message being handled is done. FALSE when no menu is open.
BOOL EndMenu();
