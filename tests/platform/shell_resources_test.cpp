// The executable's resources through the device's resource functions: strings, the menu bar's
// definition with its soft keys, the dialog template, the icon and the density marker.
#include "platform/win_dialog.h"
#include "platform/win_gdi.h"
#include "platform/win_module.h"
#include "platform/win_resources.h"
#include "platform/win_shell.h"
#include "resources/executable_resources.h"
#include "tests/platform/shell_fixture.h"

namespace {

using shelltest::messages;
using shelltest::ShellTest;

// Derived tests can load strings, the menu bar definition and the dialog template only after this
// SetUp has run. ShellSoftKeys therefore calls it before it creates its menu bar.
class ShellResources : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    resources::install();
  }
};

TEST_F(ShellResources, StringsLoadAndAreCutToTheBuffer) {
  struct Case {
    UINT id;
    const char16_t* text;
  };
  for (const Case& c : {Case{1, u"Quellar"}, Case{2, u"QUELLAR"}, Case{110, u"Назад"}, Case{111, u"Меню"}}) {
    WCHAR buffer[100];
    // The answer counts the characters without the terminating null, so "Quellar" gives 7 and
    // "Меню" gives 4. The comparison below builds its string from the buffer alone and needs that
    // null to be there.
    EXPECT_EQ(LoadString(nullptr, c.id, buffer, 100), int(std::u16string(c.text).size()));
    EXPECT_EQ(std::u16string(buffer), c.text);
  }
  WCHAR small[4];
  // Four places hold three characters and the terminator, so "Quellar" becomes "Que". The answer
  // is the length copied, 3, not the length of the whole resource.
  EXPECT_EQ(LoadString(nullptr, 1, small, 4), 3);
  EXPECT_EQ(std::u16string(small), u"Que");
  const WCHAR* direct = nullptr;
  // With a size of zero LoadString stores a pointer to the resource's own characters instead of
  // copying them, hence the cast of the pointer's address. Those characters need not end in a
  // null, so the string below is built with the returned length.
  EXPECT_EQ(LoadString(nullptr, 111, reinterpret_cast<LPWSTR>(&direct), 0), 4);
  EXPECT_EQ(std::u16string(direct, 4), u"Меню");
  WCHAR none[8] = u"x";
  // Strings are kept in blocks of sixteen ids. Id 3 lies in the same block as 1 and 2, so the
  // block is found but its entry is empty, while 5000 needs a block of its own. Both must answer
  // 0.
  EXPECT_EQ(LoadString(nullptr, 3, none, 8), 0) << "an id without a string";
  EXPECT_EQ(LoadString(nullptr, 5000, none, 8), 0) << "a block that does not exist";
}

class ShellSoftKeys : public ShellResources {
 protected:
  HWND main = nullptr, bar = nullptr;

  void SetUp() override {
    ShellResources::SetUp();
    main = createWindow(u"Quellar");
    bar = createMenuBar(main, 102);
    ASSERT_NE(bar, nullptr);
  }
  // The size is a parameter so that a test can send either length of record, or a wrong one, and
  // look at the answer.
  LRESULT setRightKey(const std::u16string& text, BYTE state, UINT size = TBBUTTONINFO_HANDHELD_SIZE) {
    return setSoftKey(bar, 21013, text, state, size);
  }
  // Pixels in the rectangle that differ from its top-left corner: drawn text.
  static int ink(const RECT& r) {
    int count = 0;
    // The corner pixel stands for the background, so a caller must pass a rectangle whose corner
    // has no text on it. The right and bottom edges are not counted.
    COLORREF background = pixel(r.left, r.top);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) count += pixel(x, y) != background;
    return count;
  }
};

TEST_F(ShellSoftKeys, DefinitionGivesAHiddenLeftKeyAndAnEnabledRightKey) {
  auto d = shell();
  ASSERT_TRUE(d.hasMenuBar);
  EXPECT_EQ(d.left.text, u"Назад");
  EXPECT_EQ(d.left.state, "hidden");
  EXPECT_EQ(d.right.text, u"Меню");
  EXPECT_EQ(d.right.state, "enabled");
  EXPECT_EQ(d.right.rect.right, 480);
  // The bar takes the lowest 52 rows of a 480 by 640 screen, so the key begins at row 588.
  EXPECT_EQ(d.right.rect.top, 640 - 52);
}

