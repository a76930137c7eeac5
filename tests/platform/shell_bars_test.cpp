// The navigation bar and the menu bar: titles, the ok button, soft keys from a definition and from
// TB_SETBUTTONINFO, taps that reach the right window, and the busy cursor.
#include "platform/win_dialog.h"
#include "platform/win_resources.h"
#include "platform/win_shell.h"
#include "tests/platform/shell_fixture.h"

namespace {

using shelltest::messages;
using shelltest::ShellTest;

bool same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Starts each test with an active window titled Quellar and an empty menu bar. The base SetUp has
// to run first, since it installs the display and starts the shell.
class ShellBars : public ShellTest {
 protected:
  HWND main = nullptr;
  HWND bar = nullptr;

  void SetUp() override {
    ShellTest::SetUp();
    main = createWindow(u"Quellar");
    bar = createMenuBar(main, 0, SHCMBF_EMPTYBAR);
    ASSERT_NE(bar, nullptr);
  }

  LRESULT setKey(UINT command, const char16_t* text, BYTE state, UINT size = TBBUTTONINFO_HANDHELD_SIZE) {
    return setSoftKey(bar, command, text, state, size);
  }
};

TEST_F(ShellBars, NavigationBarShowsTheActiveWindowAndItsOkButton) {
  // This is a copy of the state at this moment, so each later change is checked through a fresh
  // call of shell().
  auto d = shell();
  EXPECT_EQ(d.navTitle, u"Quellar");
  EXPECT_FALSE(d.navOk);
  EXPECT_EQ(display->title, "Quellar") << "the host window is titled too";
  ASSERT_TRUE(SHDoneButton(main, SHDB_SHOW));
  EXPECT_TRUE(shell().navOk);
  EXPECT_FALSE(SHDoneButton(nullptr, SHDB_SHOW));
  SetWindowText(main, u"Renamed");
  EXPECT_EQ(shell().navTitle, u"Renamed");
}

TEST_F(ShellBars, LongTitleIsCutBeforeTheOkButton) {
  SHDoneButton(main, SHDB_SHOW);
  SetWindowText(main, std::u16string(400, u'W').c_str());
  then([&] {
    // The description keeps all 400 characters; the cut concerns the drawing alone. The corner
    // pixel gives the bar's background, and a pixel of another colour in the six columns left of
    // the button counts as ink.
    RECT ok = shell().navOkRect;
    EXPECT_EQ(shell().navTitle.size(), 400u);
    COLORREF bar = pixel(0, 0);
    int ink = 0;
    for (int y = 0; y < ok.bottom; ++y)
      for (int x = ok.left - 6; x < ok.left; ++x) ink += pixel(x, y) != bar;
    EXPECT_EQ(ink, 0) << "the title stops short of the button";
  });
  run();
}

TEST_F(ShellBars, OkButtonSendsIdOkToTheActiveWindowOnlyWhileShown) {
  // Read while the button is hidden and used for all three taps, so the rectangle has to be valid
  // in that state too.
  RECT ok = shell().navOkRect;
  tapCentre(ok);  // hidden: a tap on the bar does nothing
  // Showing and hiding are queued like the taps. Called directly, both would take effect before
  // run() plays the first tap.
  then([&] { SHDoneButton(main, SHDB_SHOW); });
  tapCentre(ok);
  then([&] { SHDoneButton(main, SHDB_HIDE); });
  tapCentre(ok);
  run();
  auto commands = messages(main, WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(LOWORD(commands[0].wParam), IDOK);
  EXPECT_TRUE(messages(main, WM_LBUTTONDOWN).empty()) << "taps on the bar are the shell's";
}

TEST_F(ShellBars, MenuBarLiesAtTheBottomAndGoesWithDestroyWindow) {
  RECT r;
  ASSERT_TRUE(GetWindowRect(bar, &r));
  // At 192 dpi the bar is 52 pixels high, so on a screen 640 high it starts at 588.
  EXPECT_TRUE(same(r, RECT{0, 640 - 52, 480, 640}));
  EXPECT_TRUE(shell().hasMenuBar);
  EXPECT_EQ(shell().right.state, "hidden") << "an empty bar has no keys";
  EXPECT_EQ(setKey(21013, u"Menu", TBSTATE_ENABLED), 0) << "no such key";
  EXPECT_TRUE(DestroyWindow(bar));
  EXPECT_FALSE(shell().hasMenuBar);
}

TEST_F(ShellBars, BusyCursorShowsInTheDescriptionAndOnTheDisplay) {
  HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
  ASSERT_TRUE(wait);
  EXPECT_EQ(SetCursor(wait), nullptr);
  EXPECT_TRUE(shell().busy);
  EXPECT_TRUE(display->busy);
  // The answer is still the cursor in force, which the refused handle has not replaced.
  EXPECT_EQ(SetCursor(reinterpret_cast<HCURSOR>(uintptr_t(12345))), wait) << "unknown cursors change nothing";
  EXPECT_TRUE(shell().busy);
  EXPECT_EQ(SetCursor(nullptr), wait);
  EXPECT_FALSE(shell().busy);
  EXPECT_FALSE(display->busy);
  EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(1)), nullptr);
}

}  // namespace
