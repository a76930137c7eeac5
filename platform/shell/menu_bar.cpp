// Menu bars at the bottom of the screen: two soft keys from a menu-bar definition, their texts and
// states set with TB_SETBUTTONINFO, and a tap on a visible key sending its command to the bar's owner.
// Every window may have a bar; the active window's is the one on the screen.
#include <algorithm>
#include <vector>

#include "platform/formats/byte_reader.h"
#include "platform/shell/shell.h"
#include "platform/win_gdi.h"
#include "platform/win_module.h"
#include "platform/win_resources.h"
#include "platform/win_shell.h"
#include "platform/window/window_manager.h"

namespace plat {
namespace {

// Each bar is a window plus a MenuBar record in bars, tied to the top-level window it serves.
// createBar adds a record, and refreshMenuBars then picks the bar to show by comparing owners with
// the active top-level window. Stylus input goes through menuBarInput, which remembers the bar a
// gesture began on and posts WM_COMMAND to that bar's owner when the stylus lifts on the pressed
// key. Painting, hit testing and the device description all take a key's place from keyRect, so a
// change of text moves the key for all three alike.
const COLORREF kBarColor = RGB(24, 52, 96), kKeyText = RGB(255, 255, 255), kKeyDisabled = RGB(128, 144, 168);
const COLORREF kKeyPressed = RGB(240, 200, 80);
constexpr size_t kMaxKeyText = 1024;  // a longer text is drawn cut anyway

// A new key is hidden and has command 0, which setButtonInfo treats as unassigned: such a key can
// be reached by index but not by command.
struct SoftKey {
  int command = 0;
  BYTE state = TBSTATE_HIDDEN;
  std::u16string text;

