// The offscreen surface and the three drawing helpers, checked on the pixels they leave behind.
#include <gtest/gtest.h>

#include "controls/back_buffer.h"
#include "controls/offscreen_surface.h"
#include "controls/scoped_pen.h"
#include "controls/sprite.h"
#include "tests/support/gdi_canvas.h"
#include "tests/support/leak_check.h"

namespace {

// Draws with OffscreenSurface, Sprite, BackBuffer and ScopedPen and reads the resulting pixels
// back, mostly from a Canvas that received a blit. Surfaces, canvases and helpers are locals of
// the test bodies, so their destructors have run by the time TearDown checks for leaks. Bitmaps
// from freeBitmap have no such owner: each test deletes its own, which also shows that the classes
// only copy or borrow them.
class DrawingHelpersTest : public ::testing::Test {
 protected:
  void TearDown() override { leaks.expectNothingLeft(); }
  support::LeakCheck leaks;
};

TEST_F(DrawingHelpersTest, FillWritesVisibleColumnsOnly) {
  OffscreenSurface s;
  EXPECT_EQ(s.bitmap(), nullptr);
  EXPECT_EQ(s.width(), 0);
  ASSERT_TRUE(s.create(5, 2));
  // The stride counts pixels, not bytes: a row of 5 is stored as 8, which makes 8 * 3 = 24 bytes a
  // row and 48 for both rows.
  EXPECT_EQ(s.stride(), 8);
  BITMAP b{};
  ASSERT_TRUE(GetObject(s.bitmap(), sizeof b, &b));
  EXPECT_EQ(b.bmWidthBytes * b.bmHeight, 48);
  // Dirties the whole bitmap, padding included. The zeros expected in the padding below can then
  // only come from a new bitmap, so createFilled does not reuse this one although the size is
  // equal.
  for (int i = 0; i < 48; ++i) s.pixels()[i] = 0xAB;
  ASSERT_TRUE(s.createFilled(5, 2, 0x112233));
  const BYTE* p = s.pixels();
  for (int row = 0; row < 2; ++row) {
    for (int x = 0; x < 5; ++x) {
      // The colour is given as 0xRRGGBB but stored blue first, so 0x112233 becomes 33 22 11. A
      // COLORREF has red and blue the other way round.
      EXPECT_EQ(p[row * 24 + x * 3], 0x33);
      EXPECT_EQ(p[row * 24 + x * 3 + 1], 0x22);
      EXPECT_EQ(p[row * 24 + x * 3 + 2], 0x11);
    }
    // Bytes 15 to 23 are the three padding columns, which the fill must not write.
    for (int i = 15; i < 24; ++i) EXPECT_EQ(p[row * 24 + i], 0) << "padding of the new bitmap";
  }
}

TEST_F(DrawingHelpersTest, RefusedBitmapLeavesAnEmptySurfaceThatDrawsNothing) {
  OffscreenSurface s;
  for (auto [w, h] : {std::pair{0, 4}, {4, -1}, {100000, 100000}}) {
    // The result is true even without a bitmap, so a caller has to look at bitmap() to know
    // whether there is one.
    EXPECT_TRUE(s.createFilled(w, h, 0xFFFFFF));
    EXPECT_EQ(s.bitmap(), nullptr);
    EXPECT_EQ(s.pixels(), nullptr);
  }
  Canvas target(4, 4);
  target.fill(RGB(1, 2, 3));
  s.blitTo(target.dc, 0, 0);
  EXPECT_EQ(target.mask(RGB(1, 2, 3)), "....\n....\n....\n....\n");
}

TEST_F(DrawingHelpersTest, SecondSnapshotIsWhatTheBlitShows) {
  Canvas source(6, 4);
  source.pattern();
  OffscreenSurface s;
  EXPECT_TRUE(s.copyFrom(source.dc, 0, 0, 3, 2));
  EXPECT_NE(s.drawContext(), nullptr);
  source.fill(RGB(9, 9, 9));
  source.set(4, 3, RGB(200, 100, 50));
  // The rectangle is given by its edges: 2 to 6 and 2 to 4 make a 4 by 2 picture. The source pixel
  // (4, 3) therefore lands at (2, 1). The different size also shows that the first snapshot was
  // replaced.
  EXPECT_TRUE(s.copyFrom(source.dc, 2, 2, 6, 4));
  EXPECT_EQ(s.width(), 4);
  EXPECT_EQ(s.height(), 2);
  Canvas target(4, 2);
  EXPECT_TRUE(s.blitTo(target.dc, 0, 0));
  EXPECT_EQ(s.drawContext(), nullptr);
  EXPECT_EQ(target.at(2, 1), RGB(200, 100, 50));
  EXPECT_EQ(target.at(0, 0), RGB(9, 9, 9));
}

TEST_F(DrawingHelpersTest, BlitGivesTheDrawingContextBack) {
  OffscreenSurface s;
  s.createFilled(3, 3, 0x000000);
  HDC dc = s.beginDraw();
  ASSERT_NE(dc, nullptr);
  // A second beginDraw hands out the context already held instead of making another.
  EXPECT_EQ(s.beginDraw(), dc);
  SetPixel(dc, 1, 1, RGB(0, 255, 0));
  Canvas target(3, 3);
  s.blitTo(target.dc, 0, 0);
  EXPECT_EQ(s.drawContext(), nullptr);
  EXPECT_EQ(SetPixel(dc, 0, 0, RGB(1, 1, 1)), CLR_INVALID);  // the old context is gone
  EXPECT_EQ(target.at(1, 1), RGB(0, 255, 0));
  HDC again = s.beginDraw();
  EXPECT_NE(again, nullptr);
  s.endDraw();
  // Ending twice must be harmless, as blitTo also ends the drawing by itself.
  s.endDraw();
}

// A 24-bit bitmap of exactly w x h, not selected anywhere, as the image cache hands them out; every
// pixel starts as colour.
HBITMAP freeBitmap(int w, int h, COLORREF colour, BYTE** bits) {
  BITMAPINFO info{};
  // A positive height makes the rows bottom-up, so the first row in memory is the lowest on
  // screen.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* memory = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
  *bits = static_cast<BYTE*>(memory);
  // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and gets 16, a width of
  // 15 needs 45 and gets 48.
  int stride = (w * 3 + 3) & ~3;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      BYTE* p = *bits + y * stride + x * 3;
      p[0] = GetBValue(colour), p[1] = GetGValue(colour), p[2] = GetRValue(colour);
    }
  return bitmap;
}

