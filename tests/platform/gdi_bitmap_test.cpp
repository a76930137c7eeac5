// Bitmaps: the DIB section layout, the formats and sizes refused, and what GetObject reports.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/device/live_objects.h"
#include "tests/support/gdi_canvas.h"

namespace {

// Checks bitmaps from two sides: drawing through a memory context is compared with the raw bytes a
// section exposes, and requests that cannot be met must come back null without leaving an object
// behind. The header helper builds an uncompressed 24-bit request by default, which the refusal
// cases then vary. Where the creation call is not itself the subject, Canvas supplies the bitmap
// and its context.
BITMAPINFO header(LONG width, LONG height, WORD bits = 24, DWORD compression = BI_RGB) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = bits;
  info.bmiHeader.biCompression = compression;
  return info;
}

// A picture of width 5 is kept as a section 8 pixels wide; 2 bottom-up rows of 24 bytes are 48 bytes.
// Filling the visible 5 columns through a drawing context writes blue, green, red at offsets 0, 3,
// ..., 12 of each row and leaves the padding columns (bytes 15 to 23) alone.
TEST(GdiBitmap, DibSectionLayoutOfAFivePixelWidePicture) {
  // The stride here counts pixels, not bytes: (5 + 3) / 4 * 4 = 8. A multiple of 4 pixels at 3
  // bytes each is also a multiple of 4 bytes, so the rows need no further padding.
  const int width = 5, stride = (width + 3) / 4 * 4;
  BITMAPINFO info = header(stride, 2);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  ASSERT_NE(bits, nullptr);
  BITMAP b{};
  ASSERT_EQ(GetObject(bitmap, sizeof b, &b), int(sizeof b));
  EXPECT_EQ(b.bmWidth, 8);
  EXPECT_EQ(b.bmHeight, 2);
  EXPECT_EQ(b.bmWidthBytes, 24);
  EXPECT_EQ(b.bmBitsPixel, 24);
  EXPECT_EQ(b.bmBits, bits);
  const int bytes = b.bmWidthBytes * b.bmHeight;
  EXPECT_EQ(bytes, 48);

  auto* p = static_cast<BYTE*>(bits);
  // The filler differs from all three brush bytes, so a padding byte that gets overwritten shows
  // up in the loop below.
  std::memset(p, 0xEE, bytes);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  HBRUSH brush = CreateSolidBrush(RGB(0x11, 0x22, 0x33));
  RECT visible{0, 0, width, 2};
  FillRect(dc, &visible, brush);
  for (int i = 0; i < 48; ++i) {
    SCOPED_TRACE(i);
    const int column = i % 24;
    // Index 25 is column 1 of the second row and expects green, 0x22; index 40 is column 16, past
    // the 15 visible bytes, and must still hold the filler.
    const BYTE expected = column >= 15 ? 0xEE : column % 3 == 0 ? 0x33 : column % 3 == 1 ? 0x22 : 0x11;
    EXPECT_EQ(p[i], expected);
  }
  // Rows are bottom-up: the picture's top row is the second row in memory.
  SetPixel(dc, 0, 0, RGB(0x03, 0x02, 0x01));
  EXPECT_EQ(p[24], 0x01);
  EXPECT_EQ(p[26], 0x03);
  // The bottom row comes first in memory and must not change when the top row is drawn on.
  EXPECT_EQ(p[0], 0x33);
  // The bitmap has to leave the context before DeleteObject, which refuses a selected one. The
  // brush was passed to FillRect by handle and never selected.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(brush);
  DeleteObject(bitmap);
}

TEST(GdiBitmap, NegativeHeightIsTopDownAndContentsStartBlack) {
  Canvas c(3, 2, true);
  ASSERT_NE(c.bitmap, nullptr);
  EXPECT_EQ(c.mask(RGB(0, 0, 0)), "...\n...\n");
  SetPixel(c.dc, 1, 0, RGB(9, 8, 7));
  // Pixel (1, 0) starts at byte 1 * 3 = 3 with blue, so red is at byte 5.
  EXPECT_EQ(c.bits[3], 7);  // the first row in memory is the top row
  EXPECT_EQ(c.bits[5], 9);
  BITMAP b{};
  GetObject(c.bitmap, sizeof b, &b);
  // GetObject reports the height as a positive row count even for a top-down picture.
  EXPECT_EQ(b.bmHeight, 2);
  EXPECT_EQ(b.bmWidthBytes, 12);  // 9 bytes padded to 12
}

