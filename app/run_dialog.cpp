/*
 * Runs dialogs built from one template resource and gives them a common message handler. A
 * dialog's procedure passes messages on to dialogMessage with its DialogParts, and EndDialog there
 * lets the blocked runDialog call return. A counter keeps track of the depth of nesting.
 */
#include "app/run_dialog.h"

#include "app/app_state.h"
#include "app/commands.h"
#include "platform/win_module.h"
#include "platform/win_shell.h"

namespace {

constexpr WORD kDialogTemplate = 105;
constexpr WORD kDialogResourceType = 5;

constexpr INT_PTR kClosed = 16;

int running = 0;

}  // namespace

void runDialog(HWND owner, DLGPROC procedure, LPARAM parameter) {
  HRSRC resource = FindResource(AppState::instance, MAKEINTRESOURCE(kDialogTemplate),
                                MAKEINTRESOURCE(kDialogResourceType));
  if (!resource) return;
  auto dialogTemplate = static_cast<LPCDLGTEMPLATE>(LockResource(LoadResource(AppState::instance, resource)));
  if (!dialogTemplate) return;
  ++running;
  // Blocks until the dialog ends, so a dialog opened from this one's procedure raises the count to
  // 2; the result is dropped.
  DialogBoxIndirectParam(AppState::instance, dialogTemplate, owner, procedure, parameter);
  --running;
}

int runningDialogs() {
  return running;
}

void initFullScreenDialog(HWND dialog) {
  SHINITDLGINFO info{};
  info.dwMask = SHIDIM_FLAGS;
  info.hDlg = dialog;
  info.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN | SHIDIF_EMPTYMENU;
  SHInitDialog(&info);
}

INT_PTR dialogMessage(const DialogParts& parts, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      parts.open(dialog, lParam);
      return TRUE;
    case WM_PAINT:
      parts.paint(dialog);
      return FALSE;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_CLOSE:
      EndDialog(dialog, kClosed);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) != IDM_CONFIRM) return FALSE;
      EndDialog(dialog, IDOK);
      return TRUE;
    // The parent gets this before its children are destroyed, so borrowed controls can still be
    // detached and survive.
    case WM_DESTROY:
      parts.destroy();
      return FALSE;
  }
  return FALSE;
}
