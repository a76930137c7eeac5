// The text view: the word wrap, paging, dragging, the scroll bar, and bad texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "controls/text_view.h"
#include "tests/controls/control_fixture.h"

namespace {

using controltest::ControlTest;
using controltest::Picture;
using Lines = std::vector<std::u16string>;

// Gives a TextView texts, keys and stylus moves, and checks the lines it wraps, the line at its
// top and the pixels of its scroll bar. A test calls make first, because wrapping needs the font
// and the width, and then sets a text through wrap or setText. The view is exactly ten lines high,
// which is where the page steps of ten come from. Most paging and dragging checks use thirty
// one-word paragraphs, so the valid top lines are 0 to 29.
constexpr COLORREF kThumb = RGB(134, 14, 39);

class TextViewTest : public ControlTest {
 protected:
  void TearDown() override {
    // A plain member would live until the fixture object is destroyed, which is after TearDown.
    // The optional lets the view go before the base class finishes.
    made.reset();
    ControlTest::TearDown();
  }
  // A view of the width, 10 lines high, with its font.
  void make(int width) {
    view.create(u"st", parent, nullptr, 21, WS_CHILD | WS_VISIBLE);
    view.createFont();
    // Set after createFont, so that lineHeight is read with the view's font in place.
    view.setRect(0, 0, width, 10 * view.lineHeight);
  }
  // The width of text in the view's font.
  int measure(const std::u16string& text) {
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, view.font);
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT only sizes the rectangle and draws nothing.
    DrawText(screen, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT);
    // The old font goes back before the context is released, so the view's font is not left
    // selected in it.
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return r.right - r.left;
  }
  Lines wrap(const std::u16string& text) {
    view.setText(text.c_str());
    return view.lines;
  }
  static std::u16string paragraphs(int count) {
    std::u16string text;
    // The break after the last line adds no empty line: a count of 30 gives 30 lines, not 31.
    for (int i = 0; i < count; ++i) text += u"line\r\n";
    return text;
  }
  std::optional<TextView> made{std::in_place};  // destroyed before the leak checks
  // Refers into made, so made must be declared before it, and view must not be used after
  // made.reset().
  TextView& view = *made;
};

