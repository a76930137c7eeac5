// The text calls on device contexts: fonts as GDI objects, DrawText into DIB sections and onto the
// screen, measuring, the default font, and bad arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "arial_font.h"
#include "platform/device/live_objects.h"
#include "platform/gdi/gdi_objects.h"
#include "tests/support/gdi_canvas.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

HFONT arial(LONG height, LONG weight = FW_NORMAL) {
  LOGFONT f = arialDescription(height, weight);
  return CreateFontIndirect(&f);
}

// The rows and columns of `c` that differ from `background`.
RECT inkOf(const Canvas& c, COLORREF background = kWhite) {
  RECT r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      if (c.at(x, y) != background)
        r = RECT{std::min<LONG>(r.left, x), std::min<LONG>(r.top, y), std::max<LONG>(r.right, x + 1),
                 std::max<LONG>(r.bottom, y + 1)};
  return r.left == INT_MAX ? RECT{0, 0, 0, 0} : r;
}

// A 240 x 320 screen at a density for one test; the screen as it was afterwards.
struct ScreenDensity {
  explicit ScreenDensity(int dpi) { plat::screen().resize(240, 320, dpi, dpi); }
  ~ScreenDensity() { plat::screen().resize(width, height, dpiX, dpiY); }
  int width = plat::screen().width, height = plat::screen().height;
  int dpiX = plat::screen().dpiX, dpiY = plat::screen().dpiY;
};

