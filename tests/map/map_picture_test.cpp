// The map file and its load into the map view's picture: rows land bottom-up in the surface, the
// offset goes to the picture's centre, and files whose header does not fit their size load nothing.
#include "map/map_picture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "map/map_image.h"
#include "tests/support/gdi_canvas.h"
#include "tests/support/leak_check.h"
#include "tests/support/temp_folder.h"

namespace {

std::vector<uint8_t> mapFile(int32_t w, int32_t h, const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> b;
  for (int32_t v : {w, h})
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

class MapPictureTest : public ::testing::Test {
 protected:
  void TearDown() override { leaks.expectNothingLeft(); }
  support::TempFolder folder;
  support::LeakCheck leaks;
};

TEST_F(MapPictureTest, FiveByTwoLandsBottomUp) {
  std::vector<uint8_t> pixels(30);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i + 1);
  pixels[0] = 0x00, pixels[1] = 0x00, pixels[2] = 0xFF;  // the top-left pixel red
  folder.write("data.map", mapFile(5, 2, pixels));
  ASSERT_EQ(mapFile(5, 2, pixels).size(), 38u);

  OffscreenSurface picture;
  POINT offset{-7, -7};
  ASSERT_TRUE(loadMapPicture(folder.device("data.map").c_str(), picture, offset));
  EXPECT_EQ(picture.width(), 5);
  EXPECT_EQ(picture.height(), 2);
  EXPECT_EQ(picture.stride(), 8);
  const BYTE* p = picture.pixels();
  // File bytes 8..22 (the top row) at surface bytes 24..38, file bytes 23..37 at 0..14.
  EXPECT_EQ(std::vector<uint8_t>(p + 24, p + 39), std::vector<uint8_t>(pixels.begin(), pixels.begin() + 15));
  EXPECT_EQ(std::vector<uint8_t>(p, p + 15), std::vector<uint8_t>(pixels.begin() + 15, pixels.end()));
  EXPECT_EQ(p[24 + 2], 0xFF);  // red byte of the red pixel
  EXPECT_EQ(p[24], 0x00);
  // Neither the fill nor the copy writes the padding columns: bytes 15..23 of each row keep the new
  // bitmap's zeros.
  for (int row = 0; row < 2; ++row)
    for (int i = 15; i < 24; ++i) EXPECT_EQ(p[row * 24 + i], 0) << row << " " << i;
  EXPECT_EQ(offset.x, 2);
  EXPECT_EQ(offset.y, 1);
  Canvas screen(5, 2);
  EXPECT_TRUE(picture.blitTo(screen.dc, 0, 0));
  EXPECT_EQ(screen.at(0, 0), RGB(255, 0, 0)) << "the bytes 00 00 FF show red";
  EXPECT_EQ(screen.at(4, 1), RGB(pixels[29], pixels[28], pixels[27]));
}

TEST_F(MapPictureTest, BadFilesLoadNothingAndLeaveTheViewAlone) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"header cut", {5, 0, 0, 0, 2}},
      {"header only", mapFile(5, 2, {})},
      {"one byte short", mapFile(5, 2, std::vector<uint8_t>(29))},
      {"one byte more", mapFile(5, 2, std::vector<uint8_t>(31))},
      {"zero width", mapFile(0, 2, std::vector<uint8_t>(30))},
      {"zero height", mapFile(5, 0, std::vector<uint8_t>(30))},
      {"negative width", mapFile(-5, 2, std::vector<uint8_t>(30))},
      {"negative height", mapFile(5, -2, std::vector<uint8_t>(30))},
      {"size overflows 32 bits", mapFile(0x10000, 0x10000, std::vector<uint8_t>(30))},
      {"size overflows 64 bits", mapFile(0x7FFFFFFF, 0x7FFFFFFF, std::vector<uint8_t>(30))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.write("data.map", c.bytes);
    OffscreenSurface picture;
    POINT offset{11, 12};
    EXPECT_FALSE(loadMapPicture(folder.device("data.map").c_str(), picture, offset));
    EXPECT_EQ(picture.bitmap(), nullptr);
    EXPECT_EQ(picture.width(), 0);
    EXPECT_EQ(offset.x, 11);
    EXPECT_EQ(offset.y, 12);
  }
}

