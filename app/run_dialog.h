// The program's modal dialogs: all three are made from dialog template 105 of the executable and run in
// a nested message loop on the one thread, owned by the window that opens them, which stays disabled
// (and keeps painting) until they end.
#pragma once

#include "platform/win_dialog.h"

// Runs dialog template 105 modally over owner; parameter reaches the procedure's WM_INITDIALOG.
// Returns when the dialog has ended. Without the template nothing happens.
void runDialog(HWND owner, DLGPROC procedure, LPARAM parameter);
// How many dialogs run now, nested ones included.
int runningDialogs();
// The dialogs' initialisation through the shell: full screen between the bars, the caption's ok
// button, the input panel down and an empty menu bar.
void initFullScreenDialog(HWND dialog);
// The messages every dialog of the program answers alike: the background erase (nothing drawn, the
// paint covers it), the close request (the dialog ends with 16) and the confirmation command 1 of the
// caption's ok button or a borrowed close button (it ends with 1). True when the message was one of them.
bool takeDialogFrameMessage(HWND dialog, UINT message, WPARAM wParam);
