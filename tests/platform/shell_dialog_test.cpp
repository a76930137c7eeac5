// Modal dialogs: the nested loop on the one thread, the owner disabled but still painted and timed,
// the result of EndDialog, a dialog opened from a dialog, the focus given at initialisation, and the
// shell's full-screen initialisation.
#include <cstring>

#include "platform/win_dialog.h"
#include "platform/win_shell.h"
#include "tests/platform/shell_fixture.h"

namespace {

using shelltest::messages;
using shelltest::received;
using shelltest::ShellTest;

// The command that makes testDialogProc open a second dialog, owned by the one that received it.
constexpr UINT kOpenNested = 500;

// A template like the program's: a pop-up with a caption and its ok button, 70 by 60 units, no controls.
std::vector<WORD> makeTemplate(const char16_t* caption, DWORD exStyle = WS_EX_CAPTIONOKBTN) {
  std::vector<WORD> words(sizeof(DLGTEMPLATE) / 2);
  // The item count is 0, so nothing follows the font fields. DS_SETFONT is what makes the size and
  // typeface at the end part of the template.
  DLGTEMPLATE head{WS_POPUP | WS_CAPTION | DS_SETFONT, exStyle, 0, 0, 0, 70, 60};
  std::memcpy(words.data(), &head, sizeof head);
  words.push_back(0);  // menu
  words.push_back(0);  // class
  for (const char16_t* c = caption; *c; ++c) words.push_back(*c);
  words.push_back(0);
  words.push_back(8);
  for (const char16_t* c = u"MS Shell Dlg"; *c; ++c) words.push_back(*c);
  words.push_back(0);
  return words;
}
// Counts the top-level windows that belong to the shell, that is its bars, and leaves out the
// program's windows and dialogs.
size_t shellWindows() {
  size_t count = 0;
  for (HWND h : plat::topLevelWindows())
    if (plat::Window* w = plat::windowObject(h); w && w->shellOwned) ++count;
  return count;
}

// Only a view of the vector's storage: the vector must outlive the dialog call and must not grow
// meanwhile.
LPCDLGTEMPLATE asTemplate(const std::vector<WORD>& words) {
  return reinterpret_cast<LPCDLGTEMPLATE>(words.data());
}

// What the test's dialog procedure does.
struct Behaviour {
  DWORD shellFlags = 0;     // SHInitDialog flags; 0: none
  bool focusAnswer = TRUE;  // what WM_INITDIALOG answers
  bool makeChild = false;   // a visible child made at initialisation
  bool handleClose = true;  // WM_CLOSE ends with 16
  LPARAM initParam = 0;     // seen in WM_INITDIALOG
  // Still useful after the dialog has gone, because the tests only compare it with handles in the
  // log.
  HWND child = nullptr;
  // Must be filled before kOpenNested is posted.
  std::vector<WORD> nestedTemplate;
  INT_PTR nestedResult = 0;
};
// The dialog procedure is a plain function and reaches the running test's settings through this
// pointer. SetUp points it at the fixture's member before a dialog runs. An inner and an outer
// dialog share the same settings, so the inner one overwrites initParam.
Behaviour* behaviour = nullptr;

// TRUE means the message was handled; FALSE leaves it to the default dialog handling. The results
// tell the ways out apart: 1 for the ok button, 16 for a close request, IDCANCEL when the default
// handling closes the dialog.
INT_PTR CALLBACK testDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      behaviour->initParam = lParam;
      if (behaviour->shellFlags) {
        SHINITDLGINFO info{SHIDIM_FLAGS, dialog, behaviour->shellFlags};
        SHInitDialog(&info);
      }
      if (behaviour->makeChild)
        behaviour->child = CreateWindowEx(0, u"Recording", u"child", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50,
                                          dialog, nullptr, nullptr, nullptr);
      return behaviour->focusAnswer;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) return EndDialog(dialog, 1);
      if (LOWORD(wParam) == kOpenNested) {
        // Blocks here in a second message loop, with the outer dialog's WM_COMMAND still in
        // progress. The result is stored only after the inner dialog has ended.
        behaviour->nestedResult =
            DialogBoxIndirectParam(nullptr, asTemplate(behaviour->nestedTemplate), dialog, testDialogProc, 0);
        return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      return behaviour->handleClose && EndDialog(dialog, 16);
    case WM_KEYDOWN:
      // A dialog is not of the recording class, so its keys are put in the log by hand.
      received().push_back({dialog, message, wParam, lParam, false});
      return TRUE;
  }
  return FALSE;
}

