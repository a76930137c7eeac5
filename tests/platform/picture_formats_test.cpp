// The picture forms organisers' tools write besides the plain ones: run-length BMP (ImageMagick's
// default for palette pictures), CMYK and YCCK JPEG (print artwork), and animated GIF (its first picture
// shown). The fixtures in pictures/ were made once with ImageMagick 6.9 from the PNGs beside them:
//   convert palette.png -compress RLE bmp3:rle8.bmp
//   convert colour.png -colorspace CMYK -quality 95 cmyk.jpg
//   convert -delay 20 -size 6x4 xc:red xc:blue -loop 0 animated.gif
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/formats/picture_decode.h"
#include "platform/formats/picture_formats.h"
#include "tests/support/picture_files.h"

namespace {

using plat::Picture;
using Bytes = std::vector<uint8_t>;

Bytes fixture(const std::string& name) {
  std::ifstream in(std::string(QUELLAR_SOURCE_DIR) + "/tests/platform/pictures/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

Picture decodeOk(const Bytes& bytes) {
  Picture p;
  std::string error;
  EXPECT_TRUE(plat::decodePicture(bytes, p, error)) << error;
  return p;
}

// The largest difference of one channel between two pictures of the same size.
int largestDifference(const Picture& a, const Picture& b) {
  int most = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) most = std::max(most, std::abs(a.pixels[i] - b.pixels[i]));
  return most;
}

// A BMP of a 40-byte header, the palette (blue, green, red triples) and the run-length data.
Bytes runLengthBmp(int width, int height, int bits, const Bytes& palette, const Bytes& data) {
  const uint32_t colours = uint32_t(palette.size() / 3), offset = 14 + 40 + colours * 4;
  Bytes b{'B', 'M'};
  testpics::put32(b, offset + uint32_t(data.size()));
  testpics::put32(b, 0);
  testpics::put32(b, offset);
  testpics::put32(b, 40);
  testpics::put32(b, width);
  testpics::put32(b, height);
  testpics::put16(b, 1);
  testpics::put16(b, bits);
  testpics::put32(b, bits == 8 ? 1 : 2);
  for (uint32_t v : {uint32_t(data.size()), 0u, 0u, colours, 0u}) testpics::put32(b, v);
  for (uint32_t i = 0; i < colours; ++i) {
    b.insert(b.end(), &palette[i * 3], &palette[i * 3 + 3]);
    b.push_back(0);
  }
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

TEST(PictureFormats, ImageMagickRunLengthBmpMatchesItsSource) {
  const Bytes bmp = fixture("rle8.bmp");
  ASSERT_GE(bmp.size(), 34u);
  ASSERT_EQ(bmp[28], 8);  // 8 bits per pixel
  ASSERT_EQ(bmp[30], 1);  // run-length compressed
  const Picture source = decodeOk(fixture("palette.png"));
  const Picture decoded = decodeOk(bmp);
  ASSERT_EQ(decoded.width, source.width);
  ASSERT_EQ(decoded.height, source.height);
  EXPECT_EQ(decoded.pixels, source.pixels);
}

TEST(PictureFormats, RunLengthEscapesAndBounds) {
  // Palette: 0 black, 1 red, 2 green, 3 blue (blue, green, red triples).
  const Bytes palette = {0, 0, 0, 0, 0, 255, 0, 255, 0, 255, 0, 0};
  const char* const k = "KRGB";  // what each index shows
  auto letters = [&](const Picture& p) {
    std::string rows;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x)
        for (int i = 0; i < 4; ++i)
          if (std::equal(&palette[i * 3], &palette[i * 3 + 3], p.at(x, y))) rows += k[i];
      rows += '/';
    }
    return rows;
  };
  struct Case {
    const char* name;
    int bits;
    Bytes data;
    const char* rows;  // top row first
  } cases[] = {
      {"runs and end of rows, bottom row first", 8, {3, 1, 0, 0, 2, 2, 1, 3, 0, 1}, "GGB/RRR/"},
      {"a stretch of plain indices, padded to even", 8, {0, 3, 1, 2, 3, 0, 0, 0, 3, 2, 0, 1}, "GGG/RGB/"},
      {"a jump leaves pixels black", 8, {1, 1, 0, 2, 1, 1, 1, 3, 0, 1}, "KKB/RKK/"},
      {"a run past the row's end is cut there", 8, {9, 2, 0, 0, 1, 1, 0, 1}, "RKK/GGG/"},
      {"data past the top row is ignored", 8, {3, 1, 0, 0, 3, 2, 0, 0, 3, 3, 0, 1}, "GGG/RRR/"},
      {"no end mark once the top row is done", 8, {3, 1, 0, 0, 3, 2, 0, 0}, "GGG/RRR/"},
      {"a jump above the top ends the picture", 8, {1, 3, 0, 2, 0, 200, 3, 1}, "KKK/BKK/"},
      {"4 bits: runs alternate the two halves", 4, {3, 0x12, 0, 0, 2, 0x33, 0, 1}, "BBK/RGR/"},
      {"4 bits: an odd stretch, padded to a word", 4, {0, 3, 0x12, 0x30, 0, 0, 1, 0x20, 0, 1}, "GKK/RGB/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(letters(decodeOk(runLengthBmp(3, 2, c.bits, palette, c.data))), c.rows);
  }

  struct Bad {
    const char* name;
    Bytes file;
  } bad[] = {
      {"data ends before the top row", runLengthBmp(3, 2, 8, palette, {3, 1, 0, 0})},
      {"a jump cut short", runLengthBmp(3, 2, 8, palette, {0, 2, 1})},
      {"a stretch cut short", runLengthBmp(3, 2, 8, palette, {0, 3, 1, 2})},
      {"4-bit stretch cut short", runLengthBmp(3, 2, 4, palette, {0, 5, 0x12, 0x30})},
      {"no data at all", runLengthBmp(3, 2, 8, palette, {})},
  };
  for (const Bad& c : bad) {
    SCOPED_TRACE(c.name);
    Picture p;
    std::string error;
    EXPECT_FALSE(plat::decodePicture(c.file, p, error));
    EXPECT_NE(error.find("run-length"), std::string::npos) << error;
    EXPECT_TRUE(p.pixels.empty());
  }
  // Run-length with a bit count it does not go with, and top-down, are refused.
  Bytes rle4AtEight = runLengthBmp(3, 2, 8, palette, {3, 1, 0, 1});
  rle4AtEight[30] = 2;
  Bytes topDown = runLengthBmp(3, 2, 8, palette, {3, 1, 0, 1});
  topDown[25] = topDown[24] = topDown[23] = 0xFF, topDown[22] = 0xFE;
  for (const Bytes& file : {rle4AtEight, topDown}) {
    Picture p;
    std::string error;
    EXPECT_FALSE(plat::decodePicture(file, p, error));
  }
}

TEST(PictureFormats, EveryPrefixOfARunLengthBmpIsSafe) {
  const Bytes bmp = fixture("rle8.bmp");
  for (size_t n = 0; n < bmp.size(); ++n) {
    Picture p;
    std::string error;
    Bytes prefix(bmp.begin(), bmp.begin() + n);
    if (plat::decodePicture(prefix, p, error)) {
      EXPECT_EQ(p.pixels.size(), size_t(p.width) * p.height * 3);
    }
  }
}

TEST(PictureFormats, ImageMagickCmykJpegIsCloseToItsSource) {
  const Picture source = decodeOk(fixture("colour.png"));
  const Picture decoded = decodeOk(fixture("cmyk.jpg"));
  ASSERT_EQ(decoded.width, source.width);
  ASSERT_EQ(decoded.height, source.height);
  EXPECT_LE(largestDifference(decoded, source), 40);
}

// A JPEG of inks (cyan, magenta, yellow, black per pixel) stored as CMYK or YCCK.
Bytes inkJpeg(int width, int height, const Bytes& inks, J_COLOR_SPACE stored, bool adobeMarker) {
  return testpics::jpegOf(inks.data(), width, height, 4, JCS_CMYK, 98, [&](jpeg_compress_struct& c) {
    jpeg_set_colorspace(&c, stored);
    c.write_Adobe_marker = adobeMarker;
  });
}

TEST(PictureFormats, CmykAndYcckJpegWithAndWithoutTheInvertedConvention) {
  // An 8x8 picture, left half pure cyan ink, right half half black: as blue, green, red.
  const int w = 8, h = 8;
  auto inks = [&](bool inverted) {
    Bytes b;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t ink[4] = {uint8_t(x < 4 ? 255 : 0), 0, 0, uint8_t(x < 4 ? 0 : 128)};
        for (uint8_t v : ink) b.push_back(inverted ? 255 - v : v);
      }
    return b;
  };
  struct Case {
    const char* name;
    J_COLOR_SPACE stored;
    bool adobe;
  } cases[] = {
      {"CMYK, Adobe", JCS_CMYK, true}, {"YCCK, Adobe", JCS_YCCK, true}, {"CMYK, plain", JCS_CMYK, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture p = decodeOk(inkJpeg(w, h, inks(c.adobe), c.stored, c.adobe));
    ASSERT_EQ(p.width, w);
    const uint8_t* cyan = p.at(1, 4);
    const uint8_t* grey = p.at(6, 4);
    EXPECT_NEAR(cyan[0], 255, 8);  // cyan ink: blue and green, no red
    EXPECT_NEAR(cyan[1], 255, 8);
    EXPECT_NEAR(cyan[2], 0, 8);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(grey[i], 127, 8);
  }
}

TEST(PictureFormats, AnAnimatedGifShowsItsFirstPictureAndIsKnownAsAnimated) {
  const Bytes animated = fixture("animated.gif");
  const Picture first = decodeOk(animated);
  ASSERT_EQ(first.width, 6);
  ASSERT_EQ(first.height, 4);
  for (int x = 0; x < 6; ++x) EXPECT_EQ(first.at(x, 3)[2], 255) << "the first picture is red";
  EXPECT_TRUE(plat::isAnimatedGif(animated));

  const Bytes still = testpics::gif(2, 2, {0, 0, 255}, {0, 0, 0, 0});
  EXPECT_FALSE(plat::isAnimatedGif(still));
  EXPECT_FALSE(plat::isAnimatedGif(fixture("palette.png")));
  // Cut inside the second picture's descriptor: only one picture can be read.
  for (size_t n = 0; n < animated.size(); ++n)
    plat::isAnimatedGif(Bytes(animated.begin(), animated.begin() + n));
  EXPECT_FALSE(plat::isAnimatedGif(Bytes(animated.begin(), animated.begin() + 40)));
}

}  // namespace

// A PNG whose structure is found sound is handed out before it is decoded: it must then decode, at the
// size found. Every prefix and many one-byte changes of two small files hold to that.
TEST(PictureFormats, APngFoundSoundDecodesAtItsSize) {
  for (const char* name : {"colour.png", "palette.png"}) {
    SCOPED_TRACE(name);
    const Bytes png = fixture(name);
    int width = 0, height = 0;
    ASSERT_TRUE(plat::soundPngSize(png, width, height));
    EXPECT_EQ(width, decodeOk(png).width);
    EXPECT_EQ(height, decodeOk(png).height);
    std::vector<Bytes> changed;
    for (size_t n = 0; n < png.size(); ++n) changed.emplace_back(png.begin(), png.begin() + n);
    for (size_t at = 0; at < png.size(); ++at)
      for (uint8_t flip : {0x01, 0x20, 0x80}) {
        changed.push_back(png);
        changed.back()[at] ^= flip;
      }
    int sound = 0;
    for (const Bytes& file : changed) {
      if (!plat::soundPngSize(file, width, height)) continue;
      ++sound;
      Picture p;
      std::string error;
      ASSERT_TRUE(plat::decodePicture(file, p, error)) << error;
      EXPECT_EQ(p.width, width);
      EXPECT_EQ(p.height, height);
    }
    EXPECT_GT(sound, 0);  // changes in ancillary chunks keep a file sound
  }
  int width = 0, height = 0;
  EXPECT_FALSE(plat::soundPngSize(fixture("animated.gif"), width, height));
}

// A PNG of red-green-blue(-alpha) rows written with one filter for every row, its data cut into
// chunks of 64 bytes, so that every filter and a stream across chunks are read.
Bytes filteredPng(int width, int height, int channels, int filter, const Bytes& rgb) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
        o->insert(o->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, width, height, 8, channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, 0, filter);
  png_set_compression_buffer_size(png, 64);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, rgb.data() + size_t(y) * width * channels);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

