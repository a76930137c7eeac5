// quellar-map: a PNG becomes a map file of the documented layout and comes back unchanged, its
// transparency over white; a broken map file or a picture the device cannot hold is refused with its name.
#include <gtest/gtest.h>
#include <filesystem>

#include "tests/support/picture_files.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/tool_run.h"

namespace {

using testtools::run;
using testtools::tool;

// The same command line of input then output serves both directions, with no option to tell them
// apart, so the second run takes the first one's result as its input.
TEST(MapTool, PictureToMapAndBack) {
  support::TempFolder folder;
  const plat::Picture source = testpics::pattern(5, 2);
  folder.write("map.png", testpics::png(source));
  testtools::Run toMap = run(tool("quellar-map"), {folder.host("map.png"), folder.host("data.map")});
  ASSERT_EQ(toMap.code, 0) << toMap.out;
  // The header is width then height, each four bytes with the low byte first. A 5x2 picture gives
  // 8 + 5 * 2 * 3 = 38 bytes, rows following each other without padding.
  std::vector<uint8_t> expected = {5, 0, 0, 0, 2, 0, 0, 0};
  expected.insert(expected.end(), source.pixels.begin(), source.pixels.end());
  EXPECT_EQ(support::readBytes(folder.host("data.map")), expected);

  testtools::Run back = run(tool("quellar-map"), {folder.host("data.map"), folder.host("again.png")});
  ASSERT_EQ(back.code, 0) << back.out;
  plat::Picture again;
  std::string error;
  ASSERT_TRUE(plat::decodePicture(support::readBytes(folder.host("again.png")), again, error)) << error;
  // The height needs no check of its own: 30 equal pixel bytes at width 5 leave room only for two
  // rows of 15.
  EXPECT_EQ(again.width, 5);
  EXPECT_EQ(again.pixels, source.pixels);
}

TEST(MapTool, TransparencyGoesOverWhite) {
  support::TempFolder folder;
  // Clear, half-clear and opaque: a map has no transparent colour, so none may come out magenta.
  std::vector<uint8_t> bgra = {10, 20, 30, 0, 0, 0, 200, 128, 1, 2, 3, 255};
  // Carries only the dimensions. The pixels come from bgra, as a Picture has three bytes per pixel
  // and no place for alpha.
  plat::Picture size;
  size.width = 3, size.height = 1;
  folder.write("map.png", testpics::png(size, PNG_FORMAT_BGRA, &bgra));
  testtools::Run r = run(tool("quellar-map"), {folder.host("map.png"), folder.host("data.map")});
  ASSERT_EQ(r.code, 0) << r.out;
  // Each channel is c * a / 255 + 255 * (255 - a) / 255. At alpha 128, 0 becomes 127 and 200
  // becomes 100 + 127 = 227, while alpha 0 gives plain white and alpha 255 keeps 1, 2, 3.
  std::vector<uint8_t> expected = {3, 0, 0, 0, 1, 0, 0, 0, 255, 255, 255, 127, 127, 227, 1, 2, 3};
  EXPECT_EQ(support::readBytes(folder.host("data.map")), expected);

  testtools::Run help = run(tool("quellar-map"), {"--help"});
  EXPECT_EQ(help.code, 0);
  // The phrase spans a line break, so rewrapping the help text fails this check even if the words
  // stay.
  EXPECT_NE(help.out.find("over\nwhite"), std::string::npos) << help.out;
}

TEST(MapTool, PictureLargerThanTheDeviceBitmapsIsRefused) {
  support::TempFolder folder;
  // Each side is exceeded on its own with the other at 1, which shows that the limit is on the
  // side and not on the number of pixels.
  for (auto [width, height] : {std::pair{16385, 1}, std::pair{1, 16385}}) {
    folder.write("wide.png", testpics::png(testpics::pattern(width, height)));
    testtools::Run r = run(tool("quellar-map"), {folder.host("wide.png"), folder.host("data.map")});
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find(folder.host("wide.png") + ": the picture (" + std::to_string(width) + "x" +
                         std::to_string(height) + ") is too large for the device's bitmaps"),
              std::string::npos)
        << r.out;
    EXPECT_FALSE(std::filesystem::exists(folder.host("data.map")));
  }
  // The largest accepted side. This must stay after the loop, because it leaves a data.map behind
  // and the loop requires that none exists.
  folder.write("edge.png", testpics::png(testpics::pattern(16384, 1)));
  EXPECT_EQ(run(tool("quellar-map"), {folder.host("edge.png"), folder.host("data.map")}).code, 0);
}

TEST(MapTool, BadInputAndUsage) {
  support::TempFolder folder;
  struct Case {
    const char* name;
    // A whole map file. In the overflowing case both sides are 2147483647, so three bytes per
    // pixel would need about 1.4e19 bytes, more than a signed 64-bit number holds. With no pixels
    // in the file, the size has to be refused before it is compared with the length.
    std::vector<uint8_t> bytes;
    const char* message;
  } cases[] = {
      {"short header", {5, 0, 0}, "shorter than the 8-byte header"},
      {"zero width", {0, 0, 0, 0, 1, 0, 0, 0, 1, 2, 3}, "above 0"},
      {"negative height", {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3}, "above 0"},
      {"short pixels", {2, 0, 0, 0, 1, 0, 0, 0, 1, 2, 3, 4, 5}, "shorter than its header says"},
      {"a byte after the pixels", {1, 0, 0, 0, 1, 0, 0, 0, 1, 2, 3, 4}, "longer than its header says"},
      {"overflowing size", {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F}, "too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.write("bad.map", c.bytes);
    testtools::Run r = run(tool("quellar-map"), {folder.host("bad.map"), folder.host("out.png")});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("quellar-map: " + folder.host("bad.map") + ": "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(folder.host("out.png")));
  }
  // Only the first four bytes match the PNG signature, and the error must speak of a PNG, not of a
  // bad map header.
  folder.write("broken.png", {0x89, 'P', 'N', 'G', 0, 0});
  testtools::Run broken = run(tool("quellar-map"), {folder.host("broken.png"), folder.host("out.map")});
  EXPECT_EQ(broken.code, 1);
  EXPECT_NE(broken.out.find("broken.png: bad PNG"), std::string::npos) << broken.out;
  // An input that cannot be read counts as failed work, code 1. Code 2 is kept for a wrong command
  // line.
  EXPECT_EQ(run(tool("quellar-map"), {folder.host("missing.png"), folder.host("out.map")}).code, 1);
  EXPECT_EQ(run(tool("quellar-map"), {}).code, 2);
  EXPECT_EQ(run(tool("quellar-map"), {"a"}).code, 2);
  // Two arguments are the right number, so this one is refused for the unknown option and not for
  // the count.
  EXPECT_EQ(run(tool("quellar-map"), {"-x", "a"}).code, 2);
}

}  // namespace