TEST_F(DrawingHelpersTest, CopyOfABitmapHasItsSizeAndPixels) {
  BYTE* bits = nullptr;
  HBITMAP source = freeBitmap(5, 3, RGB(10, 20, 30), &bits);
  bits[2] = 0xEE;  // bottom-left pixel's red
  OffscreenSurface s;
  ASSERT_TRUE(s.createFromBitmap(source));
  EXPECT_EQ(s.width(), 5);
  EXPECT_EQ(s.height(), 3);
  Canvas target(5, 3);
  EXPECT_TRUE(s.blitTo(target.dc, 0, 0));
  EXPECT_EQ(target.at(0, 2), RGB(0xEE, 20, 30));
  EXPECT_EQ(target.at(4, 0), RGB(10, 20, 30));
  EXPECT_FALSE(s.createFromBitmap(nullptr));
  DeleteObject(source);
}

TEST_F(DrawingHelpersTest, CopyOfTheSameSizeKeepsTheBitmapAndAnotherSizeMakesANewOne) {
  OffscreenSurface s;
  BYTE* bits = nullptr;
  HBITMAP first = freeBitmap(5, 3, RGB(10, 20, 30), &bits), second = freeBitmap(5, 3, RGB(40, 50, 60), &bits),
          wider = freeBitmap(6, 3, RGB(70, 80, 90), &bits);
  ASSERT_TRUE(s.createFromBitmap(first));
  HBITMAP kept = s.bitmap();
  s.beginDraw();  // a held drawing context is given back first
  // Only the pixels change for an equal size, so a handle taken from bitmap() stays valid; another
  // size replaces it.
  ASSERT_TRUE(s.createFromBitmap(second));
  EXPECT_EQ(s.bitmap(), kept);
  EXPECT_EQ(s.drawContext(), nullptr);
  Canvas target(6, 3);
  EXPECT_TRUE(s.blitTo(target.dc, 0, 0));
  EXPECT_EQ(target.at(4, 2), RGB(40, 50, 60));
  ASSERT_TRUE(s.createFromBitmap(wider));
  EXPECT_EQ(s.width(), 6);
  EXPECT_TRUE(s.blitTo(target.dc, 0, 0));
  // Column 5 exists only in the wider picture, so this pixel cannot be left over from the earlier
  // blit.
  EXPECT_EQ(target.at(5, 2), RGB(70, 80, 90));
  for (HBITMAP b : {first, second, wider}) DeleteObject(b);
}

