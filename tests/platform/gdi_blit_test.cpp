// BitBlt and TransparentImage: clipping on every side, overlapping copies within one picture, fills,
// and the colour key.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/gdi_canvas.h"

namespace {

// Each clipping case is checked against a plain per-pixel model: expectedCopy works out the
// result, the real call draws, and contents reads the whole destination back for comparison. The
// same table of rectangles serves BitBlt and TransparentImage, the latter with a key colour added.
// The expectation has to be computed before the call, since it starts from the destination's old
// pixels. This constant is the black that a new canvas holds.
constexpr COLORREF kUntouched = RGB(0, 0, 0);

// The tables below fill this by position, so the field order matters: destination corner, size,
// then source corner.
struct Blit {
  const char* name;
  int x, y, w, h, sx, sy;
};

// What a clipped copy must leave in dest: each destination pixel inside both pictures takes the source
// pixel at the same offset, the rest stay as they were.
std::vector<COLORREF> expectedCopy(const Canvas& dest, const std::vector<COLORREF>& before,
                                   const Canvas& source, const Blit& b, COLORREF key = CLR_INVALID) {
  std::vector<COLORREF> out = before;
  for (int y = 0; y < dest.height; ++y)
    for (int x = 0; x < dest.width; ++x) {
      // The order of these tests matters. In the "far outside" case b.y + b.h would overflow an
      // int, but y < b.y is already true and ends the evaluation first. A negative size leaves no
      // pixel that passes.
      if (x < b.x || y < b.y || x >= b.x + b.w || y >= b.y + b.h) continue;
      // For "both negative", destination (0, 0) maps to source (0 + 1 - 1, 0 + 2 + 1) = (0, 3);
      // the next row would need source row 4 of 4 and is skipped.
      int sx = x - b.x + b.sx, sy = y - b.y + b.sy;
      if (sx < 0 || sy < 0 || sx >= source.width || sy >= source.height) continue;
      // The default key, CLR_INVALID, has its top byte set, which no RGB value has, so a plain
      // copy skips nothing here.
      if (source.at(sx, sy) == key) continue;
      out[y * dest.width + x] = source.at(sx, sy);
    }
  return out;
}

// Lists the pixels row by row from the top, the order in which expectedCopy indexes them. Reading
// through at keeps the comparison independent of how the rows lie in memory.
std::vector<COLORREF> contents(const Canvas& c) {
  std::vector<COLORREF> out;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) out.push_back(c.at(x, y));
  return out;
}

// With "dest off the left", columns 0 and 1 take source columns 2 and 3; with "source off the
// left", columns 0 and 1 stay untouched and 2 and 3 take source columns 0 and 1. Empty and
// inverted sizes are included because they must succeed without drawing.
const Blit kClipCases[] = {
    {"inside", 1, 1, 2, 2, 1, 1},
    {"whole source", 0, 0, 4, 4, 0, 0},
    {"dest off the left", -2, 1, 4, 2, 0, 0},
    {"dest off the top", 1, -3, 2, 4, 0, 0},
    {"dest off the right", 4, 0, 4, 3, 0, 0},
    {"dest off the bottom", 0, 3, 3, 4, 0, 0},
    {"dest off every side", -1, -1, 9, 9, 0, 0},
    {"source off the left", 0, 0, 4, 4, -2, 0},
    {"source off the top", 0, 0, 4, 4, 0, -3},
    {"source off the right", 0, 0, 4, 4, 3, 0},
    {"source off the bottom", 0, 0, 4, 4, 1, 2},
    {"both negative", -1, -2, 5, 5, -1, 1},
    {"entirely outside dest", 7, 0, 3, 3, 0, 0},
    {"entirely outside source", 0, 0, 3, 3, -5, 0},
    {"far outside", INT32_MIN + 1, INT32_MAX - 1, INT32_MAX, INT32_MAX, 0, 0},
    {"huge size", 0, 0, INT32_MAX, INT32_MAX, 0, 0},
    {"zero width", 0, 0, 0, 3, 0, 0},
    {"zero height", 0, 0, 3, 0, 0, 0},
    {"inverted width", 3, 0, -2, 3, 0, 0},
    {"inverted height", 0, 3, 3, -2, 0, 0},
};

