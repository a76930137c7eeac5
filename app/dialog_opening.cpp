/*
 * Maps commands and private messages to dialog procedures and runs each dialog over the main
 * window. Dialogs that show the frozen screen have it captured first, before their own window
 * could get into the copy. While any dialog runs, heldWhileDialogRuns tells the main window which
 * messages to drop.
 */
#include "app/dialog_opening.h"

#include "app/app_state.h"
#include "app/commands.h"
#include "app/contacts_about_dialog.h"
#include "app/place_dialog.h"
#include "app/run_dialog.h"
#include "app/text_page_dialog.h"

namespace {

void openDialog(bool capture, DLGPROC procedure, LPARAM parameter) {
  if (capture) captureScreen();
  runDialog(AppState::mainWindow, procedure, parameter);
}

}  // namespace

void captureScreen() {
  HWND window = AppState::mainWindow;
  InvalidateRect(window, nullptr, TRUE);
  // Paints before returning; without it the copy below could hold pixels from before the
  // invalidation.
  UpdateWindow(window);
  RECT client{};
  GetClientRect(window, &client);
  HDC dc = GetDC(window);
  AppState::backdropSurface.copyFrom(dc, client.left, client.top, client.right, client.bottom);
  ReleaseDC(window, dc);
}

bool openDialogForCommand(UINT command) {
  switch (command) {
    case IDM_ABOUT:
      openDialog(true, contactsAboutDialogProc, 0);
      return true;
    case IDM_CONTACTS:
      openDialog(true, contactsAboutDialogProc, 1);
      return true;
    case IDM_HISTORY_PAGE1:
    case IDM_HISTORY_PAGE2:
    case IDM_HISTORY_PAGE3:
      // The command itself is the parameter, so page 1 arrives as 33001; WM_SHOWEVENT passes its
      // wParam to the same procedure.
      openDialog(false, textPageDialogProc, LPARAM(command));
      return true;
  }
  return false;
}

bool openDialogForMessage(UINT message, WPARAM wParam) {
  switch (message) {
    case WM_SHOWPLACE:
      openDialog(true, placeDialogProc, LPARAM(wParam));
      return true;
    case WM_SHOWEVENT:
      openDialog(false, textPageDialogProc, LPARAM(wParam));
      return true;
  }
  return false;
}

bool heldWhileDialogRuns(UINT message) {
  if (runningDialogs() == 0) return false;
  switch (message) {
    case WM_COMMAND:
    case WM_KEYUP:
    case WM_SHOWPLACE:
    case WM_SHOWEVENT:
    case WM_SHOWEVENTPLACE:
    case WM_SETTOPROW:
    case WM_BUTTONPRESSED:
      return true;
  }
  // Painting and timers are not held, so the main window goes on handling them under a dialog.
  return false;
}
