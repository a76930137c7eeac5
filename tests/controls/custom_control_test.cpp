// The control base: the window class, creation, placing, and the dispatch of messages to the object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/custom_control.h"
#include "tests/controls/control_fixture.h"

namespace {

using controltest::ControlTest;

// Records every operation the dispatcher calls.
class RecordingControl : public CustomControl {
 public:
  // Every operation answers 7, so a dispatcher that passed this result on would be caught by the
  // test that expects 0 from SendMessage.
  int onPaint(HDC dc, PAINTSTRUCT* paint) override {
    calls.push_back("paint");
    painted = dc != nullptr && paint != nullptr;
    return 7;
  }
  int onStylusDown(int px, int py) override { return record("down", px, py); }
  int onStylusUp(int px, int py) override { return record("up", px, py); }
  // The key state becomes part of the recorded text: MK_LBUTTON is 1, hence "move1" in the
  // expected list.
  int onStylusMove(WPARAM keys, int px, int py) override {
    return record("move" + std::to_string(keys), px, py);
  }
  int onKeyUp(WPARAM key) override { return record("key", static_cast<int>(key), 0); }

  int record(const std::string& what, int a, int b) {
    calls.push_back(what + " " + std::to_string(a) + " " + std::to_string(b));
    return 7;
  }
  std::vector<std::string> calls;
  bool painted = false;
};

std::u16string windowText(HWND window) {
  // Holds up to 63 characters and the terminator; GetWindowText cuts a longer caption.
  WCHAR text[64] = {};
  GetWindowText(window, text, 64);
  return text;
}

TEST_F(ControlTest, ClassIsRegisteredOnceWhateverTheInstance) {
  CustomControl first, second;
  first.create(u"lv", parent, reinterpret_cast<HINSTANCE>(0x10), 7, WS_CHILD | WS_VISIBLE);
  uint32_t atom = CustomControl::classAtom();
  EXPECT_NE(atom, 0u);
  // Another instance handle must not lead to a second registration, so the atom stays the same.
  second.create(nullptr, parent, reinterpret_cast<HINSTANCE>(0x20), 8, WS_CHILD);
  EXPECT_EQ(CustomControl::classAtom(), atom);
  ASSERT_NE(second.window, nullptr);
  WCHAR className[32] = {};
  GetClassName(second.window, className, 32);
  EXPECT_EQ(std::u16string(className), u"xelCustomControl");
  EXPECT_EQ(windowText(first.window), u"lv");
  EXPECT_EQ(windowText(second.window), u"xelCustomControl") << "a null caption";
  EXPECT_EQ(GetDlgCtrlID(second.window), 8);
  EXPECT_FALSE(IsWindowVisible(second.window));
  RECT r;
  GetClientRect(first.window, &r);
  EXPECT_EQ(r.right, 100) << "the base's default size";
  // The window finds its object through this pointer, so a control must not be moved or copied to
  // another address while its window lives.
  EXPECT_EQ(reinterpret_cast<CustomControl*>(GetWindowLong(first.window, GWL_USERDATA)), &first);
}

TEST_F(ControlTest, SetRectPlacesTheWindowFirstAmongItsSiblings) {
  CustomControl below, control;
  control.create(u"a", parent, nullptr, 1, WS_CHILD | WS_VISIBLE);
  below.create(u"b", parent, nullptr, 2, WS_CHILD | WS_VISIBLE);
  // The arguments are edges, not a size: 10 to 110 gives width 100, and 20 to 70 gives height 50.
  control.setRect(10, 20, 110, 70);
  EXPECT_EQ(control.x, 10);
  EXPECT_EQ(control.y, 20);
  EXPECT_EQ(control.width, 100);
  EXPECT_EQ(control.height, 50);
  RECT onScreen, parentRect;
  GetWindowRect(control.window, &onScreen);
  GetWindowRect(parent, &parentRect);
  // Subtracting the parent's window corner gives the child's position only because the parent's
  // client area starts at that corner on this device.
  EXPECT_EQ(onScreen.left - parentRect.left, 10);
  EXPECT_EQ(onScreen.top - parentRect.top, 20);
  EXPECT_EQ(onScreen.right - onScreen.left, 100);
  // GW_CHILD answers the child at the top of the Z order, so setRect must have raised this
  // control, whichever sibling was created first.
  EXPECT_EQ(GetWindow(parent, GW_CHILD), control.window) << "the topmost child";
}

TEST_F(ControlTest, DispatchReachesTheOperationsWithUnsignedPositions) {
  RecordingControl control;
  control.create(u"c", parent, nullptr, 1, WS_CHILD | WS_VISIBLE);
  // Answering 1 tells the system that the background is dealt with, so nothing is erased before a
  // paint. No operation is called for it, and the list below starts with "down".
  EXPECT_EQ(SendMessage(control.window, WM_ERASEBKGND, 0, 0), 1);
  EXPECT_EQ(SendMessage(control.window, WM_LBUTTONDOWN, 0, MAKELPARAM(3, 4)), 0);
  // Left of and above the control while the stylus is held: 16-bit values, not sign-extended.
  SendMessage(control.window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-1, -20));
  // The low word is 0x8000, which reads as 32768 when taken as unsigned.
  SendMessage(control.window, WM_LBUTTONUP, 0, MAKELPARAM(-32768, 5));
  SendMessage(control.window, WM_KEYUP, VK_DOWN, 0);
  control.redraw();
  // As 16-bit values, -1 is 65535 and -20 is 65516; code that handles a drag outside the control
  // has to expect these large positions. "paint" is there without a message loop, so redraw paints
  // before it returns.
  EXPECT_EQ(control.calls,
            (std::vector<std::string>{"down 3 4", "move1 65535 65516", "up 32768 5", "key 40 0", "paint"}));
  EXPECT_TRUE(control.painted);
}

TEST_F(ControlTest, PaintWithoutAnObjectStillValidates) {
  CustomControl control;
  control.create(u"c", parent, nullptr, 1, WS_CHILD | WS_VISIBLE);
  // Cuts the link from the window to its object, so the window procedure gets messages with
  // nothing to pass them to.
  SetWindowLong(control.window, GWL_USERDATA, 0);
  InvalidateRect(control.window, nullptr, FALSE);
  EXPECT_EQ(SendMessage(control.window, WM_PAINT, 0, 0), 0);
  RECT update;
  // No update region may remain: the system keeps sending WM_PAINT for as long as a window has
  // one.
  EXPECT_FALSE(GetUpdateRect(control.window, &update, FALSE));
  EXPECT_EQ(SendMessage(control.window, WM_LBUTTONDOWN, 0, 0), 0);
}

TEST_F(ControlTest, WindowGoesWithTheObjectOrWithItsParent) {
  HWND window;
  {
    CustomControl control;
    control.create(u"c", parent, nullptr, 1, WS_CHILD);
    window = control.window;
  }
  EXPECT_FALSE(IsWindow(window));
  CustomControl orphan;
  HWND other = newParent(u"Other");
  orphan.create(u"c", other, nullptr, 1, WS_CHILD);
  // The parent takes its child windows with it while the orphan object lives on.
  DestroyWindow(other);
  EXPECT_EQ(orphan.window, nullptr) << "the handle is not kept past its window";
  // Both calls must cope with a null window, since a control can outlive its parent.
  orphan.redraw();
  orphan.setRect(0, 0, 5, 5);
}

}  // namespace