TEST(GdiBlit, BitBltClipsOnEverySide) {
  for (bool topDown : {false, true}) {
    for (const Blit& b : kClipCases) {
      SCOPED_TRACE(testing::Message() << b.name << (topDown ? " top-down" : " bottom-up"));
      // The two pictures have opposite row orders, so copying rows in plain memory order would
      // turn the result upside down.
      Canvas source(4, 4, topDown), dest(6, 5, !topDown);
      source.pattern();
      std::vector<COLORREF> expected = expectedCopy(dest, contents(dest), source, b);
      EXPECT_TRUE(BitBlt(dest.dc, b.x, b.y, b.w, b.h, source.dc, b.sx, b.sy, SRCCOPY));
      EXPECT_EQ(contents(dest), expected);
    }
  }
}

TEST(GdiBlit, NegativeDestinationShowsTheSourceShifted) {
  Canvas source(3, 3), dest(3, 3);
  source.pattern();
  ASSERT_TRUE(BitBlt(dest.dc, -1, -2, 3, 3, source.dc, 0, 0, SRCCOPY));
  // Destination (0, 0) takes the source pixel at (0 + 1, 0 + 2).
  EXPECT_EQ(dest.at(0, 0), source.at(1, 2));
  EXPECT_EQ(dest.at(1, 0), source.at(2, 2));
  EXPECT_EQ(dest.at(2, 0), kUntouched);
  EXPECT_EQ(dest.mask(kUntouched), "##.\n...\n...\n");
}

TEST(GdiBlit, OverlappingCopyWithinOnePicture) {
  // Moving down right with a simple forward loop would overwrite (1, 1) before it is read for (2,
  // 2); moving up left has the same problem with a backward loop. The cases therefore need both
  // directions.
  const Blit cases[] = {
      {"down right", 1, 1, 4, 3, 0, 0}, {"up left", 0, 0, 4, 3, 1, 1},  {"right", 2, 0, 4, 4, 0, 0},
      {"up", 0, 0, 5, 3, 0, 1},         {"in place", 0, 0, 5, 4, 0, 0},
  };
  for (const Blit& b : cases) {
    SCOPED_TRACE(b.name);
    Canvas c(5, 4);
    c.pattern();
    // A second canvas with the same pattern serves as the source as it was before the copy.
    Canvas copy(5, 4);
    copy.pattern();
    std::vector<COLORREF> expected = expectedCopy(c, contents(c), copy, b);
    EXPECT_TRUE(BitBlt(c.dc, b.x, b.y, b.w, b.h, c.dc, b.sx, b.sy, SRCCOPY));
    EXPECT_EQ(contents(c), expected);
  }
}

TEST(GdiBlit, BlacknessAndWhitenessFillWithoutASource) {
  Canvas c(4, 3);
  c.fill(RGB(10, 20, 30));
  // Columns 2 to 6 and rows -1 to 1 are clipped to columns 2 and 3 of rows 0 and 1.
  EXPECT_TRUE(BitBlt(c.dc, 2, -1, 5, 3, nullptr, 0, 0, WHITENESS));
  EXPECT_EQ(c.mask(RGB(255, 255, 255)), "##..\n##..\n####\n");
  EXPECT_TRUE(BitBlt(c.dc, -1, 2, 2, 2, nullptr, 0, 0, BLACKNESS));
  EXPECT_EQ(c.at(0, 2), RGB(0, 0, 0));
  EXPECT_EQ(c.at(1, 2), RGB(10, 20, 30));
  EXPECT_FALSE(BitBlt(c.dc, 0, 0, 1, 1, c.dc, 0, 0, 0x00EE0086));  // other raster operations
  EXPECT_EQ(c.at(0, 0), RGB(10, 20, 30));
}

constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A 3x3 sprite: a cross of colours on a magenta key.
void drawCross(Canvas& sprite) {
  // The fill must come first, as it covers the whole sprite. The five reds differ so that a
  // misplaced pixel can be told apart.
  sprite.fill(kMagenta);
  sprite.set(1, 0, RGB(1, 0, 0));
  sprite.set(0, 1, RGB(2, 0, 0));
  sprite.set(1, 1, RGB(3, 0, 0));
  sprite.set(2, 1, RGB(4, 0, 0));
  sprite.set(1, 2, RGB(5, 0, 0));
}

TEST(GdiBlit, TransparentImageLeavesKeyPixels) {
  Canvas sprite(3, 3), dest(5, 4);
  drawCross(sprite);
  dest.fill(RGB(9, 9, 9));
  ASSERT_TRUE(TransparentImage(dest.dc, 1, 1, 3, 3, sprite.dc, 0, 0, 3, 3, kMagenta));
  EXPECT_EQ(dest.mask(RGB(9, 9, 9)), ".....\n..#..\n.###.\n..#..\n");
  EXPECT_EQ(dest.at(2, 2), RGB(3, 0, 0));
  EXPECT_EQ(dest.at(1, 2), RGB(2, 0, 0));

  // A colour one step from the key is drawn: the key is compared exactly, as red, green, blue.
  sprite.set(0, 0, RGB(255, 0, 254));
  sprite.set(2, 2, RGB(254, 0, 255));
  ASSERT_TRUE(TransparentImage(dest.dc, 1, 1, 3, 3, sprite.bitmap, 0, 0, 3, 3, kMagenta));  // a bitmap source
  EXPECT_EQ(dest.at(1, 1), RGB(255, 0, 254));
  EXPECT_EQ(dest.at(3, 3), RGB(254, 0, 255));
  // Sprite pixel (2, 0) still has the key colour, so the background shows through.
  EXPECT_EQ(dest.at(3, 1), RGB(9, 9, 9));
}

TEST(GdiBlit, TransparentImageClipsAndRefusesStretching) {
  for (const Blit& b : kClipCases) {
    SCOPED_TRACE(b.name);
    Canvas sprite(4, 4), dest(6, 5);
    sprite.pattern();
    sprite.set(1, 1, kMagenta);
    sprite.set(3, 2, kMagenta);
    dest.fill(RGB(7, 7, 7));
    std::vector<COLORREF> expected = expectedCopy(dest, contents(dest), sprite, b, kMagenta);
    // The same width and height go in for source and destination, so no case asks for stretching.
    EXPECT_TRUE(TransparentImage(dest.dc, b.x, b.y, b.w, b.h, sprite.dc, b.sx, b.sy, b.w, b.h, kMagenta));
    EXPECT_EQ(contents(dest), expected);
  }
  Canvas sprite(2, 2), dest(4, 4);
  EXPECT_FALSE(TransparentImage(dest.dc, 0, 0, 4, 4, sprite.dc, 0, 0, 2, 2, kMagenta));
  // A pen is neither a context nor a bitmap, so it cannot be a source.
  EXPECT_FALSE(TransparentImage(dest.dc, 0, 0, 2, 2, GetStockObject(BLACK_PEN), 0, 0, 2, 2, kMagenta));
}

// The sprite drawn centred at (100, 100) with its own 15x15 size lands at (93, 93).
TEST(GdiBlit, SpriteCentredOnAPoint) {
  Canvas sprite(15, 15), dest(120, 120);
  sprite.fill(RGB(0, 200, 0));
  dest.fill(RGB(255, 255, 255));
  ASSERT_TRUE(
      TransparentImage(dest.dc, 100 - 15 / 2, 100 - 15 / 2, 15, 15, sprite.dc, 0, 0, 15, 15, kMagenta));
  EXPECT_EQ(dest.at(93, 93), RGB(0, 200, 0));
  // The sprite covers 93 to 93 + 14 = 107 on both axes.
  EXPECT_EQ(dest.at(107, 107), RGB(0, 200, 0));
  EXPECT_EQ(dest.at(92, 93), RGB(255, 255, 255));
  EXPECT_EQ(dest.at(108, 107), RGB(255, 255, 255));
}

}  // namespace
