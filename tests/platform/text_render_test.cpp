// Drawing text into 24-bit pixels: placement by the DT_ flags, clipping, background modes, blending,
// ellipses, and bad input. Runs on a plain pixel buffer, without device contexts.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "arial_font.h"
#include "platform/text/font_cache.h"
#include "platform/text/text_render.h"

// Found by argument lookup, so at file scope beside RECT; static to stay out of other test files' way.
static bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
static void PrintTo(const RECT& r, std::ostream* os) {
  *os << '(' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << ')';
}

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A top-down blue-green-red picture filled with one colour.
struct Picture {
  Picture(int w, int h, COLORREF fill = kWhite) : memory(size_t(w) * h * 3) {
    view = plat::PixelView{memory.data(), w, h, ptrdiff_t(w) * 3};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) set(x, y, fill);
  }
  COLORREF at(int x, int y) const {
    const uint8_t* p = view.at(x, y);
    return RGB(p[2], p[1], p[0]);
  }
  void set(int x, int y, COLORREF c) {
    uint8_t* p = view.at(x, y);
    p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
  }
  // The bounding box of the pixels that are not `background`.
  RECT ink(COLORREF background = kWhite) const {
    RECT r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < view.height; ++y)
      for (int x = 0; x < view.width; ++x)
        if (at(x, y) != background)
          r = RECT{std::min<LONG>(r.left, x), std::min<LONG>(r.top, y), std::max<LONG>(r.right, x + 1),
                   std::max<LONG>(r.bottom, y + 1)};
    return r.left == INT_MAX ? RECT{0, 0, 0, 0} : r;
  }
  std::vector<uint8_t> memory;
  plat::PixelView view;
};

std::shared_ptr<plat::FontFace> arial(LONG height, LONG weight = FW_NORMAL) {
  LOGFONT f = arialDescription(height, weight);
  return plat::faceFor(f, 96);
}

class TextRender : public ::testing::Test {
 protected:
  int draw(Picture& p, std::u16string_view text, RECT rect, UINT format, COLORREF color = RGB(0, 0, 0),
           bool opaque = false, COLORREF background = kWhite, const plat::Region* clip = nullptr) {
    plat::TextCanvas canvas;
    canvas.pixels = p.view;
    canvas.clip = clip;
    canvas.color = color;
    canvas.background = background;
    canvas.opaque = opaque;
    int h = plat::renderText(*face, text, rect, format, &canvas);
    drawn = canvas.drawn;
    return h;
  }
  RECT calc(std::u16string_view text, RECT rect, UINT format) {
    plat::renderText(*face, text, rect, format | DT_CALCRECT, nullptr);
    return rect;
  }
  std::shared_ptr<plat::FontFace> face = arial(16);
  RECT drawn{};
};

TEST_F(TextRender, CyrillicLatinAndPunctuationRenderInTheTextColour) {
  for (std::u16string_view text :
       {u"Привет, фестиваль!", u"Stadtfest «Grüße» — 18.06", u"№ 5: «ёЁ» … ‘a’ “b”"}) {
    Picture p(300, 30);
    draw(p, text, RECT{0, 0, 300, 30}, 0, RGB(200, 0, 0));
    RECT ink = p.ink();
    EXPECT_GT(ink.right - ink.left, 100);
    // Anti-aliased edges lie between the background and the text colour, and the stems reach it.
    int full = 0, partial = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 300; ++x) {
        COLORREF c = p.at(x, y);
        if (c == kWhite) continue;
        ASSERT_EQ(GetGValue(c), GetBValue(c));
        ASSERT_GE(GetRValue(c), GetGValue(c));
        (c == RGB(200, 0, 0) ? full : partial)++;
      }
    EXPECT_GT(full, 20);
    EXPECT_GT(partial, 20);
  }
}

TEST_F(TextRender, OpaqueModeFillsExactlyTheRectangleCalcRectAnswers) {
  const std::u16string_view text = u"Программа фестиваля на четыре дня и ночи";
  for (UINT format : {UINT(DT_WORDBREAK), UINT(0), UINT(DT_SINGLELINE)}) {
    Picture p(400, 200);
    RECT start{10, 20, 130, 20};
    RECT expected = calc(text, start, format);
    int h = draw(p, text, RECT{10, 20, 130, 200}, format | DT_NOCLIP, RGB(0, 0, 0), true, RGB(0, 0, 255));
    EXPECT_EQ(p.ink(), expected) << format;
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(h, expected.bottom - expected.top);
  }
}

