/*
 * Writes a tiny frame to a PNG file, reads it back with libpng and compares single pixels. The
 * frame holds its rows bottom first and its bytes as blue, green, red, while the picture read back
 * is top row first in red, green, blue, so a missed flip or swap shows. Failed writes must return
 * false.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/gdi/gdi_objects.h"
#include "platform/headless/png_snapshot.h"

namespace {

std::filesystem::path tempFile(const char* name) {
  return std::filesystem::path(testing::TempDir()) / name;
}

// A 5x3 bottom-up picture (as DIB sections are), white with a blue-green-red test pixel at (1, 2)
// and a red one at (4, 0).
struct Picture {
  static constexpr int kWidth = 5, kHeight = 3, kStride = 16;  // 15 bytes a row, padded to 4
  std::vector<uint8_t> memory = std::vector<uint8_t>(kStride * kHeight, 0xFF);
  plat::PixelView view() {
    plat::PixelView v;
    // The top row is the last one in memory, and the negative pitch steps back from it: row y
    // starts at byte 32 - 16 * y, so pixel (1, 2) begins at byte 3. The view points into memory
    // and must not outlive the Picture.
    v.top = memory.data() + (kHeight - 1) * kStride;
    v.width = kWidth;
    v.height = kHeight;
    v.pitch = -kStride;
    return v;
  }
  void set(int x, int y, uint8_t b, uint8_t g, uint8_t r) {
    uint8_t* p = view().at(x, y);
    p[0] = b;
    p[1] = g;
    p[2] = r;
  }
};

TEST(HeadlessPng, WritesTheFrameAsRgb) {
  Picture picture;
  picture.set(1, 2, 10, 20, 30);
  picture.set(4, 0, 0, 0, 255);
  std::filesystem::path path = tempFile("headless_png_test.png");
  std::string error;
  ASSERT_TRUE(plat::writePng(path.string(), picture.view(), error)) << error;

  // libpng wants the structure zeroed and its version set before the read begins.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
  EXPECT_EQ(image.width, 5u);
  EXPECT_EQ(image.height, 3u);
  // Set after the header is read, as that step fills in the file's own format; PNG_IMAGE_SIZE
  // below depends on it.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
  auto pixel = [&](int x, int y) {
    // Three bytes a pixel and no row padding: (1, 2) starts at (2 * 5 + 1) * 3 = 33.
    return std::vector<int>(rgb.begin() + (y * 5 + x) * 3, rgb.begin() + (y * 5 + x) * 3 + 3);
  };
  EXPECT_EQ(pixel(1, 2), (std::vector<int>{30, 20, 10}));
  EXPECT_EQ(pixel(4, 0), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(pixel(0, 0), (std::vector<int>{255, 255, 255}));
  std::filesystem::remove(path);
}

TEST(HeadlessPng, UnwritablePathFailsWithAMessage) {
  Picture picture;
  std::string error;
  std::string path = (tempFile("no-such-folder") / "x.png").string();
  EXPECT_FALSE(plat::writePng(path, picture.view(), error));
  EXPECT_NE(error.find("cannot write " + path), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(path));
  // The folder exists here, so it is the empty view that must be refused.
  EXPECT_FALSE(plat::writePng(tempFile("empty.png").string(), plat::PixelView{}, error));
}

}  // namespace
