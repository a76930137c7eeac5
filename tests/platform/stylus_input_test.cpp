/*
 * Checks how stylus, key and activation events turn into window messages. Each test builds windows
 * with the recording fixture, queues input on the display, lets the recorder run its loop and
 * compares the log with the expected messages. The comparison is limited to a set of message
 * kinds, so that others, such as painting, do not disturb it. The log is cleared before the part
 * under test so that messages from creating the windows are left out.
 */
#include <gtest/gtest.h>

#include "window_fixture.h"

namespace wmtest {
namespace {

using StylusInput = WindowTest;
using Type = plat::InputEvent::Type;
const std::set<UINT> kStylus{WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP};

TEST_F(StylusInput, TheWindowUnderTheStylusKeepsItUntilLiftedInUnsigned16BitClientCoordinates) {
  HWND main = topWindow();
  HWND button = child(main, RECT{100, 100, 200, 150});  // screen (100, 152) - (200, 202)
  rec().run();
  rec().clear();
  display().push(Type::StylusDown, 110, 160);
  // The button's client area starts at (100, 152) on the screen, so this point becomes (-5, -12).
  // The button still gets it because it took the stylus when it went down.
  display().push(Type::StylusMove, 95, 140);  // left of and above the button
  display().push(Type::StylusMove, 300, 500);
  display().push(Type::StylusUp, 90, 150);
  display().push(Type::StylusMove, 120, 160);  // not held: nothing
  rec().run();
  EXPECT_TRUE(matches(rec().log,
                      {{button, WM_LBUTTONDOWN, Via::Posted, MK_LBUTTON, MAKELPARAM(10, 8)},
                       {button, WM_MOUSEMOVE, Via::Posted, MK_LBUTTON, MAKELPARAM(-5, -12)},
                       {button, WM_MOUSEMOVE, Via::Posted, MK_LBUTTON, MAKELPARAM(200, 348)},
                       {button, WM_LBUTTONUP, Via::Posted, 0, MAKELPARAM(-10, -2)}},
                      kStylus));
  LPARAM left = rec().log.back().lParam;
  // Coordinates travel as unsigned 16-bit halves. The -10 of the lift is read back as 65536 - 10 =
  // 65526 and the -2 as 65534, so a reader has to sign-extend them.
  EXPECT_EQ(LOWORD(left), 65526);
  EXPECT_GE(LOWORD(left), 32768);
  EXPECT_EQ(HIWORD(left), 65534);
  // A tap on the window itself, outside the button.
  rec().clear();
  // The main window's client area starts at row 52, so row 60 becomes 8.
  display().tap(10, 60);
  rec().run();
  EXPECT_TRUE(matches(
      rec().log, {{main, WM_LBUTTONDOWN}, {main, WM_LBUTTONUP, Via::Posted, 0, MAKELPARAM(10, 8)}}, kStylus));
  DestroyWindow(main);
}

TEST_F(StylusInput, HiddenAndDisabledWindowsTakeNothing) {
  HWND main = topWindow();
  HWND hidden = child(main, RECT{0, 0, 100, 100}, 0, WS_CHILD);
  HWND disabled = child(main, RECT{100, 0, 200, 100}, 0, WS_CHILD | WS_VISIBLE | WS_DISABLED);
  rec().run();
  rec().clear();
  // The first tap lies over the hidden child and the second over the disabled one. Both go through
  // to the parent, which is why main gets two full taps.
  display().tap(50, 60);
  display().tap(150, 60);
  rec().run();
  EXPECT_TRUE(matches(
      rec().log, {{main, WM_LBUTTONDOWN}, {main, WM_LBUTTONUP}, {main, WM_LBUTTONDOWN}, {main, WM_LBUTTONUP}},
      kStylus));
  // A window disabled under a dialog gets nothing; the dialog gets its taps.
  HWND dialog = rec().create(main, WS_POPUP | WS_VISIBLE, RECT{0, 300, 480, 640}, 0, u"Dialog");
  EnableWindow(main, FALSE);
  rec().clear();
  // The first tap falls on the disabled main window, above the dialog that starts at row 300, and
  // is lost. It is not passed on to the dialog.
  display().tap(50, 60);
  display().tap(50, 400);
  rec().run();
  EXPECT_TRUE(matches(rec().log, {{dialog, WM_LBUTTONDOWN}, {dialog, WM_LBUTTONUP}}, kStylus));
  DestroyWindow(main);
  (void)hidden;
  (void)disabled;
}

TEST_F(StylusInput, ACaptureWindowDestroyedWhileHeldLosesTheRest) {
  HWND main = topWindow();
  HWND c = child(main, RECT{0, 0, 100, 100});
  rec().handler = [&](HWND w, UINT m, WPARAM, LPARAM, LRESULT&) {
    // The window goes away while it handles the press. The move and the lift that follow lie over
    // main, but main never got the press, so it must not get them either.
    if (w == c && m == WM_LBUTTONDOWN) DestroyWindow(c);
    return false;
  };
  display().push(Type::StylusDown, 10, 60);
  display().push(Type::StylusMove, 20, 70);
  display().push(Type::StylusUp, 20, 70);
  rec().clear();
  rec().run();
  EXPECT_TRUE(matches(rec().log, {{c, WM_LBUTTONDOWN}}, kStylus));
  DestroyWindow(main);
}

TEST_F(StylusInput, KeysGoToTheFocusWindowElseTheActiveOne) {
  HWND main = topWindow();
  HWND list = child(main, RECT{0, 0, 100, 100});
  HWND dialog = rec().create(main, WS_POPUP | WS_VISIBLE, RECT{0, 52, 480, 640}, 0, u"Dialog");
  HWND field = child(dialog, RECT{0, 0, 100, 100});
  rec().run();
  const UINT keys[] = {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN, VK_ESCAPE};
  EXPECT_EQ((std::vector<UINT>(std::begin(keys), std::end(keys))),
            (std::vector<UINT>{0x25, 0x26, 0x27, 0x28, 0x0D, 0x1B}));
  struct Case {
    // Without a focus window the keys go to the active window, here the dialog.
    HWND focus;  // given with SetFocus; nullptr: none
    HWND receiver;
  } cases[] = {{nullptr, dialog}, {field, field}};
  for (const Case& c : cases) {
    SetFocus(c.focus);
    rec().clear();
    display().key(VK_DOWN);
    rec().run();
    EXPECT_TRUE(matches(rec().log, {{c.receiver, WM_KEYDOWN, Via::Posted, VK_DOWN}, {c.receiver, WM_KEYUP}},
                        {WM_KEYDOWN, WM_KEYUP}));
  }
  // Closing the dialog gives the activation back to its owner, and the keys with it.
  DestroyWindow(dialog);
  // The dialog's owner becomes active and takes the focus itself, so the list needs SetFocus
  // before it can receive keys.
  EXPECT_EQ(GetActiveWindow(), main);
  EXPECT_EQ(GetFocus(), main);
  SetFocus(list);
  rec().clear();
  rec().log.clear();
  display().key(VK_UP);
  rec().run();
  EXPECT_TRUE(
      matches(rec().log, {{list, WM_KEYDOWN}, {list, WM_KEYUP, Via::Posted, VK_UP}}, {WM_KEYDOWN, WM_KEYUP}));
  DestroyWindow(main);
}

TEST_F(StylusInput, ActivationAndFocusMessages) {
  HWND main = topWindow();
  HWND list = child(main, RECT{0, 0, 100, 100});
  SetFocus(list);
  rec().clear();
  HWND dialog = rec().create(main, WS_POPUP | WS_VISIBLE, RECT{0, 52, 480, 640}, 0, u"Dialog");
  // The old window is deactivated before the new one is activated, and only then does the focus
  // move. Each message names the other window involved: in lParam for activation, in wParam for
  // focus.
  EXPECT_TRUE(matches(rec().log,
                      {{main, WM_ACTIVATE, Via::Sent, WA_INACTIVE, reinterpret_cast<LPARAM>(dialog)},
                       {dialog, WM_ACTIVATE, Via::Sent, WA_ACTIVE, reinterpret_cast<LPARAM>(main)},
                       {list, WM_KILLFOCUS, Via::Sent, reinterpret_cast<WPARAM>(dialog)},
                       {dialog, WM_SETFOCUS, Via::Sent, reinterpret_cast<WPARAM>(list)}},
                      {WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS}));
  // The main window brought to the front brings the dialog it owns along, and the dialog stays active.
  HWND other = topWindow(u"Other");
  EXPECT_EQ(GetActiveWindow(), other);
  EXPECT_TRUE(SetForegroundWindow(main));
  // An owned window stays above its owner, so raising main puts the dialog on top of it again.
  EXPECT_EQ(GetForegroundWindow(), dialog);
  EXPECT_EQ(plat::topLevelWindows().back(), dialog);
  DestroyWindow(dialog);
  EXPECT_EQ(GetFocus(), list);  // given back where it was
  DestroyWindow(other);
  DestroyWindow(main);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(StylusInput, AModalDialogClosedBeforeItsOwnerIsEnabledGivesTheActivationBack) {
  HWND main = topWindow();
  EnableWindow(main, FALSE);
  HWND dialog = rec().create(main, WS_POPUP | WS_VISIBLE, RECT{0, 52, 480, 640}, 0, u"Dialog");
  EXPECT_EQ(GetActiveWindow(), dialog);
  DestroyWindow(dialog);
  // The owner is still disabled when the dialog goes, so it cannot be activated.
  EXPECT_EQ(GetActiveWindow(), nullptr);  // nothing enabled is left
  // Enabling the owner has to make up for that, or no window would be active and keys would have
  // nowhere to go.
  EnableWindow(main, TRUE);
  EXPECT_EQ(GetActiveWindow(), main);
  EXPECT_EQ(GetFocus(), main);
  DestroyWindow(main);
}

TEST_F(StylusInput, TheInputFilterSeesEventsFirst) {
  HWND main = topWindow();
  int seen = 0;
  plat::setInputFilter([&](const plat::InputEvent& e) {
    ++seen;
    // True takes the event away from the windows. The press is swallowed and the lift let through,
    // yet both have been counted, which gives 2.
    return e.type == Type::StylusDown;
  });
  rec().clear();
  display().tap(10, 100);
  rec().run();
  EXPECT_EQ(seen, 2);
  EXPECT_TRUE(matches(rec().log, {}, kStylus));  // the up has no capture without its down
  DestroyWindow(main);
}

}  // namespace
}  // namespace wmtest