class ShellDialog : public ShellTest {
 protected:
  HWND main = nullptr;
  Behaviour b;
  std::vector<WORD> dialogTemplate = makeTemplate(u"Quellar");

  void SetUp() override {
    ShellTest::SetUp();
    behaviour = &b;
    // Also registers the Recording class, which the child made in WM_INITDIALOG needs.
    main = createWindow(u"Main");
  }
  // Returns only when the dialog has ended, so steps must be queued beforehand; the dialog's own
  // loop plays them. If they run out first, the display asks to close and the result is 16, or
  // IDCANCEL with handleClose off.
  INT_PTR runDialog(LPARAM param = 0) {
    return DialogBoxIndirectParam(nullptr, asTemplate(dialogTemplate), main, testDialogProc, param);
  }
};

TEST_F(ShellDialog, RunsNestedDisablesItsOwnerAndEndsWithItsResult) {
  HWND dialog = nullptr;
  then([&] {
    dialog = GetActiveWindow();
    EXPECT_NE(dialog, main);
    EXPECT_EQ(GetParent(dialog), main) << "owned by the main window";
    EXPECT_FALSE(IsWindowEnabled(main));
    auto d = shell();
    EXPECT_EQ(d.navTitle, u"Quellar");
    EXPECT_TRUE(d.navOk) << "the template asks for the caption's ok button";
    EXPECT_EQ(plat::messageLoopDepth(), 1);
  });
  // The button's place is read inside a step because it has to be that of the open dialog. The tap
  // sends IDOK, which ends the dialog with 1.
  then([&] { tapCentre(shell().navOkRect); });
  EXPECT_EQ(runDialog(1234), 1);
  EXPECT_EQ(b.initParam, 1234);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_TRUE(IsWindowEnabled(main));
  EXPECT_EQ(GetActiveWindow(), main);
  EXPECT_EQ(shell().navTitle, u"Main");
}

TEST_F(ShellDialog, KeepsInputFromItsOwnerWhichStillPaintsAndGetsItsTimers) {
  ASSERT_TRUE(SetTimer(main, 1, 100, nullptr));
  then([&] {
    // Drops what the window logged while it was created, so that the WM_PAINT found below comes
    // from the InvalidateRect.
    received().clear();
    InvalidateRect(main, nullptr, FALSE);
  });
  tap(400, 400);  // the small dialog lies at the top left: this is over the owner
  key(VK_DOWN);
  // Two separate waits give the 100 ms timer two chances to fire, at 150 and at 300, which makes
  // the two ticks expected below.
  wait(150);
  wait(150);
  then([&] {
    EXPECT_TRUE(messages(main, WM_LBUTTONDOWN).empty());
    EXPECT_TRUE(messages(main, WM_KEYDOWN).empty());
    EXPECT_FALSE(messages(main, WM_PAINT).empty());
    EXPECT_GE(messages(main, WM_TIMER).size(), 2u);
    EXPECT_EQ(messages(GetActiveWindow(), WM_KEYDOWN).size(), 1u) << "the key went to the dialog";
  });
  EXPECT_EQ(runDialog(), 16) << "the run ends with a close request";
  KillTimer(main, 1);
}

