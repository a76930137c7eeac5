// Tracking a pop-up menu: chosen by taps or by keys, the command arrives once and only after the
// menu has closed; a tap outside or escape delivers nothing; submenus open beside their item.
#include "platform/win_menu.h"
#include "tests/platform/shell_fixture.h"

namespace {

using shelltest::messages;
using shelltest::ShellTest;

// Command ids of the items, by which the tests recognise a choice. The separator has 0, and the
// submenu's item carries its menu handle instead.
enum : UINT { kHistory = 32781, kProgram = 32780, kRussian = 31000, kEnglish = 31001, kExit = 107 };

class ShellPopup : public ShellTest {
 protected:
  HWND owner = nullptr;
  // Once inserted, the language menu belongs to the main one and is destroyed with it.
  HMENU menu = nullptr, language = nullptr;

  void SetUp() override {
    ShellTest::SetUp();
    owner = createWindow();
    language = CreatePopupMenu();
    InsertMenu(language, 0, MF_BYPOSITION | MF_STRING, kRussian, u"Русский");
    InsertMenu(language, 1, MF_BYPOSITION | MF_STRING | MF_CHECKED, kEnglish, u"English");
    menu = CreatePopupMenu();
    InsertMenu(menu, 0, MF_BYPOSITION | MF_STRING, kHistory, u"History");
    InsertMenu(menu, 1, MF_BYPOSITION | MF_STRING, kProgram, u"Program");
    InsertMenu(menu, 2, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    InsertMenu(menu, 3, MF_BYPOSITION | MF_POPUP, UINT_PTR(language), u"Language");
    InsertMenu(menu, 4, MF_BYPOSITION | MF_STRING, kExit, u"Exit");
  }
  // The menu has to go before the base TearDown, which checks that no object is left.
  void TearDown() override {
    DestroyMenu(menu);
    ShellTest::TearDown();
  }

  // Tracks the menu at the bottom-right corner above the menu bar, as the program's menu key does.
  BOOL track(UINT flags = 0) {
    // The anchor is the right edge of the screen and the top of the menu bar, 640 - 52. The call
    // blocks until the menu closes, so the steps must be queued before it. It answers TRUE even
    // when nothing was chosen; with TPM_RETURNCMD it answers the command.
    return TrackPopupMenuEx(menu, flags | TPM_RIGHTALIGN | TPM_BOTTOMALIGN, 480, 588, owner, nullptr);
  }

  // The commands the owner got, and whether each came while a menu was still open.
  std::vector<UINT> commands() {
    // The command is posted and still waits in the queue when tracking returns, so it has to be
    // handled before the log is read. The log is not emptied: a second call gives the same
    // commands again.
    pump();
    std::vector<UINT> out;
    for (const auto& r : messages(owner, WM_COMMAND)) {
      EXPECT_FALSE(r.menuOpen) << "a command arrived while the menu was open";
      out.push_back(LOWORD(r.wParam));
    }
    return out;
  }

  // Works only while the menu is open, since the popup is null otherwise; call it from a step. The
  // rectangle is copied out before the temporary description goes.
  RECT itemRect(int index) { return shell().popup->items.at(size_t(index)).rect; }
  // Needs an open submenu as well.
  RECT openItemRect(int index) { return shell().popup->open->items.at(size_t(index)).rect; }
};

TEST_F(ShellPopup, TapOnAnItemDeliversItsCommandOnceAfterClosing) {
  then([&] {
    auto d = shell();
    // A failed ASSERT leaves this step only; the test itself goes on.
    ASSERT_TRUE(d.popup);
    ASSERT_EQ(d.popup->items.size(), 5u);
    EXPECT_EQ(d.popup->items[0].text, u"History");
    EXPECT_TRUE(d.popup->items[2].separator);
    EXPECT_TRUE(d.popup->items[3].submenu);
    EXPECT_EQ(d.popup->items[4].rect.right, 480 - 2) << "right-aligned at the anchor, inside the frame";
    EXPECT_EQ(d.popup->items[4].rect.bottom, 588 - 2)
        << "bottom-aligned above the menu bar, inside the frame";
    EXPECT_FALSE(d.popup->open);
  });
  // A step of its own, because the items have no place on the screen until the menu is up.
  then([&] { tapCentre(itemRect(1)); });
  EXPECT_TRUE(track());
  EXPECT_FALSE(shell().popup);
  EXPECT_EQ(commands(), std::vector<UINT>{kProgram});
  EXPECT_TRUE(messages(owner, WM_LBUTTONDOWN).empty()) << "the tap was the menu's";
}

TEST_F(ShellPopup, KeysMoveOpenAndChoose) {
  struct Case {
    std::vector<unsigned> keys;
    std::vector<UINT> expected;
  };
  const Case cases[] = {
      {{VK_DOWN, VK_RETURN}, {kHistory}},
      {{VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, {kExit}},   // the separator is skipped
      {{VK_UP, VK_RETURN}, {kExit}},                                // up from nothing: the last item
      {{VK_UP, VK_UP, VK_RETURN, VK_DOWN, VK_RETURN}, {kEnglish}},  // return opens the submenu at its first
      {{VK_UP, VK_UP, VK_RIGHT, VK_LEFT, VK_UP, VK_RETURN}, {kProgram}},
      {{VK_DOWN, VK_ESCAPE}, {}},
      {{VK_UP, VK_UP, VK_RIGHT, VK_ESCAPE, VK_DOWN, VK_RETURN}, {kExit}},  // escape closes one level
      {{VK_RETURN, VK_LEFT, VK_ESCAPE}, {}},  // nothing selected: return does nothing
  };
  // In the fifth case, up twice selects Exit and then Language, right opens the submenu and left
  // closes it. Up then passes over the separator to Program, and return chooses it. In the
  // seventh, escape leaves Language selected, so down leads to Exit.
  for (const Case& c : cases) {
    // Each case counts only the messages of its own run.
    shelltest::received().clear();
    for (unsigned vk : c.keys) key(vk);
    EXPECT_TRUE(track());
    EXPECT_EQ(commands(), c.expected) << "case with " << c.keys.size() << " keys";
    EXPECT_TRUE(messages(owner, WM_KEYUP).empty()) << "keys of an open menu are the menu's";
    EXPECT_TRUE(messages(owner, WM_KEYDOWN).empty());
  }
}

TEST_F(ShellPopup, TapOutsideClosesAndDeliversNothing) {
  // This point is over the owner and away from the menu in the bottom-right corner. The first tap
  // is used up by closing the menu.
  tap(20, 200);
  EXPECT_TRUE(track());
  EXPECT_TRUE(commands().empty());
  EXPECT_TRUE(messages(owner, WM_LBUTTONDOWN).empty());
  EXPECT_TRUE(messages(owner, WM_LBUTTONUP).empty()) << "the lift of that tap is not the program's either";
  tap(20, 200);  // the next tap reaches the window again
  run();
  // One lift in the whole log: that of the second tap.
  EXPECT_EQ(messages(owner, WM_LBUTTONUP).size(), 1u);
}

TEST_F(ShellPopup, SubmenuOpensBesideItsItemWithCheckMarks) {
  then([&] { tapCentre(itemRect(3)); });
  then([&] {
    auto d = shell();
    ASSERT_TRUE(d.popup && d.popup->open);
    const auto& open = *d.popup->open;
    ASSERT_EQ(open.items.size(), 2u);
    EXPECT_FALSE(open.items[0].checked);
    EXPECT_TRUE(open.items[1].checked);
    RECT parent = d.popup->items[3].rect;
    // The parent menu ends at the right edge of the screen. The 2 pixels allow for the frames of
    // the two menus, which may overlap.
    EXPECT_LE(open.items[0].rect.right, parent.left + 2) << "no room to the right: it opens to the left";
    EXPECT_EQ(open.items[0].rect.top, parent.top);
  });
  then([&] { tapCentre(openItemRect(0)); });
  EXPECT_TRUE(track());
  EXPECT_EQ(commands(), std::vector<UINT>{kRussian});
}

TEST_F(ShellPopup, ReturnCommandFlagAnswersTheChoiceAndPostsNothing) {
  // Down from nothing selects the first item, History.
  key(VK_DOWN);
  key(VK_RETURN);
  EXPECT_EQ(track(TPM_RETURNCMD), BOOL(kHistory));
  EXPECT_TRUE(commands().empty());
}

TEST_F(ShellPopup, CloseRequestCancelsTheMenu) {
  EXPECT_TRUE(track());  // no steps: the display asks to close at once
  EXPECT_TRUE(commands().empty());
  EXPECT_TRUE(IsWindow(owner)) << "closing the menu is all the request does";
}

TEST_F(ShellPopup, RefusesBadMenusOwnersAndASecondMenu) {
  EXPECT_FALSE(TrackPopupMenuEx(nullptr, 0, 0, 0, owner, nullptr));
  EXPECT_FALSE(TrackPopupMenuEx(menu, 0, 0, 0, nullptr, nullptr));
  // Runs from within the first menu's loop, so that menu is still open. The refusal leaves it
  // running until the display asks to close.
  then([&] { EXPECT_FALSE(TrackPopupMenuEx(menu, 0, 0, 0, owner, nullptr)) << "one menu at a time"; });
  EXPECT_TRUE(track());
}

TEST_F(ShellPopup, CheckMarkIsDrawn) {
  then([&] { tapCentre(itemRect(3)); });
  then([&] {
    auto d = shell();
    ASSERT_TRUE(d.popup && d.popup->open);
    const plat::MenuDescription* open = d.popup->open.get();
    // Counts the pixels that are not white in the first 36 columns of a row. That is the check
    // column: 18 at 96 dpi, doubled at 192.
    auto inkIn = [](RECT r) {
      int ink = 0;
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.left + 36; ++x) ink += pixel(x, y) != RGB(255, 255, 255);
      return ink;
    };
    EXPECT_EQ(inkIn(open->items[0].rect), 0) << "unchecked: the check column is blank";
    // A threshold above zero asks for a real mark without fixing its exact shape.
    EXPECT_GT(inkIn(open->items[1].rect), 10) << "checked: a mark in the check column";
  });
  EXPECT_TRUE(track());
}

TEST_F(ShellPopup, BadMenusAreDrawnWithoutHarm) {
  HMENU empty = CreatePopupMenu();
  then([&] {
    ASSERT_TRUE(shell().popup);
    EXPECT_TRUE(shell().popup->items.empty());
  });
  // Nothing can be chosen in an empty menu, so a tap outside closes it.
  tap(300, 300);
  EXPECT_TRUE(TrackPopupMenuEx(empty, 0, 100, 100, owner, nullptr));
  DestroyMenu(empty);

  // Forty levels deep, each opened with the right arrow; the long text is cut at the screen's edge.
  HMENU deep = CreatePopupMenu(), current = deep;
  std::u16string longText(500, u'W');
  // Each pass adds one menu as the only item of the one before. With the first, that makes 41
  // levels, and the item with command 7 lies in the innermost.
  for (int i = 0; i < 40; ++i) {
    HMENU next = CreatePopupMenu();
    InsertMenu(current, 0, MF_BYPOSITION | MF_POPUP, UINT_PTR(next), longText.c_str());
    current = next;
  }
  InsertMenu(current, 0, MF_BYPOSITION | MF_STRING, 7, u"bottom");
  key(VK_DOWN);
  // Each opened submenu must have its first item selected, or the next right arrow would have
  // nothing to open. After the last one, the bottom item is selected and ready for return.
  for (int i = 0; i < 40; ++i) key(VK_RIGHT);
  then([&] {
    int depth = 0;
    auto d = shell();
    // Follows the chain of open menus from the outermost inwards and checks at each level that the
    // long text has not pushed an item past the screen's edge.
    for (const plat::MenuDescription* m = d.popup.get(); m; m = m->open.get()) {
      ++depth;
      for (const auto& item : m->items) EXPECT_LE(item.rect.right, 480);
    }
    EXPECT_EQ(depth, 41);
  });
  key(VK_RETURN);
  EXPECT_EQ(TrackPopupMenuEx(deep, TPM_RETURNCMD, 0, 0, owner, nullptr), 7);
  // Takes the whole chain along, which the leak check in TearDown relies on.
  DestroyMenu(deep);
}

}  // namespace
