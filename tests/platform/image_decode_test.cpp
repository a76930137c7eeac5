// Picture decoding: every format to the same plain picture, exact where the format is lossless, and
// broken or hostile files refused with a reason instead of read past their end.
#include "platform/formats/picture_decode.h"
#include "platform/gdi/picture_bitmap.h"

#include <gtest/gtest.h>

#include "platform/device/live_objects.h"
#include "platform/win_gdi.h"
#include "tests/support/picture_files.h"

namespace {

using plat::Picture;

// Uses EXPECT because ASSERT cannot return from a function that has a result. After a failed
// decode the test goes on with whatever the picture holds, so callers that index into the pixels
// check the size first.
Picture decodeOk(const std::vector<uint8_t>& bytes) {
  Picture p;
  std::string error;
  EXPECT_TRUE(plat::decodePicture(bytes, p, error)) << error;
  return p;
}

// Five pixels make 15 bytes, and a 24-bit BMP row is padded to 16, so a decoder that forgot the
// pad byte would shift the second row and fail the comparison.
TEST(ImageDecode, LosslessFormatsKeepEveryPixelAndMagentaExact) {
  const Picture source = testpics::pattern(5, 3);
  // The 5-5-5 layout keeps only the top 5 bits; the pattern's values are chosen so magenta survives.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"png", testpics::png(source)},
      {"bmp24", testpics::bmp(source, 24)},
      {"bmp24 top-down", testpics::bmp(source, 24, true)},
      {"bmp32", testpics::bmp(source, 32)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture p = decodeOk(c.bytes);
    ASSERT_EQ(p.width, 5);
    ASSERT_EQ(p.height, 3);
    EXPECT_EQ(p.pixels, source.pixels);
  }
}

TEST(ImageDecode, PaletteAndSixteenBitLayouts) {
  // Palette: blue, green, red triples; index 2 is magenta.
  const std::vector<uint8_t> palette = {0, 0, 0, 10, 20, 30, 0xFF, 0, 0xFF};
  // Index 2 copies palette bytes 6 to 8, so the expected picture begins with FF 00 FF and both
  // palette formats must give the same bytes.
  const std::vector<uint8_t> indices = {2, 1, 0, 1, 2, 0};
  Picture expected;
  expected.width = 3, expected.height = 2;
  for (uint8_t i : indices)
    expected.pixels.insert(expected.pixels.end(), &palette[i * 3], &palette[i * 3 + 3]);

  Picture fromGif = decodeOk(testpics::gif(3, 2, palette, indices));
  EXPECT_EQ(fromGif.pixels, expected.pixels);
  Picture fromBmp = decodeOk(testpics::bmp(expected, 8, false, palette, indices));
  EXPECT_EQ(fromBmp.pixels, expected.pixels);

  // 5-5-5: 31 stretches to 255, 0 stays 0, so magenta stays exact.
  Picture sixteen = decodeOk(testpics::bmp(expected, 16));
  // Compares just the first pixel, the magenta one: values such as 10, 20 and 30 have no exact
  // 5-bit form, so the other pixels cannot come back unchanged.
  EXPECT_EQ(std::vector<uint8_t>(sixteen.pixels.begin(), sixteen.pixels.begin() + 3),
            (std::vector<uint8_t>{0xFF, 0, 0xFF}));
}

// An interlaced GIF stores ten rows in the order 0, 8, 4, 2, 6, 1, 3, 5, 7, 9, so this height
// gives each of the four passes a row. Blue is 20 times the row number: left in stored order, row
// 1 would show 160 instead of 20.
TEST(ImageDecode, InterlacedGifRowsLandInPlace) {
  const int w = 2, h = 10;
  std::vector<uint8_t> palette;
  std::vector<uint8_t> indices;
  for (int y = 0; y < h; ++y) {
    palette.insert(palette.end(), {uint8_t(y * 20), 0, 0});
    indices.insert(indices.end(), {uint8_t(y), uint8_t(y)});
  }
  Picture p = decodeOk(testpics::gif(w, h, palette, indices, -1, true));
  ASSERT_EQ(p.height, h);
  for (int y = 0; y < h; ++y) EXPECT_EQ(p.at(1, y)[0], y * 20) << "row " << y;
}

TEST(ImageDecode, TransparencyBecomesMagenta) {
  // PNG: alpha below half becomes magenta, otherwise the colour stands.
  std::vector<uint8_t> bgra = {10, 20, 30, 0, 40, 50, 60, 127, 70, 80, 90, 128, 1, 2, 3, 255};
  Picture size;
  // Carries the dimensions alone; the pixels come from the BGRA bytes. Alphas 127 and 128 sit on
  // either side of the cut, and the colour at 128 must come through unblended as 70, 80, 90.
  size.width = 4, size.height = 1;
  Picture p = decodeOk(testpics::png(size, PNG_FORMAT_BGRA, &bgra));
  EXPECT_EQ(p.pixels, (std::vector<uint8_t>{0xFF, 0, 0xFF, 0xFF, 0, 0xFF, 70, 80, 90, 1, 2, 3}));

  // GIF: the transparent index.
  Picture g = decodeOk(testpics::gif(2, 1, {1, 2, 3, 4, 5, 6}, {0, 1}, 1));
  EXPECT_EQ(g.pixels, (std::vector<uint8_t>{1, 2, 3, 0xFF, 0, 0xFF}));
}

TEST(ImageDecode, JpegDecodesCloseToItsSource) {
  // One flat colour: lossy coding keeps it within a few steps, and a channel swap would show at once.
  Picture source;
  // Neither side is a multiple of 8, so the right and bottom JPEG blocks are partly filled and
  // have to be cropped.
  source.width = 17, source.height = 9;
  for (int i = 0; i < 17 * 9; ++i) source.pixels.insert(source.pixels.end(), {200, 100, 30});
  Picture p = decodeOk(testpics::jpeg(source, 95));
  // The sizes must agree before the loop below, which uses one index for both pixel arrays.
  ASSERT_EQ(p.width, 17);
  ASSERT_EQ(p.height, 9);
  int worst = 0;
  for (size_t i = 0; i < p.pixels.size(); ++i)
    worst = std::max(worst, std::abs(p.pixels[i] - source.pixels[i]));
  // Swapping blue and red would give a difference of 170 (200 against 30), far beyond this bound.
  EXPECT_LT(worst, 6);
}

// Works on its own copy, so the caller's file stays intact for the next case. It overwrites and
// never grows the data: the patch must fit between the offset and the end.
std::vector<uint8_t> patched(std::vector<uint8_t> b, size_t at, std::vector<uint8_t> bytes) {
  std::copy(bytes.begin(), bytes.end(), b.begin() + at);
  return b;
}

TEST(ImageDecode, BrokenAndHostileFilesAreRefused) {
  const Picture source = testpics::pattern(4, 4);
  const auto png = testpics::png(source);
  const auto bmp = testpics::bmp(source, 24);
  const auto gif = testpics::gif(2, 2, {0, 0, 0, 1, 1, 1}, {0, 1, 1, 0});
  const auto jpeg = testpics::jpeg(source);
  // Most patches change one header field of a valid file. BMP fields are little-endian, so A0 86
  // 01 00 is 100000, and a square of that side needs 30 billion bytes, more than 32 bits can
  // count. The height 00 00 00 80 is -2147483648, whose negation does not fit in a signed 32-bit
  // value. PNG sizes are big-endian, 1048576 each way here.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    // A part of the expected message, enough to show which check refused the file without fixing
    // the full wording.
    const char* reason;
  } cases[] = {
      {"empty", {}, "not a PNG"},
      {"unknown", {'h', 'e', 'l', 'l', 'o'}, "not a PNG"},
      {"icon", {0, 0, 1, 0, 1, 0}, "icons"},
      {"png truncated", std::vector<uint8_t>(png.begin(), png.begin() + 40), "PNG"},
      {"png huge header", patched(png, 16, {0, 0x10, 0, 0, 0, 0x10, 0, 0}), "PNG"},
      {"bmp truncated rows", std::vector<uint8_t>(bmp.begin(), bmp.end() - 1), "shorter"},
      {"bmp bomb", patched(bmp, 18, {0xA0, 0x86, 0x01, 0x00, 0xA0, 0x86, 0x01, 0x00}), "too large"},
      {"bmp zero width", patched(bmp, 18, {0, 0, 0, 0}), "empty"},
      {"bmp most negative height", patched(bmp, 22, {0, 0, 0, 0x80}), "too large"},
      {"bmp bad bit count", patched(bmp, 28, {7, 0}), "bit count"},
      {"bmp run-length", patched(bmp, 30, {1, 0, 0, 0}), "compression"},
      {"bmp pixel offset past end", patched(bmp, 10, {0xFF, 0xFF, 0xFF, 0x7F}), "shorter"},
      {"bmp header size absurd", patched(bmp, 14, {0xFF, 0xFF, 0xFF, 0xFF}), "header"},
      {"gif truncated", std::vector<uint8_t>(gif.begin(), gif.begin() + 20), "GIF"},
      {"gif bomb", patched(gif, 6, {0xFF, 0xFF, 0xFF, 0xFF}), "GIF"},
      {"jpeg truncated header", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 30), "JPEG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture p;
    std::string error;
    EXPECT_FALSE(plat::decodePicture(c.bytes, p, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // A refusal must not leave a partly filled picture behind.
    EXPECT_TRUE(p.pixels.empty());
  }
}

TEST(ImageDecode, EveryPrefixOfEveryFormatIsSafe) {
  const Picture source = testpics::pattern(6, 5);
  // The BMP's thirty indices are all 5 while its palette has one colour, so the longer prefixes
  // also exercise indices outside the palette.
  const std::vector<uint8_t> files[] = {
      testpics::png(source), testpics::bmp(source, 8, false, {1, 2, 3}, std::vector<uint8_t>(30, 5)),
      testpics::gif(6, 5, {1, 2, 3, 4, 5, 6}, std::vector<uint8_t>(30, 1)), testpics::jpeg(source)};
  for (const auto& file : files)
    for (size_t n = 0; n < file.size(); ++n) {
      Picture p;
      std::string error;
      // A cut file may still decode, for instance when just its trailing bytes are gone, so
      // success is allowed. The pixel array must then match the reported size: 6 by 5 means 90
      // bytes.
      if (plat::decodePicture(std::span(file.data(), n), p, error)) {
        EXPECT_EQ(p.pixels.size(), size_t(p.width) * p.height * 3);
      }
    }
}

TEST(ImageDecode, PaletteIndexOutsideThePaletteIsBlack) {
  Picture size;
  size.width = 2, size.height = 1;
  Picture p = decodeOk(testpics::bmp(size, 8, false, {9, 9, 9}, {0, 200}));
  EXPECT_EQ(p.pixels, (std::vector<uint8_t>{9, 9, 9, 0, 0, 0}));
}

TEST(ImageDecode, BitmapHasTheDeviceLayout) {
  const Picture source = testpics::pattern(5, 2);
  // Taken before the bitmap exists, so the count after DeleteObject shows whether creation left
  // any other GDI object alive.
  size_t before = plat::liveGdiObjects();
  HBITMAP bitmap = plat::createBitmapFromPicture(source);
  ASSERT_NE(bitmap, nullptr);
  BITMAP b{};
  ASSERT_TRUE(GetObject(bitmap, sizeof b, &b));
  EXPECT_EQ(b.bmWidth, 5);
  EXPECT_EQ(b.bmHeight, 2);
  EXPECT_EQ(b.bmBitsPixel, 24);
  // Five pixels take 15 bytes and rows are aligned to four, giving 16. The comparisons below cover
  // 15 bytes and leave the pad byte out.
  EXPECT_EQ(b.bmWidthBytes, 16);
  const auto* bits = static_cast<const uint8_t*>(b.bmBits);
  // Bottom-up: the picture's top row is the last in memory.
  EXPECT_EQ(0, std::memcmp(bits + 16, source.at(0, 0), 15));
  EXPECT_EQ(0, std::memcmp(bits, source.at(0, 1), 15));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(plat::liveGdiObjects(), before);
  // A picture without pixels yields no bitmap, so callers have to check for null.
  EXPECT_EQ(plat::createBitmapFromPicture(Picture()), nullptr);
}

}  // namespace
