// Window classes: registration by name, lookup by name or atom, and the case folding of class names
// and titles.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/formats/code_page.h"
#include "platform/window/window_manager.h"

namespace plat {
namespace {

// The list owns the classes through unique_ptr, so a WindowClass keeps its address while the
// vector grows; windows hold that address in windowClass.
std::vector<std::unique_ptr<WindowClass>>& classes() {
  static std::vector<std::unique_ptr<WindowClass>> all;
  return all;
}

ATOM nextAtom() {
  static ATOM atom = 0xC000;  // string atoms of registered classes start here
  // The counter is tested before it is handed out: after 0xFFFE it stands at 0xFFFF, and the next
  // call starts again at 0xC000.
  if (atom == 0xFFFF) atom = 0xC000;
  return atom++;
}

}  // namespace

std::u16string foldCase(const std::u16string& text) {
  std::u16string folded(text);
  for (char16_t& c : folded) c = foldCase(c);  // the same folding as the wide comparisons
  return folded;
}

WindowClass* findClass(LPCWSTR name) {
  // Null is turned away first, because it would also pass IS_INTRESOURCE and be looked up as atom
  // 0.
  if (!name) return nullptr;
  if (IS_INTRESOURCE(name)) {
    ATOM atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
    for (auto& c : classes())
      if (c->atom == atom) return c.get();
    return nullptr;
  }
  std::u16string folded = foldCase(name);
  for (auto& c : classes())
    if (foldCase(c->name) == folded) return c.get();
  return nullptr;
}

// Windows point at their class without owning it, so they have to be gone before the list is
// cleared.
void resetClasses() {
  classes().clear();
}

}  // namespace plat

using plat::WindowClass;

int GetClassName(HWND window, LPWSTR buffer, int size) {
  std::u16string name, title;
  if (plat::Window* w = plat::windowObject(window)) {
    name = w->windowClass->name;
  } else if (!plat::remoteWindowName(window, name, title)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (!buffer || size <= 0) return 0;
  // One unit is kept for the terminator: with size 5, "Button" is cut to "Butt" and the result is
  // 4.
  size_t n = std::min(name.size(), static_cast<size_t>(size - 1));
  std::copy_n(name.begin(), n, buffer);
  buffer[n] = 0;
  return static_cast<int>(n);
}

ATOM RegisterClass(const WNDCLASS* windowClass) {
  if (!windowClass || !windowClass->lpfnWndProc || !windowClass->lpszClassName ||
      IS_INTRESOURCE(windowClass->lpszClassName) || windowClass->lpszClassName[0] == 0 ||
      windowClass->cbWndExtra < 0 || windowClass->cbWndExtra > 4096) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The lookup folds case, so "EDIT" is refused once "Edit" is registered.
  if (plat::findClass(windowClass->lpszClassName)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto c = std::make_unique<WindowClass>();
  c->atom = plat::nextAtom();
  c->name = windowClass->lpszClassName;
  c->style = windowClass->style;
  c->proc = windowClass->lpfnWndProc;
  c->windowExtra = windowClass->cbWndExtra;
  c->instance = windowClass->hInstance;
  c->icon = windowClass->hIcon;
  c->cursor = windowClass->hCursor;
  c->background = windowClass->hbrBackground;
  // The atom is read here because c is empty after the move below.
  ATOM atom = c->atom;
  plat::classes().push_back(std::move(c));
  return atom;
}

BOOL UnregisterClass(LPCWSTR className, HINSTANCE) {
  WindowClass* c = plat::findClass(className);
  // A class with live windows stays, since their windowClass pointers would dangle; the error
  // tells this case from an unknown name.
  if (!c || c->windows > 0) {
    SetLastError(c ? ERROR_INVALID_PARAMETER : ERROR_CANNOT_FIND_WND_CLASS);
    return FALSE;
  }
  auto& all = plat::classes();
  all.erase(std::find_if(all.begin(), all.end(), [c](const auto& p) { return p.get() == c; }));
  return TRUE;
}
