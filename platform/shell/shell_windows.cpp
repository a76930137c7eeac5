// The shell's own windows (topmost, never activated, not in the window list) and the plain drawing
// its bars and menus share: solid fills, frames, lines and one line of text, scaled with the density.
#include <algorithm>

#include "platform/gdi/gdi_objects.h"
#include "platform/shell/shell.h"
#include "platform/win_gdi.h"
#include "platform/window/window_manager.h"

namespace plat {
namespace {

HFONT fonts[2] = {};
int fontDpi = 0;

// The bar and menu fonts, made again when the device was stopped (which frees them) or the density changed.
HFONT font(bool bold) {
  int dpi = shellMetrics().dpi;
  if (dpi != fontDpi) releaseShellFonts();
  fontDpi = dpi;
  HFONT& f = fonts[bold ? 1 : 0];
  if (gdiObjects().get(f)) return f;
  LOGFONT description{};
  description.lfHeight = -shellMetrics().s(12);
  description.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  description.lfQuality = ANTIALIASED_QUALITY;
  const char16_t face[] = u"DejaVu Sans";
  std::copy(std::begin(face), std::end(face), description.lfFaceName);
  f = CreateFontIndirect(&description);
  return f;
}

}  // namespace

HWND createShellWindow(LPCWSTR className, WNDPROC proc, const RECT& rect, HWND owner, bool visible) {
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = proc;
  windowClass.lpszClassName = className;
  RegisterClass(&windowClass);  // already there after the first time
  HWND window =
      CreateWindowEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE, className, u"", WS_POPUP, rect.left, rect.top,
                     rect.right - rect.left, rect.bottom - rect.top, owner, nullptr, nullptr, nullptr);
  Window* object = windowObject(window);
  if (!object) return nullptr;
  object->shellOwned = true;
  if (visible) ShowWindow(window, SW_SHOWNA);
  return window;
}

void makeShellFonts() {
  font(false);
  font(true);
}

void releaseShellFonts() {
  for (HFONT& f : fonts) {
    if (gdiObjects().get(f)) DeleteObject(f);
    f = nullptr;
  }
}

int shellTextWidth(const std::u16string& text, bool bold) {
  if (text.empty()) return 0;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, font(bold));
  SIZE size{};
  GetTextExtentPoint32(dc, text.c_str(), int(std::min<size_t>(text.size(), 4096)), &size);
  SelectObject(dc, previous);
  DeleteDC(dc);
  return size.cx;
}

void shellFill(HDC dc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void shellLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF color, int width) {
  HPEN pen = CreatePen(PS_SOLID, width, color);
  HGDIOBJ previous = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  SelectObject(dc, previous);
  DeleteObject(pen);
}

void shellFrame(HDC dc, const RECT& r, COLORREF color) {
  int w = std::max(1, shellMetrics().s(1));
  shellFill(dc, RECT{r.left, r.top, r.right, r.top + w}, color);
  shellFill(dc, RECT{r.left, r.bottom - w, r.right, r.bottom}, color);
  shellFill(dc, RECT{r.left, r.top, r.left + w, r.bottom}, color);
  shellFill(dc, RECT{r.right - w, r.top, r.right, r.bottom}, color);
}

void shellText(HDC dc, const std::u16string& text, const RECT& rect, COLORREF color, UINT format, bool bold) {
  if (text.empty()) return;
  HGDIOBJ previous = SelectObject(dc, font(bold));
  SetTextColor(dc, color);
  SetBkMode(dc, TRANSPARENT);
  RECT r = rect;
  DrawText(dc, text.c_str(), int(text.size()), &r, format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SelectObject(dc, previous);
}

}  // namespace plat