TEST_F(MapPictureTest, AHugeFileNotItsHeadersSizeIsRefusedUnread) {
  // A sparse file of 2 GiB whose header says 1x1: refused on its header, never copied into memory.
  folder.write("data.map", mapFile(1, 1, {1, 2, 3}));
  std::filesystem::resize_file(folder.host("data.map"), uint64_t(2) << 30);
  OffscreenSurface picture;
  POINT offset{3, 4};
  EXPECT_FALSE(loadMapPicture(folder.device("data.map").c_str(), picture, offset));
  EXPECT_EQ(picture.width(), 0);
  EXPECT_EQ(offset.x, 3);
}

TEST_F(MapPictureTest, PictureTooLargeForABitmapLoadsNothing) {
  // 20000 x 1 fits the file but not the device's bitmaps: the surface ends up empty, not half made.
  folder.write("data.map", mapFile(20000, 1, std::vector<uint8_t>(60000, 7)));
  OffscreenSurface picture;
  POINT offset{3, 4};
  EXPECT_FALSE(loadMapPicture(folder.device("data.map").c_str(), picture, offset));
  EXPECT_EQ(picture.pixels(), nullptr);
  EXPECT_EQ(picture.width(), 0);
  EXPECT_EQ(offset.x, 3);
}

TEST_F(MapPictureTest, MissingFileIsNotCreated) {
  OffscreenSurface picture;
  POINT offset{0, 0};
  EXPECT_FALSE(loadMapPicture(folder.device("data.map").c_str(), picture, offset));
  EXPECT_FALSE(std::filesystem::exists(folder.host("data.map")));
}

TEST_F(MapPictureTest, CopyRowsTakesARectangle) {
  std::vector<uint8_t> pixels(4 * 3 * 3);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i);
  folder.write("data.map", mapFile(4, 3, pixels));
  MapImage image;
  ASSERT_TRUE(image.open(folder.device("data.map").c_str()));
  // Columns 1..2 of rows 1..2 into a destination of stride 4 pixels (12 bytes a row), bottom-up.
  std::vector<uint8_t> out(24, 0xEE);
  EXPECT_TRUE(image.copyRows(1, 1, 2, 2, out.data()));
  EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 6),
            std::vector<uint8_t>(pixels.begin() + 27, pixels.begin() + 33));
  EXPECT_EQ(std::vector<uint8_t>(out.begin() + 12, out.begin() + 18),
            std::vector<uint8_t>(pixels.begin() + 15, pixels.begin() + 21));
  EXPECT_EQ(out[6], 0xEE);
  // A rectangle reaching outside the picture copies nothing.
  std::vector<uint8_t> untouched(24, 0xEE);
  EXPECT_FALSE(image.copyRows(3, 0, 2, 1, untouched.data()));
  EXPECT_FALSE(image.copyRows(0, 2, 1, 2, untouched.data()));
  EXPECT_FALSE(image.copyRows(-1, 0, 1, 1, untouched.data()));
  EXPECT_EQ(untouched, std::vector<uint8_t>(24, 0xEE));
  image.close();
  image.close();
}

TEST_F(MapPictureTest, AFileTruncatedAfterItsHeaderWasReadLoadsNothing) {
  // Two rows of one pixel, cut to the header and the first row once the header was read.
  const std::vector<uint8_t> pixels{1, 2, 3, 4, 5, 6};
  folder.write("data.map", mapFile(1, 2, pixels));
  MapImage image;
  ASSERT_TRUE(image.open(folder.device("data.map").c_str()));
  std::filesystem::resize_file(folder / "data.map", 8 + 3);
  std::vector<uint8_t> out(24, 0xEE);
  EXPECT_FALSE(image.copyRows(0, 0, 1, 2, out.data()));
  EXPECT_EQ(std::vector<uint8_t>(out.begin() + 12, out.begin() + 15), std::vector<uint8_t>({1, 2, 3}))
      << "the top row, still in the file, lands at the bottom of the memory";
  OffscreenSurface picture;
  picture.create(3, 3);
  EXPECT_FALSE(loadMapPixels(image, picture));
  EXPECT_EQ(picture.bitmap(), nullptr) << "a picture missing rows is not shown";
  EXPECT_FALSE(image.isOpen());
  EXPECT_FALSE(image.copyRows(0, 0, 1, 1, out.data())) << "a closed image copies nothing";
}

}  // namespace