TEST_F(ShellDialog, DialogOpenedFromADialogReturnsToIt) {
  b.nestedTemplate = makeTemplate(u"Inner");
  HWND outer = nullptr;
  then([&] {
    outer = GetActiveWindow();
    // Posted, not sent: a sent message would run the inner dialog inside this check, while the
    // display has set the remaining steps aside. The inner loop would find no steps and be asked
    // to close at once.
    PostMessage(outer, WM_COMMAND, kOpenNested, 0);
  });
  then([&] {
    EXPECT_EQ(shell().navTitle, u"Inner");
    EXPECT_FALSE(IsWindowEnabled(outer));
    EXPECT_EQ(plat::messageLoopDepth(), 2);
  });
  then([&] { tapCentre(shell().navOkRect); });  // ends the inner one
  then([&] {
    EXPECT_EQ(b.nestedResult, 1);
    EXPECT_EQ(GetActiveWindow(), outer);
    EXPECT_TRUE(IsWindowEnabled(outer));
    EXPECT_EQ(shell().navTitle, u"Quellar");
    EXPECT_EQ(plat::messageLoopDepth(), 1);
  });
  then([&] { tapCentre(shell().navOkRect); });
  EXPECT_EQ(runDialog(), 1);
}

TEST_F(ShellDialog, FullScreenInitialisationLeavesRoomForTheBars) {
  // The main window gets a bar of its own first, so that the test can tell the dialog's bar from
  // it and see it come back.
  SHMENUBARINFO info{sizeof(info), main, SHCMBF_EMPTYBAR, 0, nullptr, 0, 0, nullptr, 0};
  ASSERT_TRUE(SHCreateMenuBar(&info));
  b.shellFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN | SHIDIF_EMPTYMENU;
  // No ok button in the extended style, so the one seen below can only come from
  // SHIDIF_DONEBUTTON.
  dialogTemplate = makeTemplate(u"Page", 0);
  then([&] {
    RECT r;
    GetWindowRect(GetActiveWindow(), &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 52);
    EXPECT_EQ(r.right, 480);
    // Both bars are 52 high, which leaves the dialog the rows from 52 to 588.
    EXPECT_EQ(r.bottom, 640 - 52);
    auto d = shell();
    EXPECT_TRUE(d.navOk) << "the done-button flag";
    EXPECT_TRUE(d.hasMenuBar);
    EXPECT_EQ(d.right.state, "hidden") << "the dialog's own empty bar";
    EXPECT_EQ(shellWindows(), 3u) << "the navigation bar, the main window's bar, the dialog's bar";
  });
  then([&] { tapCentre(shell().navOkRect); });
  EXPECT_EQ(runDialog(), 1);
  EXPECT_EQ(shellWindows(), 2u) << "the dialog's bar went with it";
  EXPECT_TRUE(shell().hasMenuBar) << "the main window's bar is back";
}

TEST_F(ShellDialog, FocusGoesToTheFirstVisibleChildWhenInitialisationAsksForIt) {
  for (bool answer : {true, false}) {
    received().clear();
    b.makeChild = true;
    b.focusAnswer = answer;
    // Queued before the dialog exists and delivered once its loop runs. With TRUE the key reaches
    // the child, with FALSE it does not. No step closes the dialog, hence the 16.
    key(VK_DOWN);
    EXPECT_EQ(runDialog(), 16);
    bool childGotIt = !messages(b.child, WM_KEYDOWN).empty();
    EXPECT_EQ(childGotIt, answer);
  }
}

TEST_F(ShellDialog, DefaultCloseEndsWithCancelAndBadArgumentsFail) {
  // WM_CLOSE now answers FALSE, and the default handling ends the dialog with IDCANCEL.
  b.handleClose = false;
  EXPECT_EQ(runDialog(), IDCANCEL);
  EXPECT_TRUE(IsWindow(main));
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, nullptr, main, testDialogProc, 0), -1);
  // An owner that is given but is no window is an error, not a dialog without owner.
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, asTemplate(dialogTemplate), reinterpret_cast<HWND>(uintptr_t(99)),
                                   testDialogProc, 0),
            -1);
  EXPECT_FALSE(EndDialog(main, 1)) << "not a dialog";
}

}  // namespace
