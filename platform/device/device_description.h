// A description of everything on the device screen, for the headless display's window-tree dump and
// for scripted taps on the shell's bars. Filled by the window manager (windows) and the shell (bars,
// menus, busy cursor).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win_types.h"

namespace plat {

struct WindowDescription {
  uintptr_t handle = 0;
  std::u16string className;
  std::u16string text;
  int id = 0;
  bool visible = false;                     // the window's own flag
  bool shown = false;                       // it and all its ancestors are visible
  RECT rect{};                              // screen coordinates
  std::vector<WindowDescription> children;  // z-order, bottom to top
};

struct MenuDescription {
  struct Item {
    std::u16string text;
    bool checked = false;
    bool separator = false;
    bool submenu = false;
    RECT rect{};  // screen coordinates
  };
  std::vector<Item> items;
  std::unique_ptr<MenuDescription> open;  // the submenu that is open, if any
};

struct SoftKeyDescription {
  std::u16string text;
  std::string state = "hidden";  // "enabled", "disabled" or "hidden"
  RECT rect{};
};

struct DeviceDescription {
  int width = 0;
  int height = 0;
  int dpi = 0;
  std::u16string navTitle;
  bool navOk = false;
  RECT navOkRect{};
  bool hasMenuBar = false;
  SoftKeyDescription left;
  SoftKeyDescription right;
  std::unique_ptr<MenuDescription> popup;  // null when no menu is open
  bool busy = false;
  std::vector<WindowDescription> windows;  // top-level windows, z-order bottom to top; shell windows left out
};

// The window manager's part: top-level windows and their children.
std::vector<WindowDescription> describeWindows();
// The shell's part: navigation bar, menu bar, pop-up menu, busy cursor.
void describeShell(DeviceDescription& description);
// Both, with the screen's size and density.
DeviceDescription describeDevice();

}  // namespace plat
