// The tests' device fixture: each profile's screen, input reaching the program's windows, code run
// inside a dialog's loop, the virtual clock with timers, the screen read back, and the leak check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/win_dialog.h"
#include "platform/win_gdi.h"
#include "platform/win_system.h"
#include "platform/win_window.h"
#include "tests/support/device_fixture.h"

namespace {

using device::Profile;

std::vector<UINT> seen;  // messages the test window got, in order
// Set when the dialog gets WM_INITDIALOG. A step that finds it set and still a window knows that
// the dialog is open.
HWND dialogSeen = nullptr;

// Builds a dialog template in memory: the fixed head, then three zero words that stand for an
// empty menu, class and caption. The item count is 0 and the style asks for no font, so nothing
// has to follow.
std::vector<WORD> dialogTemplate() {
  std::vector<WORD> words(sizeof(DLGTEMPLATE) / 2 + 3, 0);  // no menu, class or caption
  DLGTEMPLATE head{WS_POPUP, 0, 0, 0, 0, 70, 60};
  std::memcpy(words.data(), &head, sizeof head);
  return words;
}

// A key and a close request both end the dialog with 7, so the result shows that it was ended here
// but not by which of the two.
INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) dialogSeen = dialog;
  if (message == WM_KEYDOWN || message == WM_CLOSE) {
    EndDialog(dialog, 7);
    return TRUE;
  }
  return message == WM_INITDIALOG;
}

// Stored only after DialogBoxIndirectParam has returned, so a 7 here also shows that the dialog's
// loop is over.
INT_PTR dialogResult = 0;

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_KEYDOWN:
    case WM_TIMER:
      seen.push_back(message);
      break;
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(window, &r);
      HBRUSH brush = CreateSolidBrush(RGB(0, 0, 200));
      // The background is the colour that the pixel check looks for. The brush has to be deleted
      // here, since one is made at each erase and the fixture checks for leaks.
      FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
      DeleteObject(brush);
      // Nonzero tells the system that the background is done; DefWindowProc is not reached.
      return 1;
    }
  }
  // The lift of a tap opens a modal dialog. The call returns only once the dialog has ended, so
  // this message stays in progress while the next steps are played inside the dialog's loop. The
  // template is a local that lives until then.
  if (message == WM_LBUTTONUP) {
    std::vector<WORD> t = dialogTemplate();
    dialogResult =
        DialogBoxIndirectParam(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(t.data()), window, dialogProc, 0);
  }
  return DefWindowProc(window, message, wParam, lParam);
}

