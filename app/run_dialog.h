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
// What differs between the program's dialogs: their opening (WM_INITDIALOG with the parameter; the
// focus then goes to the topmost shown child), their paint and their destruction, which gives the
// borrowed controls back.
struct DialogParts {
  void (*open)(HWND dialog, LPARAM parameter);
  void (*paint)(HWND dialog);
  void (*destroy)();
};
// Answers a message as every dialog of the program does: its parts for opening, paint and destruction;
// nothing drawn for the background erase; the close request ends the dialog with 16, the confirmation
// command 1 (the caption's ok button or a borrowed close button) with 1. Other messages answer FALSE.
INT_PTR dialogMessage(const DialogParts& parts, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
