// Shapes: FillRect, Rectangle with every pen and brush combination, lines with their end point left out.
#include <gtest/gtest.h>

#include "tests/support/gdi_canvas.h"

namespace {

// Draws each shape on a small canvas filled with paper and compares the result with a drawing made
// of characters, so a failure shows where the pixels went wrong. The three colours stand for
// background, pen and brush, and picture turns them back into characters. Table cases get a fresh
// canvas each, which keeps one shape from hiding a fault in the next. Pens and brushes made here
// are taken out of the context before they are deleted, since a selected one would be refused.
constexpr COLORREF kPaper = RGB(255, 255, 255), kInk = RGB(200, 0, 0), kPaint = RGB(0, 150, 0);

// The picture as characters: '.' paper, 'o' ink (pen), '+' paint (brush), '?' anything else.
std::string picture(const Canvas& c) {
  std::string s;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      COLORREF p = c.at(x, y);
      // Any other colour becomes '?', which no expected drawing contains, so a stray colour fails
      // the comparison.
      s += p == kPaper ? '.' : p == kInk ? 'o' : p == kPaint ? '+' : '?';
    }
    s += '\n';
  }
  return s;
}

TEST(GdiShapes, FillRectFillsRightAndBottomExclusiveAndClips) {
  Canvas c(5, 3);
  c.fill(kPaper);
  HBRUSH brush = CreateSolidBrush(kPaint);
  // The overhanging rectangle is cut to columns 3 and 4 of rows 0 and 1. The inverted one fills
  // nothing, yet the call still answers 1. The width of the huge one, INT32_MAX - INT32_MIN, does
  // not fit in 32 bits, so it has to be clipped before its size is used.
  const RECT inside{1, 1, 3, 2}, overhanging{3, -4, 99, 2}, inverted{4, 3, 0, 0},
      huge{INT32_MIN, 2, INT32_MAX, 3};
  EXPECT_EQ(FillRect(c.dc, &inside, brush), 1);
  EXPECT_EQ(FillRect(c.dc, &overhanging, brush), 1);
  EXPECT_EQ(FillRect(c.dc, &inverted, brush), 1);
  EXPECT_EQ(picture(c), "...++\n.++++\n.....\n");
  EXPECT_EQ(FillRect(c.dc, &huge, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 1);  // hollow: nothing
  EXPECT_EQ(picture(c), "...++\n.++++\n.....\n");
  EXPECT_EQ(FillRect(c.dc, &huge, brush), 1);
  EXPECT_EQ(picture(c), "...++\n.++++\n+++++\n");
  DeleteObject(brush);
}

TEST(GdiShapes, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
  // Width 0 still draws a line one pixel wide.
  HPEN ink = CreatePen(PS_SOLID, 0, kInk);
  HBRUSH paint = CreateSolidBrush(kPaint);
  struct Case {
    const char* name;
    HGDIOBJ pen, brush;
    RECT r;
    const char* expected;
  };
  // {1, 1, 6, 5} puts the outline on columns 1 to 5 and rows 1 to 4, leaving columns 2 to 4 of
  // rows 2 and 3 for the brush. In the clipped case the left edge at -2 and the bottom edge at row
  // 8 are off the canvas, so only the top and right edges show. A rectangle one pixel wide is all
  // outline.
  const Case cases[] = {
      {"pen and brush", ink, paint, {1, 1, 6, 5}, ".......\n.ooooo.\n.o+++o.\n.o+++o.\n.ooooo.\n"},
      {"null brush",
       ink,
       GetStockObject(NULL_BRUSH),
       {1, 1, 6, 5},
       ".......\n.ooooo.\n.o...o.\n.o...o.\n.ooooo.\n"},
      // Without an outline the fill is a pixel short on the right and at the bottom.
      {"null pen",
       GetStockObject(NULL_PEN),
       paint,
       {1, 1, 6, 5},
       ".......\n.++++..\n.++++..\n.++++..\n.......\n"},
      {"neither",
       GetStockObject(NULL_PEN),
       GetStockObject(NULL_BRUSH),
       {1, 1, 6, 5},
       ".......\n.......\n.......\n.......\n.......\n"},
      {"inverted corners", ink, paint, {6, 5, 1, 1}, ".......\n.ooooo.\n.o+++o.\n.o+++o.\n.ooooo.\n"},
      {"clipped", ink, paint, {-2, 2, 4, 9}, ".......\n.......\noooo...\n+++o...\n+++o...\n"},
      {"one pixel wide", ink, paint, {2, 1, 3, 4}, ".......\n..o....\n..o....\n..o....\n.......\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Canvas c(7, 5);
    c.fill(kPaper);
    // The previous objects are kept so that the shared pen and brush are free again when they are
    // deleted after the loop.
    HGDIOBJ oldPen = SelectObject(c.dc, k.pen), oldBrush = SelectObject(c.dc, k.brush);
    EXPECT_TRUE(Rectangle(c.dc, k.r.left, k.r.top, k.r.right, k.r.bottom));
    EXPECT_EQ(picture(c), k.expected);
    SelectObject(c.dc, oldPen);
    SelectObject(c.dc, oldBrush);
  }
  DeleteObject(ink);
  DeleteObject(paint);
}

// Shared by the thin and wide pen tables. The start point is drawn, the end point is not.
struct Line {
  const char* name;
  POINT from, to;
  const char* expected;
};

TEST(GdiShapes, LineToLeavesTheLastPointOut) {
  // The shallow line rises one row in three columns, and each column takes the nearest row: 1/3
  // rounds to 0 and 2/3 to 1, so the row changes at columns 2 and 5. The far cases span more than
  // a 32-bit difference can hold, and stepping through them pixel by pixel would take billions of
  // steps.
  const Line cases[] = {
      {"horizontal", {1, 1}, {5, 1}, "......\n.oooo.\n......\n......\n"},
      {"leftwards", {5, 2}, {1, 2}, "......\n......\n..oooo\n......\n"},
      {"vertical", {2, 0}, {2, 3}, "..o...\n..o...\n..o...\n......\n"},
      {"upwards", {0, 3}, {0, 0}, "......\no.....\no.....\no.....\n"},
      {"diagonal", {0, 0}, {4, 4}, "o.....\n.o....\n..o...\n...o..\n"},
      {"anti-diagonal", {5, 0}, {2, 3}, ".....o\n....o.\n...o..\n......\n"},
      {"shallow", {0, 0}, {6, 2}, "oo....\n..ooo.\n.....o\n......\n"},
      {"single point", {3, 3}, {3, 3}, "......\n......\n......\n......\n"},
      {"clipped at both ends", {-3, 1}, {9, 1}, "......\noooooo\n......\n......\n"},
      {"far outside", {INT32_MIN, 2}, {INT32_MAX, 2}, "......\n......\noooooo\n......\n"},
      {"steep from far away", {2, INT32_MIN}, {2, 2}, "..o...\n..o...\n......\n......\n"},
  };
  HPEN ink = CreatePen(PS_SOLID, 1, kInk);
  for (const Line& l : cases) {
    SCOPED_TRACE(l.name);
    Canvas c(6, 4);
    c.fill(kPaper);
    HGDIOBJ old = SelectObject(c.dc, ink);
    EXPECT_TRUE(MoveToEx(c.dc, l.from.x, l.from.y, nullptr));
    EXPECT_TRUE(LineTo(c.dc, l.to.x, l.to.y));
    EXPECT_EQ(picture(c), l.expected);
    POINT at{};
    // MoveToEx hands back the position it replaces, which is used here to read where LineTo ended.
    MoveToEx(c.dc, 0, 0, &at);
    EXPECT_EQ(at.x, l.to.x);  // the line moved the current position to its end
    EXPECT_EQ(at.y, l.to.y);
    SelectObject(c.dc, old);
  }
  DeleteObject(ink);
}

TEST(GdiShapes, ConnectedLinesCloseTheOutline) {
  Canvas c(6, 5);
  c.fill(kPaper);
  HPEN ink = CreatePen(PS_SOLID, 1, kInk);
  HGDIOBJ old = SelectObject(c.dc, ink);
  MoveToEx(c.dc, 1, 1, nullptr);
  // This leaves out (4, 1), but the next line starts there and draws it. In the same way the last
  // line leaves out (1, 1), which the first one has drawn.
  LineTo(c.dc, 4, 1);
  LineTo(c.dc, 4, 3);
  LineTo(c.dc, 1, 3);
  LineTo(c.dc, 1, 1);
  EXPECT_EQ(picture(c), "......\n.oooo.\n.o..o.\n.oooo.\n......\n");
  SelectObject(c.dc, old);
  DeleteObject(ink);
}

// A wide pen is centred on the line: a square of its width on the first point, then a span across each
// further point; the last point is left out as with thin pens.
TEST(GdiShapes, WidePensDrawSpansWithClosedCorners) {
  // In the vertical case the square around (3, 1) covers columns 2 to 4 and rows 0 to 2; the point
  // in row 3 adds one more span, and row 4 is left out.
  const Line cases[] = {
      {"vertical, width 3", {3, 1}, {3, 4}, "..ooo..\n..ooo..\n..ooo..\n..ooo..\n.......\n.......\n"},
      {"horizontal, width 3", {1, 2}, {5, 2}, ".......\nooooo..\nooooo..\nooooo..\n.......\n.......\n"},
  };
  HPEN wide = CreatePen(PS_SOLID, 3, kInk);
  for (const Line& l : cases) {
    SCOPED_TRACE(l.name);
    Canvas c(7, 6);
    c.fill(kPaper);
    HGDIOBJ old = SelectObject(c.dc, wide);
    MoveToEx(c.dc, l.from.x, l.from.y, nullptr);
    LineTo(c.dc, l.to.x, l.to.y);
    EXPECT_EQ(picture(c), l.expected);
    SelectObject(c.dc, old);
  }
  // A closed frame of width 2 has no notch at any corner.
  Canvas c(8, 7);
  c.fill(kPaper);
  HPEN two = CreatePen(PS_SOLID, 2, kInk);
  HGDIOBJ old = SelectObject(c.dc, two);
  MoveToEx(c.dc, 2, 2, nullptr);
  for (POINT p : {POINT{6, 2}, POINT{6, 5}, POINT{2, 5}, POINT{2, 2}}) LineTo(c.dc, p.x, p.y);
  // Width 2 covers the line's own row or column and the one before it: y = 2 fills rows 1 and 2,
  // and x = 6 fills columns 5 and 6.
  EXPECT_EQ(picture(c), "........\n.oooooo.\n.oooooo.\n.oo..oo.\n.oooooo.\n.oooooo.\n........\n");
  // An absurd pen over an absurd distance covers what it can see, at once.
  HPEN huge = CreatePen(PS_SOLID, INT32_MAX, kInk);
  // The pen this replaces need not be kept, because old still holds the one the canvas started
  // with.
  SelectObject(c.dc, huge);
  MoveToEx(c.dc, INT32_MIN, INT32_MIN, nullptr);
  LineTo(c.dc, INT32_MAX, INT32_MAX - 5);
  std::string allInk;
  for (int y = 0; y < c.height; ++y) allInk += std::string(c.width, 'o') + "\n";
  EXPECT_EQ(picture(c), allInk);
  // Putting the first pen back releases the huge one, so all three can be deleted.
  SelectObject(c.dc, old);
  DeleteObject(wide);
  DeleteObject(two);
  DeleteObject(huge);
}

TEST(GdiShapes, NullPenMovesWithoutDrawingAndPixelsClip) {
  Canvas c(3, 2);
  c.fill(kPaper);
  // A stock pen needs no deletion, so the previous pen is not kept.
  SelectObject(c.dc, GetStockObject(NULL_PEN));
  MoveToEx(c.dc, 0, 0, nullptr);
  EXPECT_TRUE(LineTo(c.dc, 3, 0));
  EXPECT_EQ(picture(c), "...\n...\n");
  // The top byte of the colour is dropped, both in the answer and in the stored pixel.
  EXPECT_EQ(SetPixel(c.dc, 2, 1, kInk | 0xFF000000), kInk);
  EXPECT_EQ(GetPixel(c.dc, 2, 1), kInk);
  // x = 3 is just past the last column, and the final picture shows that the refused calls left no
  // mark.
  EXPECT_EQ(SetPixel(c.dc, 3, 1, kInk), CLR_INVALID);
  EXPECT_EQ(SetPixel(c.dc, -1, 0, kInk), CLR_INVALID);
  EXPECT_EQ(GetPixel(c.dc, 0, INT32_MAX), CLR_INVALID);
  EXPECT_EQ(picture(c), "...\n..o\n");
}

}  // namespace

TEST(GdiShapes, DashedPenLeavesGapsInThinLines) {
  Canvas c(30, 1);
  c.fill(kPaper);
  HPEN dashed = CreatePen(PS_DASH, 1, kInk);
  HGDIOBJ old = SelectObject(c.dc, dashed);
  MoveToEx(c.dc, 0, 0, nullptr);
  LineTo(c.dc, 30, 0);
  // The pattern starts with a dash at the first point: 18 pixels drawn, 6 left open, then the next
  // dash, which is cut after 6 pixels because the line stops before x = 30.
  EXPECT_EQ(picture(c), std::string(18, 'o') + std::string(6, '.') + std::string(6, 'o') + "\n");
  SelectObject(c.dc, old);
  DeleteObject(dashed);
}