TEST_F(ShellSoftKeys, ButtonInfoSetsTextAndStateInBothRecordSizes) {
  struct Case {
    std::u16string text;
    BYTE state;
    UINT size;
    LRESULT answer;
    const char* expected;
  };
  // The rows run in order on one bar. The last one expects "hidden" because a refused record must
  // leave the state set by the row before it.
  const Case cases[] = {
      {u"Menu", TBSTATE_ENABLED, TBBUTTONINFO_HANDHELD_SIZE, TRUE, "enabled"},
      {u"Menu", TBSTATE_ENABLED, sizeof(TBBUTTONINFO), TRUE, "enabled"},
      {u"Menu", 0, sizeof(TBBUTTONINFO), TRUE, "disabled"},
      {u"Menu", TBSTATE_HIDDEN, TBBUTTONINFO_HANDHELD_SIZE, TRUE, "hidden"},
      {u"", TBSTATE_ENABLED, TBBUTTONINFO_HANDHELD_SIZE, TRUE, "hidden"},  // no text: no key
      {u"Ignored", TBSTATE_ENABLED, 20, FALSE, "hidden"},                  // a record of no known size
  };
  for (const Case& c : cases) {
    EXPECT_EQ(setRightKey(c.text, c.state, c.size), c.answer);
    EXPECT_EQ(shell().right.state, c.expected) << "size " << c.size;
  }
  EXPECT_EQ(SendMessage(bar, TB_SETBUTTONINFO, 21013, 0), FALSE) << "no record";
}

TEST_F(ShellSoftKeys, OnlyAVisibleEnabledKeyDeliversItsCommand) {
  RECT right = shell().right.rect, left = shell().left.rect;
  tapCentre(right);
  tapCentre(left);  // hidden
  // Key changes are queued with then() so that they fall between the taps. Made directly, they
  // would all take effect before run() plays the first tap.
  then([&] { setRightKey(u"", TBSTATE_ENABLED); });
  tapCentre(right);  // hidden by its empty text
  then([&] { setRightKey(u"Grey", 0); });
  tapCentre(right);  // disabled
  run();
  auto commands = messages(main, WM_COMMAND);
  // Four taps are played and only the first, on the enabled key, may arrive.
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(LOWORD(commands[0].wParam), 21013);
  EXPECT_TRUE(messages(main, WM_LBUTTONDOWN).empty()) << "the bar's taps are the shell's";
}

TEST_F(ShellSoftKeys, KeyTextIsDrawnAndALongTextIsCut) {
  std::u16string longText(300, u'Ж');
  then([&] {
    RECT r = shell().right.rect;
    EXPECT_GT(ink(r), 20) << "the key's text is on the screen";
    setRightKey(longText, TBSTATE_ENABLED);
  });
  // Each step looks at what the step before it set, so a change and the check of its drawing are
  // kept in separate steps.
  then([&] {
    auto d = shell();
    EXPECT_EQ(d.right.text, longText);
    EXPECT_GE(d.right.rect.left, 240) << "at most half the bar";
    EXPECT_GT(ink(d.right.rect), 20);
    setRightKey(u"", TBSTATE_HIDDEN);
  });
  then([&] { EXPECT_EQ(ink(RECT{240, 640 - 52, 480, 640}), 0) << "a hidden key leaves the bar empty"; });
  run();
}

// The result 7 differs from IDOK, so the test can tell that the value given to EndDialog is what
// comes back from the dialog call.
INT_PTR CALLBACK okDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) return EndDialog(dialog, 7);
  return FALSE;
}

TEST_F(ShellResources, DialogTemplateMakesACaptionedDialogWithTheOkButton) {
  HWND main = createWindow(u"Main");
  HRSRC found = FindResource(nullptr, MAKEINTRESOURCE(105), MAKEINTRESOURCE(5));
  ASSERT_TRUE(found);
  auto dialogTemplate = static_cast<LPCDLGTEMPLATE>(LockResource(LoadResource(nullptr, found)));
  ASSERT_TRUE(dialogTemplate);
  EXPECT_EQ(dialogTemplate->cx, 70);
  EXPECT_EQ(dialogTemplate->cy, 60);
  // The template has no controls of its own, so the OK that is tapped below belongs to the
  // navigation bar and not to a child window.
  EXPECT_EQ(dialogTemplate->cdit, 0);
  // This step must be queued before the dialog call, which does not return until the dialog ends.
  // The tap reaches okDialogProc as WM_COMMAND with IDOK and so releases the call.
  then([&] {
    auto d = shell();
    EXPECT_EQ(d.navTitle, u"Quellar");
    EXPECT_TRUE(d.navOk);
    tapCentre(d.navOkRect);
  });
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, dialogTemplate, main, okDialogProc, 0), 7);
}

TEST_F(ShellResources, IconDecodesAndTheDensityMarkerIsThere) {
  HICON icon = LoadIcon(nullptr, MAKEINTRESOURCE(101));
  ASSERT_TRUE(icon);
  EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(101)), icon) << "shared";
  BITMAP bitmap{};
  ASSERT_TRUE(GetObject(icon, sizeof bitmap, &bitmap));
  EXPECT_EQ(bitmap.bmWidth, 64) << "the largest image";
  EXPECT_EQ(bitmap.bmHeight, 64);
  EXPECT_FALSE(DeleteObject(icon)) << "shared icons are not deleted";
  // Id 102 is the menu bar's definition. A number in use for another kind of resource must not be
  // taken for an icon.
  EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(102)), nullptr) << "not an icon";
  EXPECT_TRUE(FindResource(nullptr, u"HI_RES_AWARE", u"CEUX"));
}

}  // namespace