TEST(GdiBitmap, RefusesOtherFormatsAndAbsurdSizes) {
  struct Case {
    const char* name;
    BITMAPINFO info;
    UINT usage;
  };
  BITMAPINFO smallHeader = header(4, 4);
  smallHeader.bmiHeader.biSize = 12;
  BITMAPINFO twoPlanes = header(4, 4);
  twoPlanes.bmiHeader.biPlanes = 2;
  // INT32_MIN is listed because its negation does not fit in 32 bits, so a row count taken by
  // flipping the sign would overflow.
  const Case cases[] = {
      {"32 bits", header(4, 4, 32), DIB_RGB_COLORS},
      {"8 bits", header(4, 4, 8), DIB_RGB_COLORS},
      {"bitfields", header(4, 4, 24, 3), DIB_RGB_COLORS},
      {"palette usage", header(4, 4), 1},
      {"short header", smallHeader, DIB_RGB_COLORS},
      {"two planes", twoPlanes, DIB_RGB_COLORS},
      {"zero width", header(0, 4), DIB_RGB_COLORS},
      {"negative width", header(-4, 4), DIB_RGB_COLORS},
      {"zero height", header(4, 0), DIB_RGB_COLORS},
      {"too wide", header(16385, 1), DIB_RGB_COLORS},
      {"too tall top-down", header(1, -16385), DIB_RGB_COLORS},
      {"most negative height", header(1, INT32_MIN), DIB_RGB_COLORS},
      {"too many pixels", header(16384, 16385), DIB_RGB_COLORS},
  };
  // Comparing the count at the end shows that no refused request left an object allocated.
  const size_t before = plat::liveGdiObjects();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from a non-null pointer proves that the failing call itself writes null.
    void* bits = reinterpret_cast<void*>(1);
    // Without this reset, the error left by the previous case could satisfy the check.
    SetLastError(0);
    EXPECT_EQ(CreateDIBSection(nullptr, &c.info, c.usage, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  }
  void* bits = nullptr;
  EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(plat::liveGdiObjects(), before);
}

TEST(GdiBitmap, CompatibleBitmapNeedsAContextAndASize) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(dc, 0, 5), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(dc, 5, -1), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(dc, 20000, 1), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, 5, 5), nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 5, 3);
  ASSERT_NE(bitmap, nullptr);
  BITMAP b{};
  ASSERT_EQ(GetObject(bitmap, sizeof b, &b), int(sizeof b));
  EXPECT_EQ(b.bmWidth, 5);
  EXPECT_EQ(b.bmHeight, 3);
  // 5 pixels take 15 bytes, rounded up to 16.
  EXPECT_EQ(b.bmWidthBytes, 16);
  EXPECT_EQ(b.bmBits, nullptr);  // only sections expose their memory
  HGDIOBJ old = SelectObject(dc, bitmap);
  // (4, 2) is the last pixel of a 5x3 bitmap and starts out black; x = 5 is already outside.
  EXPECT_EQ(GetPixel(dc, 4, 2), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 5, 2), CLR_INVALID);
  SelectObject(dc, old);
  DeleteDC(dc);
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(GdiBitmap, GetObjectAnswersSizesAndRefusesShortBuffers) {
  Canvas c(2, 2);
  // A null buffer asks for the size needed.
  EXPECT_EQ(GetObject(c.bitmap, 0, nullptr), int(sizeof(BITMAP)));
  BITMAP b{};
  // One byte too few gives 0, not a partly filled structure.
  EXPECT_EQ(GetObject(c.bitmap, sizeof b - 1, &b), 0);
  EXPECT_EQ(GetObject(nullptr, sizeof b, &b), 0);
  LOGFONT f{};
  EXPECT_EQ(GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof f, &f), int(sizeof f));
  EXPECT_NE(f.lfFaceName[0], 0);
}

}  // namespace
