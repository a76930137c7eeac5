// The shell's geometry: bars, soft keys and pop-up menus placed and kept on the screen.
#include <gtest/gtest.h>

#include "platform/shell/shell_layout.h"
#include "platform/win_menu.h"

namespace {

using plat::MenuLayoutItem;
using plat::ShellMetrics;

// Found by the tests here but not from inside the templates of EXPECT_EQ, so rectangles are
// compared within EXPECT_TRUE. The doubled parentheses there keep the commas of a braced RECT from
// splitting the macro's arguments.
bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(ShellLayout, BarsAreScaledWithTheDensity) {
  struct Case {
    ShellMetrics m;
    int barHeight;
  };
  // The bar is 26 pixels at 96 dpi and grows in proportion: 26 * 192 / 96 is 52, and 26 * 131 / 96
  // is about 35.48, which gives 35.
  for (const Case& c : {Case{{240, 320, 96}, 26}, Case{{480, 640, 192}, 52}, Case{{800, 480, 131}, 35}}) {
    EXPECT_TRUE((plat::navBarRect(c.m) == RECT{0, 0, c.m.width, c.barHeight}));
    EXPECT_TRUE((plat::menuBarRect(c.m) == RECT{0, c.m.height - c.barHeight, c.m.width, c.m.height}));
    RECT ok = plat::navOkRect(c.m);
    EXPECT_EQ(ok.right, c.m.width);
    EXPECT_LE(plat::navTitleRect(c.m, true).right, ok.left) << "the title never runs under the ok button";
  }
}

TEST(ShellLayout, SoftKeysFitTheirTextWithinHalfTheBar) {
  ShellMetrics m{480, 640, 192};
  // A text of 60 with 20 on each side makes 100, which is also the minimum width that an empty
  // text gets.
  RECT left = plat::softKeyRect(m, false, 60), right = plat::softKeyRect(m, true, 60);
  EXPECT_EQ(left.left, 0);
  EXPECT_EQ(right.right, 480);
  EXPECT_EQ(left.right - left.left, 60 + 2 * 20);
  EXPECT_EQ(right.right - right.left, 100);
  EXPECT_EQ(plat::softKeyRect(m, true, 5000).left, 240) << "a long text is cut at half the bar";
  EXPECT_EQ(plat::softKeyRect(m, true, 0).right - plat::softKeyRect(m, true, 0).left, 100) << "minimum width";
}

TEST(ShellLayout, MenuIsAlignedAtThePointAndKeptOnTheScreen) {
  ShellMetrics m{240, 320, 96};
  // Each item is a separator flag and a text width; the widest text, 80, sets the width of the
  // menu.
  std::vector<MenuLayoutItem> items{{false, 50}, {true, 0}, {false, 80}};
  struct Case {
    UINT flags;
    int x, y;
    LONG left, top;  // expected
  };
  // Width 1 + 18 + 80 + 18 + 1 = 118, height 1 + 22 + 8 + 22 + 1 = 54.
  const Case cases[] = {
      {TPM_RIGHTALIGN | TPM_BOTTOMALIGN, 240, 294, 122, 240},
      {TPM_LEFTALIGN | TPM_TOPALIGN, 10, 20, 10, 20},
      {TPM_LEFTALIGN | TPM_TOPALIGN, 200, 300, 122, 266},  // pushed back onto the screen
      {TPM_RIGHTALIGN | TPM_BOTTOMALIGN, 50, 10, 0, 0},
      {TPM_CENTERALIGN | TPM_VCENTERALIGN, 120, 160, 61, 133},
  };
  // The first case puts the bottom-right corner at the point: 240 - 118 is 122 and 294 - 54 is
  // 240. The third would reach 318 and 354, so it moves back to 240 - 118 and 320 - 54. The fourth
  // would start at -68 and -44 and is held at 0. The last takes off half the size: 120 - 59 and
  // 160 - 27.
  for (const Case& c : cases) {
    plat::MenuLayout layout = plat::layoutMenu(m, items, c.flags, c.x, c.y);
    EXPECT_TRUE((layout.frame == RECT{c.left, c.top, c.left + 118, c.top + 54})) << c.x << "," << c.y;
    ASSERT_EQ(layout.items.size(), 3u);
    EXPECT_EQ(layout.items[1].bottom - layout.items[1].top, 8) << "separators are thin";
    EXPECT_EQ(layout.items[2].bottom, layout.frame.bottom - 1);
  }
}

TEST(ShellLayout, OversizedMenusAreCutAndEmptyOnesStillHaveAFrame) {
  ShellMetrics m{240, 320, 96};
  // Forty rows of 22 and the frame make 882, far more than the 320 of the screen.
  std::vector<MenuLayoutItem> many(40, MenuLayoutItem{false, 9999});
  plat::MenuLayout big = plat::layoutMenu(m, many, TPM_RIGHTALIGN | TPM_BOTTOMALIGN, 240, 294);
  EXPECT_EQ(big.frame.left, 0);
  EXPECT_EQ(big.frame.right, 240);
  EXPECT_EQ(big.frame.top, 0) << "taller than the screen: starts at the top, cut at the bottom";
  plat::MenuLayout empty = plat::layoutMenu(m, {}, 0, 100, 100);
  EXPECT_TRUE(empty.items.empty());
  EXPECT_GT(empty.frame.right, empty.frame.left);
}

TEST(ShellLayout, SubmenusOpenToTheSideThatHasRoom) {
  ShellMetrics m{240, 320, 96};
  std::vector<MenuLayoutItem> items{{false, 30}};  // 68 wide
  RECT parentItem{11, 51, 99, 73};
  plat::MenuLayout right = plat::layoutSubmenu(m, items, RECT{10, 50, 100, 120}, parentItem);
  // From 100 the submenu ends at 168 and fits. Its frame starts one pixel above the parent item,
  // so that its first row lines up with it.
  EXPECT_EQ(right.frame.left, 100);
  EXPECT_EQ(right.frame.top, 50);
  plat::MenuLayout left = plat::layoutSubmenu(m, items, RECT{140, 50, 240, 120}, parentItem);
  // Starting at 240 there is no room to the right, so the submenu ends where its parent begins.
  EXPECT_EQ(left.frame.right, 140);
}

}  // namespace
