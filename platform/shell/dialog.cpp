// Modal dialogs: a window made from a template, its procedure with default handling behind it, and a
// nested message loop on the one thread that runs until EndDialog, with the owner disabled meanwhile.
// SHInitDialog makes a dialog the full-screen page of the handheld shell.
#include <algorithm>
#include <vector>

#include "platform/shell/shell.h"
#include "platform/win_dialog.h"
#include "platform/win_gdi.h"
#include "platform/win_shell.h"
#include "platform/window/window_manager.h"

namespace plat {
namespace {

struct RunningDialog {
  HWND window = nullptr;
  DLGPROC procedure = nullptr;
  bool initialised = false;  // messages reach the procedure from WM_INITDIALOG on
  bool ended = false;
  INT_PTR result = 0;
};

std::vector<RunningDialog*> running;  // nesting order, innermost last

RunningDialog* findDialog(HWND window) {
  for (RunningDialog* d : running)
    if (d->window == window) return d;
  return nullptr;
}

struct TemplateHead {
  DWORD style = 0;
  DWORD exStyle = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::u16string caption;
};

// Skips a menu or class field (none, an ordinal, or a string); answers the position after it.
const WORD* skipField(const WORD* p) {
  if (*p == 0x0000) return p + 1;
  if (*p == 0xFFFF) return p + 2;
  while (*p) ++p;
  return p + 1;
}

TemplateHead readHead(LPCDLGTEMPLATE dialogTemplate) {
  TemplateHead head;
  head.style = dialogTemplate->style;
  head.exStyle = dialogTemplate->dwExtendedStyle;
  head.x = dialogTemplate->x;
  head.y = dialogTemplate->y;
  head.cx = dialogTemplate->cx;
  head.cy = dialogTemplate->cy;
  const WORD* p = reinterpret_cast<const WORD*>(dialogTemplate + 1);
  p = skipField(skipField(p));
  if (*p == 0xFFFF) return head;  // a caption by ordinal means nothing here
  for (; *p; ++p) head.caption += char16_t(*p);
  return head;
}

// Dialog units of the template's 8-point font: a quarter of its average width, an eighth of its height.
RECT dialogRect(const TemplateHead& head, HWND owner) {
  ShellMetrics m = shellMetrics();
  int baseX = m.s(6), baseY = m.s(13);
  int width = head.cx * baseX / 4, height = head.cy * baseY / 8;
  POINT origin{0, 0};
  if (Window* o = windowObject(owner)) origin = clientOrigin(*o);
  int left = origin.x + head.x * baseX / 4, top = origin.y + head.y * baseY / 8;
  if (head.style & DS_CENTER) {
    left = (m.width - width) / 2;
    top = (m.height - height) / 2;
  }
  return RECT{left, top, left + width, top + height};
}

LRESULT CALLBACK dialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  RunningDialog* dialog = findDialog(window);
  if (dialog && dialog->initialised && dialog->procedure) {
    INT_PTR handled = dialog->procedure(window, message, wParam, lParam);
    if (handled) return handled;
  }
  return DefDlgProc(window, message, wParam, lParam);
}

bool registerDialogClass() {
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = dialogWindowProc;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = u"Dialog";
  return RegisterClass(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The focus goes to the topmost visible child, else to the dialog.
void focusFirstChild(HWND dialog) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (IsWindowVisible(child)) {
      SetFocus(child);
      return;
    }
  SetFocus(dialog);
}

}  // namespace
}  // namespace plat

using namespace plat;

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND owner,
                               DLGPROC procedure, LPARAM param) {
  Window* ownerObject = windowObject(owner);
  if (!dialogTemplate || (owner && !ownerObject) || messageLoopDepth() >= kMaxMessageLoopDepth) {
    SetLastError(owner && !ownerObject ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (ownerObject) {
    Window* top = topLevelOf(*ownerObject);
    owner = top ? top->handle : nullptr;
  }
  if (!registerDialogClass()) return -1;
  TemplateHead head = readHead(dialogTemplate);
  RECT r = dialogRect(head, owner);
  // The caption is the navigation bar's title: the window itself has no frame.
  DWORD style = (head.style & ~(WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_BORDER | WS_DLGFRAME)) | WS_POPUP;
  HWND window = CreateWindowEx(head.exStyle, u"Dialog", head.caption.c_str(), style, r.left, r.top,
                               r.right - r.left, r.bottom - r.top, owner, nullptr, instance, nullptr);
  if (!window) return -1;

  RunningDialog dialog;
  dialog.window = window;
  dialog.procedure = procedure;
  dialog.initialised = true;
  running.push_back(&dialog);
  HWND firstChild = GetWindow(window, GW_CHILD);
  bool focusChild = procedure && procedure(window, WM_INITDIALOG, WPARAM(firstChild), param);

  bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  if (!dialog.ended && IsWindow(window)) {
    ShowWindow(window, SW_SHOW);
    if (focusChild) focusFirstChild(window);
    if (!runMessageLoop([&] { return dialog.ended || !IsWindow(window); }) && !dialog.ended) {
      dialog.result = IDCANCEL;  // the run is ending
    }
  }
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  if (IsWindow(window)) {
    ShowWindow(window, SW_HIDE);
    if (owner && IsWindow(owner)) SetActiveWindow(owner);
    DestroyWindow(window);
  }
  running.erase(std::find(running.begin(), running.end(), &dialog));
  return dialog.result;
}

BOOL EndDialog(HWND window, INT_PTR result) {
  RunningDialog* dialog = findDialog(window);
  if (!dialog || !IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  dialog->ended = true;
  dialog->result = result;
  return TRUE;
}

LRESULT DefDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    if (findDialog(window)) EndDialog(window, IDCANCEL);
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

BOOL SHInitDialog(PSHINITDLGINFO info) {
  if (!info || !IsWindow(info->hDlg)) {
    SetLastError(info ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD flags = (info->dwMask & SHIDIM_FLAGS) ? info->dwFlags : 0;
  if (flags & SHIDIF_DONEBUTTON) setDoneButton(info->hDlg, true);
  if (flags & (SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR)) {
    ShellMetrics m = shellMetrics();
    int bar = navBarRect(m).bottom;
    int bottom = (flags & SHIDIF_FULLSCREENNOMENUBAR) ? m.height : menuBarRect(m).top;
    MoveWindow(info->hDlg, 0, bar, m.width, bottom - bar, TRUE);
  }
  if (flags & SHIDIF_EMPTYMENU) createEmptyMenuBar(info->hDlg);
  return TRUE;
}