TEST_F(DrawingHelpersTest, SpriteDrawsCentredWithMagentaLeftOut) {
  BYTE* bits = nullptr;
  HBITMAP picture = freeBitmap(15, 15, RGB(255, 0, 255), &bits);
  // Row 14 is the top one, and byte 1 is green, which turns the pixel from FF 00 FF into FF 80 FF.
  bits[14 * 48 + 1] = 0x80;  // the top-left pixel (rows of 48 bytes, bottom-up) is not magenta
  Sprite marker;
  marker.attach(picture);
  EXPECT_EQ(marker.width(), 15);
  EXPECT_EQ(marker.height(), 15);
  Canvas target(200, 200);
  target.fill(RGB(0, 0, 0));
  // Half of 15 is 7 in whole numbers, so the picture starts at 100 - 7 = 93 and ends at 107.
  marker.drawCentred(target.dc, 100, 100);
  EXPECT_EQ(target.at(93, 93), RGB(0xFF, 0x80, 0xFF));
  EXPECT_EQ(target.at(94, 93), RGB(0, 0, 0));
  EXPECT_EQ(target.at(92, 92), RGB(0, 0, 0));
  marker.release();
  // Releasing again must do nothing, and neither call may delete the picture.
  marker.release();
  // The sprite lends the picture: it is still there to delete.
  EXPECT_TRUE(DeleteObject(picture));
  Sprite empty;
  empty.attach(nullptr);
  empty.drawCentred(target.dc, 5, 5);
  EXPECT_EQ(target.at(5, 5), RGB(0, 0, 0));
}

TEST_F(DrawingHelpersTest, BackBufferAndScopedPenUndoThemselves) {
  Canvas target(8, 8);
  target.fill(RGB(255, 255, 255));
  {
    BackBuffer buffer(target.dc, 8, 8);
    ASSERT_NE(buffer.drawContext(), nullptr);
    ASSERT_NE(buffer.bitmap(), nullptr);
    {
      ScopedPen pen(buffer.drawContext(), 1, RGB(255, 0, 0));
      ASSERT_NE(pen.pen(), nullptr);
      MoveToEx(buffer.drawContext(), 0, 2, nullptr);
      // LineTo leaves out its end point, so ending at 8 colours columns 0 to 7, the full row.
      LineTo(buffer.drawContext(), 8, 2);
      pen.release();
      pen.release();
      EXPECT_EQ(pen.pen(), nullptr);
    }
    // The copy has to happen inside this block, while the buffer still has its context and bitmap.
    BitBlt(target.dc, 0, 0, 8, 8, buffer.drawContext(), 0, 0, SRCCOPY);
  }
  EXPECT_EQ(target.at(3, 2), RGB(255, 0, 0));
  EXPECT_EQ(target.at(3, 3), RGB(0, 0, 0));  // a compatible bitmap starts black
  {
    ScopedPen pen(target.dc, 2, RGB(0, 0, 255));  // released by its destructor
  }
  // With no context and no size there is no bitmap, and the destructor has to cope with that as
  // well.
  BackBuffer refused(nullptr, 0, 0);
  EXPECT_EQ(refused.bitmap(), nullptr);
}

}  // namespace
