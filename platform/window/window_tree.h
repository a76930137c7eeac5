// The window tree's own operations that the window functions build on: the handle table, placing and
// linking windows among their siblings, showing and hiding, destroying a tree, and name matching.
// Private to the window manager.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/device/handle_table.h"
#include "platform/window/window_manager.h"

namespace plat {

// Every window of the device, by handle.
HandleTable<Window>& windows();

// A window rectangle from a position and a size (a negative size counts as 0).
RECT placedRect(int64_t x, int64_t y, int64_t width, int64_t height);

// A point moved by an offset, kept in 32 bits.
void movePoint(POINT& p, int64_t dx, int64_t dy);

// A live window, or nullptr with the last error set.
Window* checked(HWND window);

// The list the window lies in, bottom to top: its parent's children, or the top-level windows.
std::vector<HWND>& siblingsOf(const Window& window);

// Takes the window out of its siblings' list; link puts it back on top of the windows of its band
// (topmost or not).
void unlink(Window& window);
void link(Window& window);

// Whether candidate is ancestor or lies inside it.
bool isDescendantOrSelf(const Window* candidate, const Window& ancestor);

// FindWindow's matching: a null wanted matches anything, else the names compare without case.
bool nameMatches(const std::u16string& value, LPCWSTR wanted);
bool classMatches(const WindowClass& c, LPCWSTR wanted);

// Destroys the window, the windows it owns and its children, each told WM_DESTROY; the outermost
// window's area is uncovered.
void destroyTree(HWND handle, bool outermost);

// The window's size and position packed as WM_SIZE and WM_MOVE carry them.
LRESULT packSize(const Window& w);
LRESULT packPosition(const Window& w);

// Hides a window: its area is uncovered, the focus and activation leave it.
void hide(HWND handle);

// Shows a window, its area to be painted, and activates it when asked and it can be.
void show(HWND handle, bool activate);

}  // namespace plat
