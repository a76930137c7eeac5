// The geometry of the shell: navigation bar, menu bar with its two soft keys, pop-up menus.
#include "platform/shell/shell_layout.h"

#include <algorithm>

#include "platform/gdi/region.h"
#include "platform/win_menu.h"

namespace plat {

namespace {

// Turns screen size, density and measured text widths into rectangles, keeping no state between
// calls. Both menu layouts run in two steps: measure stacks the items in a frame at the origin,
// then placed shifts frame and items together to a position that clampInto has fitted to the
// screen. Lengths are written for 96 dpi and scaled on use.
constexpr int kBarHeight = 26, kOkWidth = 36, kTitleInset = 6;
constexpr int kKeyPadding = 10, kKeyMinWidth = 50;
constexpr int kItemHeight = 22, kSeparatorHeight = 8, kBorder = 1, kCheckColumn = 18, kArrowColumn = 18;
constexpr int kMenuMinWidth = 60;

// The early return also keeps clamp's upper bound from going below zero. A 100-pixel menu starting
// at 200 on a 240-pixel screen moves to 140.
int clampInto(int start, int length, int limit) {
  return length >= limit ? 0 : std::clamp(start, 0, limit - length);
}

// The menu's size and its items stacked inside it, with the frame's top-left at (0, 0).
MenuLayout measure(const ShellMetrics& m, const std::vector<MenuLayoutItem>& items) {
  MenuLayout layout;
  layout.checkColumn = m.s(kCheckColumn);
  int border = m.s(kBorder), textWidth = 0, y = border;
  for (const MenuLayoutItem& item : items) {
    int h = m.s(item.separator ? kSeparatorHeight : kItemHeight);
    // The right edge stays 0 until every item has been seen, since the widest text sets the width.
    layout.items.push_back(RECT{border, y, 0, y + h});
    y += h;
    if (!item.separator) textWidth = std::max(textWidth, item.textWidth);
  }
  int width = std::max(m.s(kMenuMinWidth), textWidth + layout.checkColumn + m.s(kArrowColumn) + 2 * border);
  width = std::min(width, m.width);
  for (RECT& r : layout.items) r.right = width - border;
  layout.frame = RECT{0, 0, width, y + border};
  return layout;
}

MenuLayout placed(MenuLayout layout, int left, int top) {
  layout.frame = rectOffset(layout.frame, left, top);
  for (RECT& r : layout.items) r = rectOffset(r, left, top);
  return layout;
}

}  // namespace

int scaleByDpi(int v, int dpi) {
  // Halves round away from zero: 26 at 120 dpi is 32.5 and gives 33, and -26 gives -33.
  return v < 0 ? -scaleByDpi(-v, dpi) : (v * dpi + 48) / 96;
}

RECT navBarRect(const ShellMetrics& m) {
  return RECT{0, 0, m.width, m.s(kBarHeight)};
}

RECT navOkRect(const ShellMetrics& m) {
  return RECT{m.width - m.s(kOkWidth), 0, m.width, m.s(kBarHeight)};
}

RECT navTitleRect(const ShellMetrics& m, bool okShown) {
  int right = okShown ? navOkRect(m).left - m.s(kTitleInset) : m.width - m.s(kTitleInset);
  // On a very narrow screen the max leaves an empty rectangle instead of an inverted one.
  return RECT{m.s(kTitleInset), 0, std::max(right, m.s(kTitleInset)), m.s(kBarHeight)};
}

RECT menuBarRect(const ShellMetrics& m) {
  return RECT{0, m.height - m.s(kBarHeight), m.width, m.height};
}

RECT softKeyRect(const ShellMetrics& m, bool right, int textWidth) {
  RECT bar = menuBarRect(m);
  int width =
      std::clamp(textWidth + 2 * m.s(kKeyPadding), std::min(m.s(kKeyMinWidth), m.width / 2), m.width / 2);
  return right ? RECT{bar.right - width, bar.top, bar.right, bar.bottom}
               : RECT{0, bar.top, width, bar.bottom};
}

MenuLayout layoutMenu(const ShellMetrics& m, const std::vector<MenuLayoutItem>& items, UINT flags, int x,
                      int y) {
  MenuLayout layout = measure(m, items);
  // The frame still starts at (0, 0), so its right and bottom are the menu's width and height.
  int w = layout.frame.right, h = layout.frame.bottom;
  int left = (flags & TPM_RIGHTALIGN) ? x - w : (flags & TPM_CENTERALIGN) ? x - w / 2 : x;
  int top = (flags & TPM_BOTTOMALIGN) ? y - h : (flags & TPM_VCENTERALIGN) ? y - h / 2 : y;
  return placed(std::move(layout), clampInto(left, w, m.width), clampInto(top, h, m.height));
}

MenuLayout layoutSubmenu(const ShellMetrics& m, const std::vector<MenuLayoutItem>& items,
                         const RECT& parentFrame, const RECT& parentItem) {
  MenuLayout layout = measure(m, items);
  int w = layout.frame.right, h = layout.frame.bottom;
  int left = parentFrame.right + w <= m.width ? parentFrame.right : parentFrame.left - w;
  // Items begin one border below the frame's top, so this lines the first one up with the parent
  // item.
  int top = parentItem.top - m.s(kBorder);
  return placed(std::move(layout), clampInto(left, w, m.width), clampInto(top, h, m.height));
}

}  // namespace plat