TEST_F(TextViewTest, WrapKeepsSeparatorsAndParagraphs) {
  make(400);
  // A paragraph ends at CR LF: the CR stays on its line and the LF is dropped, so two breaks alone
  // give two lines. A lone LF breaks nothing, a leading byte order mark is dropped, and of two
  // tabs one remains while two spaces both stay.
  struct Case {
    std::u16string text;
    Lines expected;
  } cases[] = {
      {u"A B", {u"A B"}},
      {u"First\r\nSecond", {u"First\r", u"Second"}},
      {u"First\r\n\r\nSecond", {u"First\r", u"\r", u"Second"}},
      {u"\uFEFFMark", {u"Mark"}},
      {u"two  spaces", {u"two  spaces"}},
      {u"in\nword", {u"in\nword"}},
      {u"tab\t\tskipped", {u"tab\tskipped"}},
      {u"", {}},
      {u"   ", {u"   "}},
      {u"\r\n\r\n", {u"\r", u"\r"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wrap(c.text), c.expected) << std::string(c.text.begin(), c.text.end());
  EXPECT_EQ(view.topLine, 0);
}

TEST_F(TextViewTest, WordsThatDoNotFitStartTheNextLine) {
  make(100);
  int available = view.availableWidth();
  // Words of about a third of the width: three fit on a line when their widths add up.
  std::u16string word = u"w";
  while (measure(word + u"w ") * 3 <= available) word += u"w";
  std::u16string w = word + u" ";
  // These two check the set-up: three words fit and one more letter in each would be too much.
  // Without them, a font too wide for the view would make the wraps below prove nothing.
  ASSERT_LE(3 * measure(w), available);
  ASSERT_GT(3 * measure(word + u"w "), available);
  // Three words fill the first line, so the fourth opens the second and the fifth follows it.
  EXPECT_EQ(wrap(w + w + w + w + word), (Lines{w + w + w, w + word}));
  std::u16string wide = word + u"w";
  EXPECT_EQ(wrap(w + w + w + wide), (Lines{w + w + w, wide})) << "the last word is measured with its line";
}

TEST_F(TextViewTest, OverwideAndOverlongWordsStayWholeWithoutABlankLineBefore) {
  make(60);
  std::u16string wide(30, u'W');
  EXPECT_EQ(wrap(wide + u" a"), (Lines{wide + u" ", u"a"}));
  // The wide word fits on no line, but it still leaves the line of the short word and starts its
  // own, uncut.
  EXPECT_EQ(wrap(u"a " + wide), (Lines{u"a ", wide}));
  std::u16string longWord(300, u'i');
  EXPECT_EQ(wrap(longWord + u" " + longWord), (Lines{longWord + u" ", longWord})) << "past 259 characters";
}

TEST_F(TextViewTest, TextEndsAtItsNulAndNullClears) {
  make(400);
  // The literal has a NUL in its middle. setText gets only a pointer, so it cannot know of the
  // characters behind it.
  const char16_t withNul[] = u"before\0after";
  view.setText(withNul);
  EXPECT_EQ(view.lines, Lines{u"before"});
  view.setTopLine(0);
  view.setText(nullptr);
  EXPECT_TRUE(view.lines.empty());
  // With no lines, count - 1 would be -1; paging and dragging must leave the top line at 0.
  view.pageDown();
  view.pageUp();
  view.dragTo(500);
  EXPECT_EQ(view.topLine, 0);
}

TEST_F(TextViewTest, DegenerateViewsDrawWhatTheyCan) {
  TextView bare;  // no window, no font, no backdrop
  bare.setText(u"   \r\n\r\n");
  EXPECT_EQ(bare.lines, (Lines{u"   \r", u"\r"}));
  bare.width = 0;
  bare.height = 0;
  Picture target(10, 10);
  bare.onPaint(target.dc, nullptr);
  bare.setText(u"a b c");
  bare.onPaint(target.dc, nullptr);
  make(400);
  view.setText(paragraphs(30).c_str());
  view.topLine = 40;  // past the end, as nothing but this test sets it
  view.onPaint(target.dc, nullptr);
  // A page up from 40 gives 30, still past the end, so the result is cut to the last line, 29.
  view.pageUp();
  EXPECT_EQ(view.topLine, 29);
}

TEST_F(TextViewTest, PagingStopsWithTheLastLineAtTheTop) {
  make(400);
  view.setText(paragraphs(30).c_str());
  ASSERT_EQ(view.lineCount(), 30);
  ASSERT_EQ(view.visibleLines(), 10);
  std::vector<int> tops;
  for (int i = 0; i < 4; ++i) {
    view.pageDown();
    tops.push_back(view.topLine);
  }
  // The third page would start at 30 and is cut to 29; the fourth stays there.
  EXPECT_EQ(tops, (std::vector<int>{10, 20, 29, 29}));
  tops.clear();
  for (int i = 0; i < 4; ++i) {
    SendMessage(view.window, WM_KEYUP, VK_UP, 0);
    tops.push_back(view.topLine);
  }
  // Up from 29 gives 19, then 9, then -1, which is cut to 0.
  EXPECT_EQ(tops, (std::vector<int>{19, 9, 0, 0}));
  // A line outside the text is ignored, not cut to the nearest one: the top stays at 0 instead of
  // going to 29.
  view.setTopLine(30);
  EXPECT_EQ(view.topLine, 0) << "not a line of the text";
  view.setTopLine(29);
  EXPECT_EQ(view.topLine, 29);
  view.setText(paragraphs(5).c_str());
  EXPECT_EQ(view.topLine, 0);
  view.pageDown();
  EXPECT_EQ(view.topLine, 0) << "a text that fits does not page";
}

TEST_F(TextViewTest, TapsPageAndDragsScrollByWholeLines) {
  make(400);
  view.setText(paragraphs(30).c_str());
  int h = view.height, lh = view.lineHeight;
  int bottom = h - 2;
  tap(view.window, 10, h / 2);
  EXPECT_EQ(view.topLine, 0) << "the middle half";
  stylus(view.window, WM_LBUTTONDOWN, 10, bottom - 4);
  stylus(view.window, WM_LBUTTONUP, 10, bottom);  // 4 pixels: a tap in the lower quarter
  EXPECT_EQ(view.topLine, 10);
  stylus(view.window, WM_LBUTTONDOWN, 10, h / 2);
  stylus(view.window, WM_LBUTTONUP, 10, h / 2 + 5);  // 5 pixels: a drag of no whole line
  EXPECT_EQ(view.topLine, 10);
  stylus(view.window, WM_LBUTTONDOWN, 10, 5);
  // Dragging down moves forward in the text. The pixel beyond three whole lines is dropped, so 10
  // becomes 13.
  stylus(view.window, WM_LBUTTONUP, 10, 5 + 3 * lh + 1);
  EXPECT_EQ(view.topLine, 13);
  stylus(view.window, WM_LBUTTONDOWN, 10, h - 1);
  stylus(view.window, WM_LBUTTONUP, 10, h - 1 - 2 * lh);
  EXPECT_EQ(view.topLine, 11);
  // Sets the down point directly, to try drags far longer than the window; both ends must hold.
  view.downY = 0;
  view.dragTo(60 * lh);
  EXPECT_EQ(view.topLine, 29);
  view.downY = 60 * lh;
  view.dragTo(0);
  EXPECT_EQ(view.topLine, 0);
}

TEST_F(TextViewTest, ScrollBarThumbFollowsTheTopLine) {
  make(300);
  view.setText(paragraphs(30).c_str());
  auto thumb = [&](int top) {
    // Set directly, without setTopLine, so only the painting is under test.
    view.topLine = top;
    Picture target(view.width, view.height);
    view.onPaint(target.dc, nullptr);
    int first = -1, last = -1;
    for (int y = 0; y < view.height; ++y) {
      if (target.at(view.width - 4, y) != kThumb) continue;
      if (first < 0) first = y;
      last = y;
    }
    return std::make_pair(first, last);
  };
  // (height - 2) * top / 30 + 1, for (height - 2) * 10 / 30 rows, cut at the bottom edge; the wide pen
  // may reach a pixel past either end.
  int h = view.height - 2;
  for (int top : {0, 15, 29}) {
    auto [first, last] = thumb(top);
    EXPECT_NEAR(first, h * top / 30 + 1, 1) << top;
    // At top 29 the thumb would run from 29/30 to 39/30 of the height, so the bottom edge ends it.
    EXPECT_NEAR(last, std::min(h * top / 30 + h * 10 / 30, view.height - 1), 1) << top;
  }
  view.setText(u"short");
  EXPECT_EQ(thumb(0).first, -1) << "no scroll bar for a text that fits";
}

}  // namespace