  // An empty text hides the key whatever its state says.
  bool hidden() const { return (state & TBSTATE_HIDDEN) || text.empty(); }
  // The hidden bit and an empty text both outrank the enabled bit.
  bool enabled() const { return !hidden() && (state & TBSTATE_ENABLED); }
};

struct MenuBar {
  HWND window = nullptr;
  HWND owner = nullptr;
  SoftKey keys[2];  // left, right
  // Index of the key drawn as held down, -1 for none.
  int pressed = -1;
};

std::vector<MenuBar> bars;
HWND shownBar = nullptr;
// The bar the stylus went down on. It is kept apart from shownBar, which may change before the
// stylus lifts.
HWND gestureBar = nullptr;

// The pointer goes into bars, so it holds only until a bar is added or removed.
MenuBar* barOf(HWND window) {
  for (MenuBar& b : bars)
    if (b.window == window) return &b;
  return nullptr;
}

RECT keyRect(const SoftKey& key, int index) {
  return softKeyRect(shellMetrics(), index == 1, shellTextWidth(key.text, true));
}

// A disabled key is still found here; menuBarInput is what turns it into a miss.
int keyAt(const MenuBar& bar, int x, int y) {
  for (int i = 0; i < 2; ++i)
    if (!bar.keys[i].hidden() && rectContains(keyRect(bar.keys[i], i), x, y)) return i;
  return -1;
}

// Text up to its NUL, at most kMaxKeyText units.
std::u16string boundedText(LPCWSTR text) {
  std::u16string out;
  for (size_t i = 0; text && i < kMaxKeyText && text[i]; ++i) out += text[i];
  return out;
}

// Finds the key by index with TBIF_BYINDEX, otherwise by command. If both keys carry the same
// command, the later match wins, so the right key is changed. Only the fields named in dwMask are
// touched.
LRESULT setButtonInfo(MenuBar& bar, WPARAM wParam, const TBBUTTONINFO* info) {
  if (!info || (info->cbSize != sizeof(TBBUTTONINFO) && info->cbSize != TBBUTTONINFO_HANDHELD_SIZE))
    return FALSE;
  SoftKey* key = nullptr;
  for (int i = 0; i < 2; ++i) {
    bool match = (info->dwMask & TBIF_BYINDEX) ? WPARAM(i) == wParam : WPARAM(bar.keys[i].command) == wParam;
    if (match && (bar.keys[i].command || (info->dwMask & TBIF_BYINDEX))) key = &bar.keys[i];
  }
  if (!key) return FALSE;
  if (info->dwMask & TBIF_TEXT) key->text = boundedText(info->pszText);
  if (info->dwMask & TBIF_STATE) key->state = info->fsState;
  // New text or state may move, hide or disable the key under the stylus, so the press is dropped
  // and lifting sends nothing.
  bar.pressed = -1;
  InvalidateRect(bar.window, nullptr, FALSE);
  return TRUE;
}

void paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  ShellMetrics m = shellMetrics();
  RECT client{0, 0, m.width, menuBarRect(m).bottom - menuBarRect(m).top};
  shellFill(dc, client, kBarColor);
  if (MenuBar* bar = barOf(window)) {
    int top = menuBarRect(m).top;
    for (int i = 0; i < 2; ++i) {
      const SoftKey& key = bar->keys[i];
      if (key.hidden()) continue;
      // keyRect answers in screen coordinates while the window starts at the bar's top edge, hence
      // the shift up by top.
      RECT r = rectOffset(keyRect(key, i), 0, -top);
      if (bar->pressed == i) shellFill(dc, r, kKeyPressed);
      RECT text{r.left + m.s(4), r.top, r.right - m.s(4), r.bottom};
      COLORREF color = bar->pressed == i ? kBarColor : key.enabled() ? kKeyText : kKeyDisabled;
      shellText(dc, key.text, text, color, DT_CENTER, true);
    }
  }
  EndPaint(window, &ps);
}

LRESULT CALLBACK menuBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      // paint fills the whole client area itself, so a separate erase is not needed.
      return 1;
    case WM_PAINT:
      paint(window);
      return 0;
    case TB_SETBUTTONINFO:
      if (MenuBar* bar = barOf(window))
        return setButtonInfo(*bar, wParam, reinterpret_cast<TBBUTTONINFO*>(lParam));
      return FALSE;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

HWND createBar(HWND owner, const SoftKey (&keys)[2]) {
  // The handles are gathered before any window is destroyed, because forgetMenuBarWindow erases
  // from bars and would upset a loop still walking it.
  std::vector<HWND> replaced;  // a window has one bar: a new one replaces it
  for (const MenuBar& b : bars)
    if (b.owner == owner) replaced.push_back(b.window);
  for (HWND w : replaced)
    if (windowObject(w)) DestroyWindow(w);
  HWND window = createShellWindow(u"ShellMenuBar", menuBarProc, menuBarRect(shellMetrics()), owner, false);
  if (!window) return nullptr;
  MenuBar bar;
  bar.window = window;
  bar.owner = owner;
  bar.keys[0] = keys[0];
  bar.keys[1] = keys[1];
  bars.push_back(std::move(bar));
  refreshMenuBars();
  return window;
}

uint16_t wordAt(const uint8_t* p, size_t index) {
  return le16(p + index * 2);
}

// The definition: menu id, button count, then seven words per button. False when it is cut short.
bool readDefinition(HINSTANCE instance, UINT id, SoftKey (&keys)[2]) {
  HRSRC resource = FindResource(instance, MAKEINTRESOURCE(id), MAKEINTRESOURCE(10));
  HGLOBAL loaded = resource ? LoadResource(instance, resource) : nullptr;
  const uint8_t* data = static_cast<const uint8_t*>(loaded ? LockResource(loaded) : nullptr);
  size_t words = data ? SizeofResource(instance, resource) / 2 : 0;
  // The word count is tested first, so a missing resource, counted as 0 words, is never read.
  // Every declared button must be present, even those ignored later: two buttons need 2 + 2 * 7 =
  // 16 words, or 32 bytes.
  if (words < 2 || words < 2 + size_t(wordAt(data, 1)) * 7) return false;
  size_t count = std::min<size_t>(wordAt(data, 1), 2);  // a bar has two keys; further buttons are ignored
  for (size_t i = 0; i < count; ++i) {
    // The second button starts at word 2 + 7 = 9, so its command is word 10, its state word 11 and
    // its text's string id word 13.
    size_t at = 2 + i * 7;
    keys[i].command = wordAt(data, at + 1);
    keys[i].state = BYTE(wordAt(data, at + 2));
    WCHAR text[kMaxKeyText];
    int length = LoadString(instance, wordAt(data, at + 4), text, int(kMaxKeyText));
    // A string that fails to load leaves the text empty, which hides the key.
    keys[i].text.assign(text, size_t(std::max(length, 0)));
  }
  return true;
}

}  // namespace

