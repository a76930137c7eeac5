// quellar-map: a PNG becomes a map file of the documented layout and comes back unchanged; a broken
// map file is refused with its name.
#include <gtest/gtest.h>

#include "tests/platform/module_files.h"
#include "tests/platform/picture_files.h"
#include "tests/tools/tool_run.h"

namespace {

using testtools::run;
using testtools::tool;

TEST(MapTool, PictureToMapAndBack) {
  testfiles::Folder folder;
  const plat::Picture source = testpics::pattern(5, 2);
  folder.write("map.png", testpics::png(source));
  testtools::Run toMap = run(tool("quellar-map"), {folder.host("map.png"), folder.host("data.map")});
  ASSERT_EQ(toMap.code, 0) << toMap.out;
  std::vector<uint8_t> expected = {5, 0, 0, 0, 2, 0, 0, 0};
  expected.insert(expected.end(), source.pixels.begin(), source.pixels.end());
  EXPECT_EQ(testfiles::readAll(folder.host("data.map")), expected);

  testtools::Run back = run(tool("quellar-map"), {folder.host("data.map"), folder.host("again.png")});
  ASSERT_EQ(back.code, 0) << back.out;
  plat::Picture again;
  std::string error;
  ASSERT_TRUE(plat::decodePicture(testfiles::readAll(folder.host("again.png")), again, error)) << error;
  EXPECT_EQ(again.width, 5);
  EXPECT_EQ(again.pixels, source.pixels);
}

TEST(MapTool, BadInputAndUsage) {
  testfiles::Folder folder;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;
  } cases[] = {
      {"short header", {5, 0, 0}, "shorter than the 8-byte header"},
      {"zero width", {0, 0, 0, 0, 1, 0, 0, 0, 1, 2, 3}, "above 0"},
      {"negative height", {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3}, "above 0"},
      {"short pixels", {2, 0, 0, 0, 1, 0, 0, 0, 1, 2, 3, 4, 5}, "shorter than its header says"},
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
  folder.write("broken.png", {0x89, 'P', 'N', 'G', 0, 0});
  testtools::Run broken = run(tool("quellar-map"), {folder.host("broken.png"), folder.host("out.map")});
  EXPECT_EQ(broken.code, 1);
  EXPECT_NE(broken.out.find("broken.png: bad PNG"), std::string::npos) << broken.out;
  EXPECT_EQ(run(tool("quellar-map"), {folder.host("missing.png"), folder.host("out.map")}).code, 1);
  EXPECT_EQ(run(tool("quellar-map"), {}).code, 2);
  EXPECT_EQ(run(tool("quellar-map"), {"a"}).code, 2);
  EXPECT_EQ(run(tool("quellar-map"), {"-x", "a"}).code, 2);
}

}  // namespace
