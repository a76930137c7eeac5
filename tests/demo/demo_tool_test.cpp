// quellar-demo's text conversions and its answers to bad input.
#include <gtest/gtest.h>

#include "tests/demo/demo_content.h"
#include "tests/tools/tool_run.h"
#include "tools/demo/demo_text.h"

namespace {

const std::string kTool = std::string(QUELLAR_BINARY_DIR) + "/tools/quellar-demo";

TEST(DemoTool, HistoryPagesBecomeUtf16WithMarkAndCarriageReturns) {
  std::string error;
  // "Я\n" and a character beyond the 16-bit range.
  std::string page = demo::historyPage("\xD0\xAF\n\xF0\x9F\x8C\x89", error);
  EXPECT_EQ(error, "");
  // The length is given because the text contains zero bytes, at which a plain literal would end.
  // After the mark come 2F 04 for U+042F, 0D 00 0A 00 for the single line feed, and the pair D83C
  // DF09 for U+1F309.
  EXPECT_EQ(page, std::string("\xFF\xFE\x2F\x04\x0D\x00\x0A\x00\x3C\xD8\x09\xDF", 12));
  // A line already ended by CR LF keeps a single CR.
  EXPECT_EQ(demo::historyPage("a\r\nb", error), std::string("\xFF\xFE"
                                                            "a\0\r\0\n\0b\0",
                                                            10));
}

TEST(DemoTool, BrokenUtf8IsRefusedWithItsPlace) {
  std::string error;
  // C3 opens a two-byte character that never ends. The place reported is that of its first byte,
  // counted from zero.
  EXPECT_EQ(demo::historyPage("ok\xC3", error), "");
  EXPECT_EQ(error, "not UTF-8 at byte 2");
  demotest::ScratchFolder folder;
  std::string input = folder.write("bad.txt", "abc\xFF");
  // The same refusal through the command line: the message gains the input's path, the exit code
  // is 1 and no output file is left behind.
  testtools::Run r = testtools::run(kTool, {"history", input, folder / "out"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find(input + ": not UTF-8 at byte 3"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(folder / "out"));
}

TEST(DemoTool, PlacesMoveToTheMapScaleAndNothingElseChanges) {
  std::string events =
      "<PoiList><Poi id=\"3\"><Position x=\"600\" y=\"-1\"/><Name>x=\"5\"</Name></Poi></PoiList>";
  // The factor is dpi / 96. At 192 it is 2, so 600 becomes 1200; at 432 it is 4.5, so 600 becomes
  // 2700 and -1 becomes -4.5, rounded away from zero to -5. The x="5" inside Name is text, not an
  // attribute of Position, and stays.
  EXPECT_EQ(demo::scalePositions(events, 192),
            "<PoiList><Poi id=\"3\"><Position x=\"1200\" y=\"-2\"/><Name>x=\"5\"</Name></Poi></PoiList>");
  EXPECT_EQ(demo::scalePositions(events, 432),
            "<PoiList><Poi id=\"3\"><Position x=\"2700\" y=\"-5\"/><Name>x=\"5\"</Name></Poi></PoiList>");
  EXPECT_EQ(demo::scalePositions(events, 96), events);
  // A number too long to convert, a minus without digits and a tag cut off at the end are all
  // copied through as they stand.
  std::string odd = "<Position y=\"12345678901234567890\" x=\"-\"/><Position";
  EXPECT_EQ(demo::scalePositions(odd, 192), odd);
}

// Exit code 2 means the command line itself was wrong, such as an unknown profile; 1 means a
// well-formed command failed, and then the output names the file.
TEST(DemoTool, BadUsageAndMissingFilesAreReported) {
  EXPECT_EQ(testtools::run(kTool, {}).code, 2);
  EXPECT_EQ(testtools::run(kTool, {"events", "hvga", "a", "b"}).code, 2);
  demotest::ScratchFolder folder;
  testtools::Run r =
      testtools::run(kTool, {"pictures", "qvga", folder / "none.xml", folder / "none", folder.path()});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("none.xml"), std::string::npos) << r.out;
}

}  // namespace