void refreshMenuBars() {
  Window* active = windowObject(GetActiveWindow());
  Window* top = active ? topLevelOf(*active) : nullptr;
  HWND want = nullptr;
  for (MenuBar& b : bars)
    if (top && b.owner == top->handle && windowObject(b.window)) want = b.window;
  // Nothing changes when the right bar is already up; a bar that is recorded as shown but is not
  // visible gets shown again.
  if (want == shownBar && (!want || IsWindowVisible(want))) return;
  for (MenuBar& b : bars)
    if (b.window != want && IsWindowVisible(b.window)) ShowWindow(b.window, SW_HIDE);
  shownBar = want;
  // SW_SHOWNA shows the bar without activating it, so the active window that decided the choice
  // stays active.
  if (want) ShowWindow(want, SW_SHOWNA);
}

// Answers whether the bar takes the event. A press inside the bar is taken even when it misses
// both keys, and the rest of the gesture is taken even if the bar has died meanwhile.
bool menuBarInput(const InputEvent& event) {
  if (event.type == InputEvent::Type::StylusDown) {
    MenuBar* bar = barOf(shownBar);
    if (!bar || !rectContains(menuBarRect(shellMetrics()), event.x, event.y)) return false;
    gestureBar = bar->window;
  }
  MenuBar* bar = barOf(gestureBar);
  if (!bar) return true;
  int key = keyAt(*bar, event.x, event.y);
  if (key >= 0 && !bar->keys[key].enabled()) key = -1;
  if (event.type == InputEvent::Type::StylusUp) {
    if (key >= 0 && key == bar->pressed)
      PostMessage(bar->owner, WM_COMMAND, MAKEWPARAM(bar->keys[key].command, 0), 0);
    key = -1;
    gestureBar = nullptr;
  } else if (event.type == InputEvent::Type::StylusMove && key != bar->pressed) {
    // pressed becomes -1 here and any later key differs from it, so sliding back on does not press
    // the key again.
    key = -1;  // sliding off the key lets it go
  }
  if (bar->pressed != key) InvalidateRect(bar->window, nullptr, FALSE);
  bar->pressed = key;
  return true;
}

void describeMenuBar(DeviceDescription& d) {
  MenuBar* bar = barOf(shownBar);
  d.hasMenuBar = bar != nullptr;
  if (!bar) return;
  SoftKeyDescription* out[2] = {&d.left, &d.right};
  for (int i = 0; i < 2; ++i) {
    const SoftKey& key = bar->keys[i];
    out[i]->text = key.text;
    out[i]->state = key.hidden() ? "hidden" : key.enabled() ? "enabled" : "disabled";
    out[i]->rect = keyRect(key, i);
  }
}

// Clears the remembered handles too, so neither the display choice nor a running gesture refers to
// a dead window.
void forgetMenuBarWindow(HWND window) {
  bars.erase(std::remove_if(bars.begin(), bars.end(), [&](const MenuBar& b) { return b.window == window; }),
             bars.end());
  if (shownBar == window) shownBar = nullptr;
  if (gestureBar == window) gestureBar = nullptr;
}

void resetMenuBars() {
  std::vector<HWND> windows;
  for (const MenuBar& b : bars) windows.push_back(b.window);
  for (HWND w : windows)
    if (windowObject(w)) DestroyWindow(w);
  bars.clear();
  shownBar = gestureBar = nullptr;
}

HWND createEmptyMenuBar(HWND owner) {
  SoftKey none[2];
  return createBar(owner, none);
}

}  // namespace plat

using namespace plat;

BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
  if (!info || !windowObject(info->hwndParent)) {
    SetLastError(info ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Cleared first, so the caller finds no bar handle after a failure below.
  info->hwndMB = nullptr;
  SoftKey keys[2];
  // The definition is read before createBar runs, so a bad one leaves the window's present bar in
  // place.
  if (!(info->dwFlags & SHCMBF_EMPTYBAR) && !readDefinition(info->hInstRes, info->nToolBarId, keys)) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return FALSE;
  }
  Window* owner = windowObject(info->hwndParent);
  Window* top = topLevelOf(*owner);
  // The bar belongs to the top-level window, since refreshMenuBars compares owners with that one;
  // a child's handle would never match.
  info->hwndMB = createBar(top ? top->handle : info->hwndParent, keys);
  return info->hwndMB != nullptr;
}
