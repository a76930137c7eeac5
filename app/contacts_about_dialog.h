// The contacts and about dialog: one text of the language table centred on a picture, over the frozen
// copy of the screen the user came from, with the close button it borrows from the main window.
#pragma once

#include "platform/win_dialog.h"

// The dialog procedure. Parameter 0 shows the about page, 1 (or any other value) the contacts page.
INT_PTR CALLBACK contactsAboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