bool decodePlain(const Bytes& file, Picture& p) {
  return plat::decodePlainPng(file, plat::PictureAlpha::KeyMagenta, [&p](int width, int height) {
    plat::allocate(p, width, height);
    return plat::PictureRows{p.pixels.data(), ptrdiff_t(width) * 3};
  });
}

// The common PNG form is decoded without libpng, exactly: every filter, with and without alpha (pixels
// under half opaque become the key colour), at widths that end rows mid-word.
TEST(PictureFormats, PlainPngsDecodeExactlyWithEveryFilter) {
  const int filters[] = {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG, PNG_FILTER_PAETH};
  for (int channels : {3, 4})
    for (int width : {1, 5, 33})
      for (int filter : filters) {
        SCOPED_TRACE(testing::Message() << channels << " channels, width " << width << ", filter " << filter);
        const int height = 7;
        Bytes rgb;
        Bytes expected;
        for (int y = 0; y < height; ++y)
          for (int x = 0; x < width; ++x) {
            uint8_t r = uint8_t(x * 37 + y * 11), g = uint8_t(x * x + 200 * y), b = uint8_t(255 - x * y);
            uint8_t a = uint8_t((x + y) % 3 == 0 ? 40 : 255);
            rgb.insert(rgb.end(), {r, g, b});
            if (channels == 4) rgb.push_back(a);
            bool keyed = channels == 4 && a < 128;
            expected.insert(expected.end(),
                            {keyed ? uint8_t(255) : b, keyed ? uint8_t(0) : g, keyed ? uint8_t(255) : r});
          }
        const Bytes file = filteredPng(width, height, channels, filter, rgb);
        Picture p;
        ASSERT_TRUE(decodePlain(file, p));
        EXPECT_EQ(p.width, width);
        EXPECT_EQ(p.height, height);
        EXPECT_EQ(p.pixels, expected);
      }
  // Other forms go to libpng: a palette, a transparent colour, 16 bits.
  Picture p;
  EXPECT_FALSE(decodePlain(fixture("palette.png"), p));
  EXPECT_TRUE(p.pixels.empty());
}
