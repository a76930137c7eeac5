// The image button: composed faces, its states and the notifications to the parent of the moment.
#include <gtest/gtest.h>

#include "controls/image_button.h"
#include "tests/controls/control_fixture.h"

namespace {

using controltest::ControlTest;
using controltest::Picture;
using controltest::Posted;
using controltest::postedTo;

// Puts an ImageButton on the fixture's parent window, drives it by direct calls, window messages
// or stylus input on the device, and checks three things: the pixels it paints, its state, and the
// messages its parent receives. makeButton gives the common set-up, and painted reads a single
// pixel of the face from an off-screen picture. The pictures use flat, distinct colours, so one
// pixel is enough to tell which layer was drawn there.
constexpr COLORREF kMagenta = RGB(255, 0, 255);

class ImageButtonTest : public ControlTest {
 protected:
  // A button of id 32780 at (20, 30) over a background of two colours, with a 40 x 20 picture whose
  // left half is magenta.
  void makeButton(ImageButton& button, bool withPressedPicture) {
    button.create(u"", parent, nullptr, 32780, WS_CHILD | WS_VISIBLE);
    button.setPosition(20, 30);
    Picture background(200, 200), normal(40, 20), pressed(40, 20);
    background.fill({0, 0, 200, 200}, RGB(10, 20, 30));
    background.fill({0, 40, 200, 200}, RGB(200, 0, 0));
    normal.fill({0, 0, 20, 20}, kMagenta);
    normal.fill({20, 0, 40, 20}, RGB(0, 0, 250));
    // The pressed picture has no magenta, so it covers the background completely: (2, 2) is green
    // when pressed and shows the background when not.
    pressed.fill({0, 0, 40, 20}, RGB(0, 250, 0));
    // The last argument moves the cut in the background down: a button at y 30 with 5 takes its
    // background from y 35.
    button.setImages(normal.release(), withPressedPicture ? pressed.release() : nullptr, background.release(),
                     5);
    // An empty rectangle must not shrink or move the button. The tests below still expect the
    // picture's 40 x 20 at (20, 30).
    button.setRect(0, 0, 0, 0);
  }
  // What the button paints, read at (x, y).
  static COLORREF painted(ImageButton& button, int x, int y) {
    // The target is as large as the button, so (x, y) counts from the face's own corner. The
    // images must be set first, as they give the button its size.
    Picture target(button.width, button.height);
    button.onPaint(target.dc, nullptr);
    return target.at(x, y);
  }
};

TEST_F(ImageButtonTest, FaceIsTheBackgroundUnderTheButtonWithThePictureOver) {
  ImageButton button;
  makeButton(button, true);
  EXPECT_EQ(button.width, 40);
  EXPECT_EQ(button.height, 20);
  // The background is cut at (20, 35): its colour changes at y 40, that is row 5 of the face.
  EXPECT_EQ(painted(button, 2, 2), RGB(10, 20, 30)) << "magenta left out";
  EXPECT_EQ(painted(button, 2, 10), RGB(200, 0, 0));
  EXPECT_EQ(painted(button, 30, 2), RGB(0, 0, 250));
  button.setPressed(1);
  EXPECT_EQ(painted(button, 2, 2), RGB(0, 250, 0));
  RECT r;
  GetWindowRect(button.window, &r);
  // GetWindowRect answers in screen coordinates; taking off the parent's client origin gives the
  // place inside the parent.
  POINT origin{0, 0};
  ClientToScreen(parent, &origin);
  EXPECT_EQ(r.left - origin.x, 20);
  EXPECT_EQ(r.bottom - r.top, 20);
}

TEST_F(ImageButtonTest, WithoutAPressedPictureThePressedStateShowsTheNormalFace) {
  ImageButton button;
  makeButton(button, false);
  button.setPressed(1);
  EXPECT_EQ(painted(button, 30, 2), RGB(0, 0, 250));
  // A button with no pictures has no size, and must still accept a null caption and a paint.
  // Nothing is checked after onPaint: returning from it is the test.
  ImageButton empty;
  empty.create(nullptr, parent, nullptr, 2, WS_CHILD | WS_VISIBLE);
  empty.setImages(nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(empty.width, 0);
  EXPECT_EQ(empty.height, 0);
  empty.setCaption(nullptr);
  Picture target(4, 4);
  empty.onPaint(target.dc, nullptr);
}

TEST_F(ImageButtonTest, PressThenReleaseNotifiesTheParentOfTheMoment) {
  ImageButton button;
  makeButton(button, true);
  stylus(button.window, WM_LBUTTONDOWN, 5, 5);
  EXPECT_EQ(button.pressed, 1);
  stylus(button.window, WM_LBUTTONUP, 500, -40);  // lifted outside: the command is sent all the same
  EXPECT_EQ(button.pressed, 0);
  const LPARAM self = reinterpret_cast<LPARAM>(button.window);
  // The press is posted on the way down with the button's window as LPARAM, the command on the way
  // up with 0, so the order matters as well as the content.
  EXPECT_EQ(postedTo(parent), (std::vector<Posted>{{WM_BUTTONPRESSED, 32780, self}, {WM_COMMAND, 32780, 0}}));

  HWND dialog = newParent(u"Dialog");
  // The button was created under the first parent. Moving it shows that the receiver is looked up
  // when the message is sent, not remembered from create.
  SetParent(button.window, dialog);
  tap(button.window, 1, 1);
  // The first pair was already taken by the earlier postedTo, so an empty list means that this tap
  // sent nothing to the old parent.
  EXPECT_EQ(postedTo(parent), std::vector<Posted>{});
  EXPECT_EQ(postedTo(dialog), (std::vector<Posted>{{WM_BUTTONPRESSED, 32780, self}, {WM_COMMAND, 32780, 0}}));
}

TEST_F(ImageButtonTest, StylusOnTheScreenPressesAndReleasesTheButtonInItsPlace) {
  ImageButton button;
  makeButton(button, true);
  POINT origin{20, 30};
  ClientToScreen(parent, &origin);
  device().down(origin.x + 5, origin.y + 5);
  // This check stands between down and up, so it sees the screen while the button is still held.
  device().then(
      [&] { EXPECT_EQ(device().pixel(origin.x + 2, origin.y + 2), RGB(0, 250, 0)) << "drawn pressed"; });
  device().up(origin.x + 300, origin.y + 300);
  ASSERT_TRUE(device().run());
  const LPARAM self = reinterpret_cast<LPARAM>(button.window);
  EXPECT_EQ(postedTo(parent), (std::vector<Posted>{{WM_BUTTONPRESSED, 32780, self}, {WM_COMMAND, 32780, 0}}));
  std::string tree = device().windowTree();
  // The rectangle is written as left, top, right, bottom in screen coordinates, so 40 and 20 are
  // added to the origin.
  std::string rect = "[" + std::to_string(origin.x) + ", " + std::to_string(origin.y) + ", " +
                     std::to_string(origin.x + 40) + ", " + std::to_string(origin.y + 20) + "]";
  EXPECT_NE(tree.find("\"class\": \"xelCustomControl\""), std::string::npos) << tree;
  EXPECT_NE(tree.find(rect), std::string::npos) << rect << " in " << tree;
}

TEST_F(ImageButtonTest, CaptionOfAHiddenButtonChangesWithoutPainting) {
  ImageButton button;
  makeButton(button, true);
  ShowWindow(button.window, SW_HIDE);
  // Clears what is still waiting to be painted, so that an update region found at the end could
  // only come from setCaption.
  ValidateRect(button.window, nullptr);
  button.setCaption(u"Programme");
  WCHAR text[16] = {};
  GetWindowText(button.window, text, 16);
  EXPECT_EQ(std::u16string(text), u"Programme");
  RECT update;
  EXPECT_FALSE(GetUpdateRect(button.window, &update, FALSE));
}

// The caption in the colour of its style: plain and pressed, on a face of one colour.
TEST_F(ImageButtonTest, PlainStylePressedDrawsTheCaptionInItsPressedColour) {
  ImageButton button;
  button.create(u"WWW", parent, nullptr, 1, WS_CHILD | WS_VISIBLE);
  Picture face(120, 60);
  // The face is black all over, so every pixel of another colour belongs to the caption.
  face.fill({0, 0, 120, 60}, RGB(0, 0, 0));
  button.setImages(face.release(), nullptr, nullptr, 0);
  button.setTextStyle(0, 40);
  button.setPressedTextStyle(10, 40);
  auto captionColours = [&](int fromRow, int toRow) {
    Picture target(120, 60);
    button.onPaint(target.dc, nullptr);
    std::vector<COLORREF> colours;
    for (int y = fromRow; y < toRow; ++y)
      for (int x = 0; x < 120; ++x)
        if (target.at(x, y) != RGB(0, 0, 0)) colours.push_back(target.at(x, y));
    return colours;
  };
  // Looks for the exact colour among the pixels and does not ask all of them to have it, so
  // blended pixels at the edges of letters do no harm.
  auto contains = [](const std::vector<COLORREF>& v, COLORREF c) {
    return std::find(v.begin(), v.end(), c) != v.end();
  };
  EXPECT_TRUE(contains(captionColours(0, 60), RGB(146, 125, 82)));
  button.setPressed(1);
  std::vector<COLORREF> pressed = captionColours(0, 60);
  EXPECT_TRUE(contains(pressed, RGB(236, 214, 177)));
  // The plain colour must be gone, which also rules out a pressed caption drawn over the plain
  // one.
  EXPECT_FALSE(contains(pressed, RGB(146, 125, 82)));
  EXPECT_TRUE(captionColours(0, 10).empty()) << "the pressed caption is 10 pixels down";
}

}  // namespace