// The result of RegisterClass is not looked at: if the name is already registered, the window is
// made from that earlier class and uses its window procedure.
HWND createWindow() {
  WNDCLASS wc{};
  wc.lpfnWndProc = windowProc;
  wc.lpszClassName = u"FixtureTest";
  RegisterClass(&wc);
  return CreateWindowEx(0, u"FixtureTest", u"Fixture", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
}

TEST(DeviceFixture, StartsEachProfile) {
  struct Case {
    Profile profile;
    int width, height, dpi;
  } cases[] = {{Profile::Qvga, 240, 320, 96},
               {Profile::Vga, 480, 640, 192},
               {Profile::Wvga, 480, 800, 192},
               {Profile::Kiosk, 800, 480, 96},
               {Profile::Totem, 1080, 1920, 432}};
  for (const Case& c : cases) {
    // The device is a local of the loop body, so each one is gone before the next profile starts.
    support::Device d(c.profile);
    ASSERT_TRUE(d.started());
    EXPECT_EQ(d.width(), c.width);
    EXPECT_EQ(d.height(), c.height);
    EXPECT_EQ(d.dpi(), c.dpi);
  }
}

class DeviceFixtureTest : public support::DeviceTest {
 protected:
  // The window procedures are plain functions that keep what they saw in file-level variables, so
  // every test has to begin with these reset.
  void SetUp() override {
    seen.clear();
    dialogSeen = nullptr;
    dialogResult = 0;
  }
};

TEST_F(DeviceFixtureTest, InputReachesTheWindowAndCodeRunsInsideTheDialog) {
  HWND window = createWindow();
  ASSERT_NE(window, nullptr);
  bool ranInDialog = false;
  device().tap(100, 300);  // its lift opens the dialog
  // Runs while windowProc still waits for the dialog, which is why the dialog must exist at this
  // moment.
  device().then([&] {
    ranInDialog = dialogSeen && IsWindow(dialogSeen);
    device().key(VK_RETURN);  // played next: closes the dialog
  });
  ASSERT_TRUE(device().run());
  EXPECT_TRUE(ranInDialog);
  EXPECT_EQ(dialogResult, 7);
  // The return key is missing from the list because it went to the dialog and not to this window.
  EXPECT_EQ(seen, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
  EXPECT_EQ(device().pixel(100, 300), RGB(0, 0, 200));
  EXPECT_NE(device().windowTree().find("\"class\": \"FixtureTest\""), std::string::npos)
      << device().windowTree();
  DestroyWindow(window);
}

TEST_F(DeviceFixtureTest, ADialogLeftOpenIsClosedAndTimersFireAsTheClockMoves) {
  HWND window = createWindow();
  device().tap(100, 300);  // the dialog stays open: no step closes it
  ASSERT_TRUE(device().run());
  EXPECT_EQ(dialogResult, 7);  // closed by its close request
  SetTimer(window, 1, 100, nullptr);
  device().wait(250);
  ASSERT_TRUE(device().run());
  // With a period of 100 ms the timer is due at 100 and 200 within the 250 ms of waiting; the
  // third would come at 300.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), UINT(WM_TIMER)), 2);
  // The clock stands at exactly the time waited: the tap and the dialog before it took no virtual
  // time.
  EXPECT_EQ(GetTickCount(), 250u);
  KillTimer(window, 1);
  DestroyWindow(window);
}

// A program: its window quits with 5 when closed; taps are noted by windowProc.
int program(HINSTANCE, HINSTANCE, LPWSTR, int) {
  HWND window = createWindow();
  MSG msg;
  // GetMessage gives 0 for the quit message and -1 for an error; comparing with > 0 ends the loop
  // on both.
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  // The 5 is passed on only if the window is really gone; a loop that ended with the window still
  // there gives 1.
  return IsWindow(window) ? 1 : int(msg.wParam);
}

// Posts the quit message that ends program()'s loop, then hands everything to windowProc so that
// keys are still noted.
LRESULT CALLBACK quitOnDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) PostQuitMessage(5);
  return windowProc(window, message, wParam, lParam);
}

TEST_F(DeviceFixtureTest, AProgramRunsOnTheStepsAndEndsWithTheCloseRequest) {
  WNDCLASS wc{};
  wc.lpfnWndProc = quitOnDestroy;
  wc.lpszClassName = u"FixtureTest";
  RegisterClass(&wc);  // createWindow's own registration then finds the class taken
  bool sawWindow = false;
  device().key(VK_DOWN);
  device().then([&] {
    sawWindow = FindWindow(u"FixtureTest", u"Fixture") != nullptr;
    device().key(VK_UP);  // comes next, still inside the program's loop
  });
  // No step closes the window. The close request at the end of the steps destroys it, and that
  // brings the 5.
  EXPECT_EQ(device().runProgram(program), 5);
  EXPECT_TRUE(sawWindow);
  EXPECT_EQ(seen, (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN}));
}

TEST_F(DeviceFixtureTest, AStepThatCannotBeCarriedOutFailsTheRun) {
  // A step that works comes first, so the message has to name step 2 and shows that counting
  // starts at 1.
  device().tap(1, 100);
  device().softKey(true);  // there is no menu bar
  ::testing::AssertionResult result = device().run();
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("step 2: softkey right: there is no menu bar"),
            std::string::npos)
      << result.message();
}

TEST_F(DeviceFixtureTest, SnapshotWritesThePicture) {
  std::string file = device().folder() / "screen.png";
  ASSERT_TRUE(device().snapshot(file));
  // A PNG file starts with the byte 0x89 and then the letters PNG, so the comparison starts at the
  // second byte.
  EXPECT_EQ(support::readText(file).substr(1, 3), "PNG");
}

}  // namespace
