// Menus as data: insertion by position and by command, shared submenus, and destruction.
#include <gtest/gtest.h>

#include "platform/device/live_objects.h"
#include "platform/shell/menus.h"

namespace {

// Writes a menu as one string, with a dash for each separator, so that the order can be compared
// at a glance. The menu must be alive, as the lookup is not checked for null.
std::u16string texts(HMENU menu) {
  std::u16string out;
  for (const plat::MenuItem& item : plat::findMenu(menu)->items) out += item.separator ? u"-" : item.text;
  return out;
}

TEST(ShellMenu, InsertsByPositionAndByCommand) {
  HMENU menu = CreatePopupMenu();
  ASSERT_TRUE(menu);
  struct Step {
    UINT position;
    UINT flags;
    UINT_PTR id;
    const char16_t* text;
    const char16_t* after;
  };
  const Step steps[] = {
      {0, MF_BYPOSITION | MF_STRING, 10, u"b", u"b"},
      {0, MF_BYPOSITION | MF_STRING, 11, u"a", u"ab"},
      {99, MF_BYPOSITION | MF_STRING, 12, u"d", u"abd"},  // past the end: appended
      {2, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr, u"ab-d"},
      {12, MF_BYCOMMAND | MF_STRING, 13, u"c", u"ab-cd"},  // before the item of command 12
  };
  // The steps build on each other: each expected string is the menu after that insertion and all
  // before it.
  for (const Step& s : steps) {
    EXPECT_TRUE(InsertMenu(menu, s.position, s.flags, s.id, s.text));
    EXPECT_EQ(texts(menu), s.after);
  }
  // Unlike a position past the end, an unknown command does not fall back to appending.
  EXPECT_FALSE(InsertMenu(menu, 77, MF_BYCOMMAND | MF_STRING, 14, u"x")) << "no item has command 77";
  EXPECT_TRUE(DestroyMenu(menu));
}

TEST(ShellMenu, KeepsChecksCommandsAndSubmenus) {
  HMENU menu = CreatePopupMenu(), sub = CreatePopupMenu();
  ASSERT_TRUE(InsertMenu(sub, 0, MF_BYPOSITION | MF_STRING | MF_CHECKED, 31000, u"Русский"));
  ASSERT_TRUE(InsertMenu(menu, 0, MF_BYPOSITION | MF_POPUP, UINT_PTR(sub), u"Язык"));
  // Refers into the menu's own item list, so it is used only before the menu is destroyed.
  const plat::MenuItem& checked = plat::findMenu(sub)->items[0];
  EXPECT_TRUE(checked.checked);
  EXPECT_EQ(checked.id, 31000u);
  EXPECT_EQ(plat::findMenu(menu)->items[0].submenu, sub);
  // The submenu goes too, as this menu is its only holder.
  DestroyMenu(menu);
}

TEST(ShellMenu, RefusesBadHandlesAndCycles) {
  HMENU a = CreatePopupMenu(), b = CreatePopupMenu();
  EXPECT_FALSE(InsertMenu(nullptr, 0, MF_BYPOSITION, 1, u"x"));
  EXPECT_FALSE(InsertMenu(a, 0, MF_BYPOSITION | MF_POPUP, UINT_PTR(0x1234), u"x"));
  // A menu that contained itself, directly or through another menu, would have no end when walked
  // down.
  EXPECT_FALSE(InsertMenu(a, 0, MF_BYPOSITION | MF_POPUP, UINT_PTR(a), u"self"));
  ASSERT_TRUE(InsertMenu(a, 0, MF_BYPOSITION | MF_POPUP, UINT_PTR(b), u"b"));
  EXPECT_FALSE(InsertMenu(b, 0, MF_BYPOSITION | MF_POPUP, UINT_PTR(a), u"a")) << "a holds b already";
  EXPECT_TRUE(DestroyMenu(a));
  EXPECT_FALSE(DestroyMenu(a)) << "a stale handle is refused";
  EXPECT_FALSE(DestroyMenu(b)) << "b went with a, its only holder";
  // An absolute count: it also fails if an earlier test in the same process left a menu behind.
  EXPECT_EQ(plat::liveMenus(), 0u);
}

TEST(ShellMenu, SharedSubmenuLivesUntilItsLastHolderGoes) {
  size_t before = plat::liveMenus();
  // Two menus hold the same submenu. Destroying the first must leave it alone; destroying the
  // second must take it along.
  HMENU full = CreatePopupMenu(), language = CreatePopupMenu(), shortMenu = CreatePopupMenu();
  InsertMenu(full, 0, MF_BYPOSITION | MF_POPUP, UINT_PTR(language), u"language");
  InsertMenu(shortMenu, 0, MF_BYPOSITION | MF_POPUP, UINT_PTR(language), u"language");
  EXPECT_TRUE(DestroyMenu(full));
  EXPECT_NE(plat::findMenu(language), nullptr) << "the short menu still opens it";
  EXPECT_TRUE(DestroyMenu(shortMenu));
  EXPECT_EQ(plat::findMenu(language), nullptr);
  EXPECT_EQ(plat::liveMenus(), before);
}

TEST(ShellMenu, DestroysDeepNestingWithoutRecursion) {
  HMENU top = CreatePopupMenu(), current = top;
  // Each new menu becomes the only item of the one before, so top leads to all 100001. A
  // destruction that called itself for each level would need as many stack frames and could
  // overflow the stack.
  for (int i = 0; i < 100000; ++i) {
    HMENU next = CreatePopupMenu();
    ASSERT_TRUE(InsertMenu(current, 0, MF_BYPOSITION | MF_POPUP, UINT_PTR(next), u"deeper"));
    current = next;
  }
  EXPECT_TRUE(DestroyMenu(top));
  EXPECT_EQ(plat::liveMenus(), 0u);
}

}  // namespace