TEST_F(TextRender, TransparentModeLeavesTheBackgroundBetweenGlyphs) {
  Picture p(200, 30, RGB(0, 128, 0));
  draw(p, u"I I", RECT{0, 0, 200, 30}, 0, RGB(255, 255, 255));
  RECT ink = p.ink(RGB(0, 128, 0));
  // The gap between the two strokes keeps the green background.
  int untouched = 0;
  for (int x = ink.left; x < ink.right; ++x)
    untouched += p.at(x, (ink.top + ink.bottom) / 2) == RGB(0, 128, 0);
  EXPECT_GE(untouched, 3);
}

TEST_F(TextRender, DrawingStaysInsideTheRectangleUnlessNoClip) {
  const std::u16string_view text = u"Очень длинная строка, которая не помещается";
  const RECT rect{40, 10, 120, 24};
  Picture clipped(300, 60);
  draw(clipped, text, rect, DT_WORDBREAK);
  RECT ink = clipped.ink();
  EXPECT_GT(ink.right - ink.left, 40);
  EXPECT_GE(ink.left, rect.left);
  EXPECT_GE(ink.top, rect.top);
  EXPECT_LE(ink.right, rect.right);
  EXPECT_LE(ink.bottom, rect.bottom);

  Picture free(300, 60);
  draw(free, text, rect, DT_WORDBREAK | DT_NOCLIP);
  EXPECT_GT(free.ink().bottom, rect.bottom);

  // The canvas's own clip (a context's visible region) holds as well, piece by piece.
  plat::Region visible(RECT{0, 0, 60, 60});
  visible.unite(RECT{100, 0, 300, 60});
  Picture pieces(300, 60);
  draw(pieces, u"WWWWWWWWWWWWWWWWWWWW", RECT{0, 0, 300, 60}, 0, RGB(0, 0, 0), false, kWhite, &visible);
  for (int y = 0; y < 60; ++y)
    for (int x = 60; x < 100; ++x) ASSERT_EQ(pieces.at(x, y), kWhite);
  EXPECT_LT(pieces.ink().left, 60);
  EXPECT_GT(pieces.ink().right, 100);
}

TEST_F(TextRender, LinesAreAlignedHorizontallyAndSingleLinesVertically) {
  auto inkOf = [&](std::u16string_view text, UINT format, RECT rect) {
    Picture p(200, 100);
    draw(p, text, rect, format);
    return p.ink();
  };
  const RECT rect{20, 10, 180, 90};
  // Centred lines: each line's ink is centred in the rectangle.
  Picture p(200, 100);
  draw(p, u"Короткая\r\nи довольно длинная строка", rect, DT_CENTER);
  for (int line = 0; line < 2; ++line) {
    int left = 200, right = 0;
    for (int y = 10 + line * 16; y < 26 + line * 16; ++y)
      for (int x = 0; x < 200; ++x)
        if (p.at(x, y) != kWhite) left = std::min(left, x), right = std::max(right, x + 1);
    EXPECT_NEAR((left + right) / 2.0, 100, 2.5) << line;
  }
  EXPECT_NEAR(inkOf(u"Ende", DT_RIGHT, rect).right, rect.right, 2);
  EXPECT_NEAR(inkOf(u"Ende", DT_LEFT, rect).left, rect.left, 2);
  RECT centred = inkOf(u"Ende", DT_SINGLELINE | DT_VCENTER, rect);
  EXPECT_NEAR((centred.top + centred.bottom) / 2.0, 50, 3);
  EXPECT_NEAR(inkOf(u"Ende", DT_SINGLELINE | DT_BOTTOM, rect).bottom, rect.bottom - 3, 2);
  // A centred line much wider than its rectangle hangs out on both sides, up to the picture's edges.
  RECT wide = inkOf(u"Очень длинная строка без переносов", DT_CENTER | DT_NOCLIP, RECT{90, 10, 110, 90});
  EXPECT_LE(wide.left, 1);
  EXPECT_GE(wide.right, 199);
  // Without DT_SINGLELINE the vertical flags do nothing.
  EXPECT_EQ(inkOf(u"Ende", DT_RIGHT | DT_VCENTER, rect), inkOf(u"Ende", DT_RIGHT, rect));
  RECT r = rect;
  EXPECT_EQ(plat::renderText(*face, u"Ende", r, DT_SINGLELINE | DT_BOTTOM, nullptr), 80);
}