TEST(TextDraw, FontsAreObjectsThatMeasure) {
  Canvas canvas(8, 8);
  size_t live = plat::liveGdiObjects();
  HFONT font = arial(16);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(GetObjectType(font), DWORD(OBJ_FONT));
  EXPECT_EQ(plat::liveGdiObjects(), live + 1);
  HGDIOBJ previous = SelectObject(canvas.dc, font);
  ASSERT_NE(previous, nullptr);

  TEXTMETRIC tm{};
  ASSERT_TRUE(GetTextMetrics(canvas.dc, &tm));
  EXPECT_EQ(tm.tmHeight, 16);
  EXPECT_GT(tm.tmAscent, tm.tmDescent);
  RECT r{0, 0, 0, 0};
  EXPECT_EQ(DrawText(canvas.dc, u"TT", -1, &r, DT_CALCRECT), 16);
  EXPECT_EQ(r.bottom, 16);

  // Widths grow with the text, and the extent agrees with DT_CALCRECT on one line.
  SIZE last{0, 0};
  for (int n = 1; n <= 12; ++n) {
    SIZE s{};
    ASSERT_TRUE(GetTextExtentPoint32(canvas.dc, u"Фестиваль 18", n, &s));
    EXPECT_GT(s.cx, last.cx);
    EXPECT_EQ(s.cy, 16);
    RECT calc{5, 5, 5, 5};
    DrawText(canvas.dc, u"Фестиваль 18", n, &calc, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(calc.right - calc.left, s.cx);
    last = s;
  }
  SIZE empty{-1, -1};
  EXPECT_TRUE(GetTextExtentPoint32(canvas.dc, u"", 0, &empty));
  EXPECT_EQ(empty.cx, 0);

  // A selected font is not deleted; once deselected it is, and the count goes back.
  EXPECT_FALSE(DeleteObject(font));
  SelectObject(canvas.dc, previous);
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_EQ(plat::liveGdiObjects(), live);
  EXPECT_EQ(SelectObject(canvas.dc, font), nullptr);  // a dead handle is refused
}

TEST(TextDraw, DrawsIntoBottomUpSectionsInTheContextsColours) {
  Canvas canvas(160, 60);
  canvas.fill(kWhite);
  HFONT font = arial(20);
  HGDIOBJ previous = SelectObject(canvas.dc, font);
  SetTextColor(canvas.dc, RGB(0, 0, 160));
  SetBkColor(canvas.dc, RGB(255, 255, 0));
  SetBkMode(canvas.dc, OPAQUE);
  RECT rect{10, 5, 150, 55};
  RECT calc = rect;
  DrawText(canvas.dc, u"Ёлка Öl", -1, &calc, DT_CALCRECT);
  EXPECT_EQ(DrawText(canvas.dc, u"Ёлка Öl", -1, &rect, 0), 20);
  RECT ink = inkOf(canvas);
  // Opaque mode fills the text's cells, which is the rectangle DT_CALCRECT answers, upright.
  EXPECT_EQ(ink.left, calc.left);
  EXPECT_EQ(ink.top, calc.top);
  EXPECT_EQ(ink.right, calc.right);
  EXPECT_EQ(ink.bottom, calc.bottom);
  int blue = 0;
  for (int y = ink.top; y < ink.bottom; ++y)
    for (int x = ink.left; x < ink.right; ++x) blue += canvas.at(x, y) == RGB(0, 0, 160);
  EXPECT_GT(blue, 20);
  EXPECT_EQ(canvas.at(ink.left, ink.top), RGB(255, 255, 0));

  // Transparent mode over a clip rectangle: nothing outside it changes.
  canvas.fill(kWhite);
  SetBkMode(canvas.dc, TRANSPARENT);
  RECT narrow{40, 10, 90, 30};
  DrawText(canvas.dc, u"Длинная строка текста", -1, &narrow, 0);
  ink = inkOf(canvas);
  EXPECT_GE(ink.left, 40);
  EXPECT_LE(ink.right, 90);
  EXPECT_GE(ink.top, 10);
  EXPECT_LE(ink.bottom, 30);
  EXPECT_GT(ink.right - ink.left, 40);
  SelectObject(canvas.dc, previous);
  DeleteObject(font);
}

TEST(TextDraw, ANewContextsDefaultFontScalesWithTheDensity) {
  LONG heights[2] = {};
  int i = 0;
  for (int dpi : {96, 192}) {
    ScreenDensity density(dpi);
    HDC dc = CreateCompatibleDC(nullptr);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    heights[i++] = tm.tmHeight;
    // The stock fonts draw with the same default font.
    for (int stock : {SYSTEM_FONT, DEFAULT_GUI_FONT}) {
      HGDIOBJ previous = SelectObject(dc, GetStockObject(stock));
      TEXTMETRIC stockTm{};
      ASSERT_TRUE(GetTextMetrics(dc, &stockTm));
      EXPECT_EQ(stockTm.tmHeight, tm.tmHeight);
      SelectObject(dc, previous);
    }
    DeleteDC(dc);
  }
  EXPECT_GE(heights[0], 12);
  EXPECT_LE(heights[0], 14);
  EXPECT_NEAR(heights[1], 2 * heights[0], 2);
}

TEST(TextDraw, DrawingOnTheScreenMarksItDirty) {
  ScreenDensity density(96);
  plat::screen().dirty.clear();
  HDC dc = plat::createScreenDC();
  RECT r{20, 30, 200, 60};
  SetBkMode(dc, TRANSPARENT);
  EXPECT_GT(DrawText(dc, u"Карта", -1, &r, 0), 0);
  RECT dirty = plat::screen().dirty.bounds();
  EXPECT_FALSE(plat::rectEmpty(dirty));
  EXPECT_GE(dirty.left, 20);
  EXPECT_GE(dirty.top, 30);
  EXPECT_LE(dirty.bottom, 60);
  plat::destroyWindowDC(dc);
}

TEST(TextDraw, BadArgumentsFailWithoutDrawing) {
  Canvas canvas(20, 20);
  RECT r{0, 0, 20, 20};
  SIZE size{};
  TEXTMETRIC tm{};
  EXPECT_EQ(CreateFontIndirect(nullptr), nullptr);
  EXPECT_EQ(DrawText(canvas.dc, u"x", 1, nullptr, 0), 0);
  EXPECT_EQ(DrawText(canvas.dc, nullptr, 3, &r, 0), 0);
  EXPECT_EQ(DrawText(canvas.dc, u"x", -5, &r, 0), 0);
  EXPECT_EQ(DrawText(nullptr, u"x", 1, &r, 0), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_EQ(DrawText(reinterpret_cast<HDC>(GetStockObject(WHITE_BRUSH)), u"x", 1, &r, 0), 0);
  EXPECT_FALSE(GetTextExtentPoint32(canvas.dc, u"x", -1, &size));
  EXPECT_FALSE(GetTextExtentPoint32(canvas.dc, u"x", 1, nullptr));
  EXPECT_FALSE(GetTextExtentPoint32(nullptr, u"x", 1, &size));
  EXPECT_FALSE(GetTextMetrics(canvas.dc, nullptr));
  EXPECT_FALSE(GetTextMetrics(nullptr, &tm));
  EXPECT_EQ(DrawText(canvas.dc, nullptr, 0, &r, 0), 0);  // no text is no failure, and no height
  // A memory context with only its 1x1 start bitmap draws into that pixel and nowhere else.
  HDC bare = CreateCompatibleDC(nullptr);
  RECT big{-10, -10, 100, 100};
  EXPECT_GT(DrawText(bare, u"WWW", -1, &big, DT_NOCLIP), 0);
  DeleteDC(bare);
}

}  // namespace
