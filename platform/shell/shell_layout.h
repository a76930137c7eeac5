// Where the shell's bars, soft keys and pop-up menus lie on the screen, as pure functions of the
// screen, the density and measured text widths, so that drawing, hit testing and the device
// description agree.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win_types.h"

namespace plat {

// A length for 96 pixels per inch at the screen's density: (v * dpi + 48) / 96, negatives mirrored.
int scaleByDpi(int v, int dpi);

struct ShellMetrics {
  int width = 0;
  int height = 0;
  int dpi = 96;
  int s(int v) const { return scaleByDpi(v, dpi); }
};

RECT navBarRect(const ShellMetrics& m);
// The ok button at the right end of the navigation bar: its whole height, so a tap is easy.
RECT navOkRect(const ShellMetrics& m);
// Where the title is written: from the left edge to the ok button (or to the right end without it).
RECT navTitleRect(const ShellMetrics& m, bool okShown);

RECT menuBarRect(const ShellMetrics& m);
// A soft key fits its text (textWidth pixels) with padding, within half the bar: the left key at the
// left end, the right key at the right end.
RECT softKeyRect(const ShellMetrics& m, bool right, int textWidth);

struct MenuLayoutItem {
  bool separator = false;
  int textWidth = 0;
};
struct MenuLayout {
  RECT frame{};             // the menu's outline, screen pixels
  std::vector<RECT> items;  // one per item
  int checkColumn = 0;      // width left of the text for the check mark
};

// Places a menu at (x, y) by the TPM_ alignment flags, kept on the screen (cut when larger).
MenuLayout layoutMenu(const ShellMetrics& m, const std::vector<MenuLayoutItem>& items, UINT flags, int x,
                      int y);
// Places a submenu beside its parent's item: to the right of the parent, or to its left when there
// is no room, top edge at the item's.
MenuLayout layoutSubmenu(const ShellMetrics& m, const std::vector<MenuLayoutItem>& items,
                         const RECT& parentFrame, const RECT& parentItem);

}  // namespace plat