TEST_F(TextRender, EllipsisShortensTextThatDoesNotFit) {
  const std::u16string_view text = u"Большой концерт на главной площади города с участием всех артистов";
  const RECT rect{0, 0, 150, 40};  // two lines of 16 pixels
  Picture withDots(300, 120), plain(300, 120);
  int h = draw(withDots, text, rect, DT_WORDBREAK | DT_WORD_ELLIPSIS | DT_NOCLIP);
  draw(plain, text, rect, DT_WORDBREAK | DT_NOCLIP);
  EXPECT_EQ(h, 32);
  EXPECT_LE(withDots.ink().bottom, 32);
  EXPECT_GT(plain.ink().bottom, 40);
  // The first line is the same; the second differs where the dots stand.
  bool firstSame = true, secondSame = true;
  for (int x = 0; x < 300; ++x)
    for (int y = 0; y < 16; ++y)
      firstSame &= withDots.at(x, y) == plain.at(x, y),
          secondSame &= withDots.at(x, y + 16) == plain.at(x, y + 16);
  EXPECT_TRUE(firstSame);
  EXPECT_FALSE(secondSame);
  EXPECT_LE(withDots.ink().right, rect.right);

  // One line too wide: the end is replaced with dots inside the rectangle.
  Picture line(300, 30);
  draw(line, text, RECT{0, 0, 120, 20}, DT_END_ELLIPSIS | DT_NOCLIP);
  EXPECT_LE(line.ink().right, 120);
  EXPECT_GT(line.ink().right, 100);
}

TEST_F(TextRender, BadInputDrawsSensiblyOrNothing) {
  Picture p(100, 40);
  // Empty and inverted rectangles clip everything away but still answer the height.
  EXPECT_EQ(draw(p, u"Text", RECT{50, 10, 50, 30}, 0), 16);
  EXPECT_EQ(draw(p, u"Text", RECT{80, 30, 10, 5}, DT_WORDBREAK | DT_CENTER), 16);
  EXPECT_EQ(p.ink(), (RECT{0, 0, 0, 0}));
  // Unpaired surrogates draw a replacement character; a NUL in counted text takes no room.
  const char16_t broken[] = {u'a', 0xD800, u'b', 0xDC00, 0, u'c'};
  EXPECT_EQ(draw(p, std::u16string_view(broken, 6), RECT{0, 0, 100, 40}, DT_WORDBREAK), 16);
  EXPECT_GT(p.ink().right, 0);
  RECT withNul = calc(std::u16string_view(broken, 6), RECT{0, 0, 0, 0}, 0);
  RECT withoutNul = calc(std::u16string_view(broken, 4), RECT{0, 0, 0, 0}, 0);
  EXPECT_EQ(withNul.right, withoutNul.right + face->advance(u'c'));
  // Rectangles at the ends of the coordinate range, and empty text.
  EXPECT_EQ(draw(p, u"far away", RECT{INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX}, DT_NOCLIP), 16);
  EXPECT_EQ(draw(p, u"far away", RECT{INT_MIN, INT_MIN, INT_MIN + 5, INT_MIN + 5}, DT_CENTER | DT_NOCLIP),
            16);
  RECT huge = calc(u"wide", RECT{INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX}, 0);
  EXPECT_EQ(huge.right, INT_MAX);
  EXPECT_EQ(draw(p, u"", RECT{0, 0, 100, 40}, DT_SINGLELINE | DT_VCENTER), 0);
  // A huge font draws its part of a glyph and nothing outside the picture.
  face = arial(INT_MIN);
  Picture big(100, 100);
  draw(big, u"I", RECT{-50, -500, 100, 100}, 0);
  EXPECT_NE(big.ink(), (RECT{0, 0, 0, 0}));
}

}  // namespace
