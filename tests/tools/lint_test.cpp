// quellar-lint: clean on a well-made folder (and on the demo festival at every screen), and each kind
// of fault in a broken copy is reported at its file, line and column, in text and in JSON lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/tools/lint_fixture.h"
#include "tests/tools/tool_run.h"

namespace {

using testlint::Festival;
using testtools::run;
using testtools::tool;

// The folder goes last, after the options. The default profile is the one the Festival's pictures
// are sized for, so a test that passes no options sees the fault it made and none from the screen.
testtools::Run lint(const std::string& dir, const std::vector<std::string>& options = {"--display", "qvga"}) {
  std::vector<std::string> args = options;
  args.push_back(dir);
  return run(tool("quellar-lint"), args);
}

// "line:col" of the first occurrence of needle in text, counted as the XML reader counts (the text here
// is ASCII after its mark, which the reader skips).
std::string where(const std::string& text, const std::string& needle) {
  // The needle has to occur in text, since the loop counts newlines up to its position. In
  // eventsText() "<Date>19" is on the eighth line, after two spaces and the 15 characters of the
  // Event tag, so the answer is "8:18".
  size_t at = text.find(needle);
  size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  int line = 1;
  size_t lineStart = start;
  for (size_t i = start; i < at; ++i)
    if (text[i] == '\n') ++line, lineStart = i + 1;
  return std::to_string(line) + ":" + std::to_string(at - lineStart + 1);
}

// Changes the first occurrence alone. When from is not there the text comes back as it was, so a
// case whose pattern no longer matches the fixture fails for want of its finding.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(LintTool, PassesAWellMadeFolder) {
  Festival festival;
  ASSERT_TRUE(festival.made());
  testtools::Run r = lint(festival.dir());
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("0 errors, 0 warnings"), std::string::npos) << r.out;
}

// A folder named with a backslash, a byte that is no UTF-8 and a newline is read as any other, and its
// name is escaped where the messages show it.
TEST(LintTool, ReadsAFolderOfAnyNameAndEscapesItInMessages) {
  Festival festival;
  ASSERT_TRUE(festival.made());
  // A sibling of the content folder, so it is removed with the fixture's temporary folder.
  const std::string odd = festival.dir() + "/../back\\slash\xFF\nline";
  std::filesystem::copy(festival.dir(), odd, std::filesystem::copy_options::recursive);
  testtools::Run r = lint(odd);
  EXPECT_EQ(r.code, 0) << r.out;
  // The backslash is shown as it is, while the byte FF and the newline turn into \xFF and \x0A; a
  // raw newline would split the message over two lines.
  EXPECT_NE(r.out.find("back\\slash\\xFF\\x0Aline for "), std::string::npos) << r.out;
  std::filesystem::remove(odd + "/data.map");
  r = lint(odd);
  EXPECT_NE(r.out.find("back\\slash\\xFF\\x0Aline/data.map: error: missing"), std::string::npos) << r.out;
}

// The demo festival is made for each screen; each build of it must pass for its own. On the smallest
// screen four day faces can be no wider than 56 px, which leaves the pressed Russian caption 1 px a side:
// that is the one finding there.
TEST(LintTool, PassesTheDemoAtEveryProfile) {
  for (std::string profile : {"qvga", "vga", "wvga", "kiosk", "totem"}) {
    std::string dir = std::string(QUELLAR_BINARY_DIR) + "/demo/" + profile;
    SCOPED_TRACE(profile);
    ASSERT_TRUE(std::filesystem::exists(dir + "/resources.dat"))
        << "the build makes the demo of every profile";
    testtools::Run r = lint(dir, {"--display", profile});
    if (profile == "qvga") {
      // The space between 18 and the month is U+202F, a narrow no-break space; a plain space typed
      // here would not match.
      EXPECT_NE(r.out.find("caption \"june\" (\"18\u202Fиюня\") comes within 1 px of the sides of "
                           "the pressed day button"),
                std::string::npos)
          << r.out;
      // Together with the check above this makes the expected warning the sole finding. The exit
      // code is left out here, as a warning alone already gives 1.
      EXPECT_NE(r.out.find("0 errors, 1 warning\n"), std::string::npos) << r.out;
    } else {
      EXPECT_EQ(r.code, 0) << r.out;
    }
  }
}

TEST(LintTool, ReportsEachFaultWhereItIs) {
  // Positions are looked up in these unbroken texts although the tool reads the changed ones. That
  // holds because a replacement starts at or after the tag searched for, so nothing before it
  // moves.
  const std::string lang = testlint::languageText("en");
  const std::string events = testlint::eventsText();
  const std::string wide = "Supercalifragilisticexpialidocious";
  // Cuts right after the 8 characters of "<Date>19", inside the open Date element. The case finds
  // the end of the file by looking for an "@" added behind it: column 18 + 8, so "8:26".
  const std::string truncated = events.substr(0, events.find("<Date>19") + 8);
  // The oversized files are made with resize_file, which sets the length without the test writing
  // the bytes. The shifts are done in 64 bits because 2 GiB, 2147483648, is one more than a 32-bit
  // int holds; the store gets 256 MiB plus one byte, the smallest size over the cap.
  const struct {
    const char* fault;
    std::function<void(Festival&)> breakIt;
    std::string expected;   // the start of a line of the output
    std::string tail = "";  // and what the same line ends with, where a measure stands between
  } cases[] = {
      {"a missing key",
       [&](Festival& f) {
         // A key that is absent has no position, so the finding names the file without line and
         // column.
         f.write("data/lang.ge", replaced(testlint::languageText("ge"), "<on_map>on the map</on_map>\n", ""));
       },
       "/data/lang.ge: error: missing key \"on_map\": the program shows the key itself"},
      {"an unknown place",
       [&](Festival& f) { f.write("data/events.en", replaced(events, "<POI>2</POI>", "<POI>7</POI>")); },
       "/data/events.en:" + where(events, "<POI>2") +
           ": error: event 11 refers to place 7, which the PoiList does not have"},
      {"a bad date",
       [&](Festival& f) {
         f.write("data/events.en", replaced(events, "<Date>19</Date>", "<Date>23</Date>"));
       },
       "/data/events.en:" + where(events, "<Date>19") +
           ": warning: event 11 is dated 23, not a festival day (18 to 21 June): it is in no day's list"},
      {"a truncated XML file", [&](Festival& f) { f.write("data/events.en", truncated); },
       "/data/events.en:" + where(truncated + "@", "@") + ": error: an element is not closed here"},
      {"a history file in UTF-8",
       [&](Festival& f) { f.write("data/history2.en", "Page 2\r\nThe town was founded."); },
       "/data/history2.en: error: the text is 8-bit (UTF-8 or ASCII); the program reads UTF-16 "
       "little-endian"},
      {"a missing picture", [&](Festival& f) { f.dropPicture(116); },
       "/resources.dat: error: picture 116 is missing: the store does not have it"},
      {"an animated picture",
       [&](Festival& f) { f.usePicture(123, QUELLAR_SOURCE_DIR "/tests/platform/pictures/animated.gif"); },
       "/resources.dat: warning: picture 123 is an animated GIF: only its first picture is shown"},
      {"an over-wide caption",
       [&](Festival& f) {
         f.write("data/lang.en", replaced(lang, ">Map</btn_map>", ">" + wide + "</btn_map>"));
       },
       "/data/lang.en:" + where(lang, "<btn_map>") + ": warning: caption \"btn_map\" (\"" + wide + "\") is ",
       " px wide, the main screen's button 200 px: the layout cuts it"},
      {"a month word the day buttons cut",
       [&](Festival& f) {
         // Ten letters, where the expected message keeps nine: the case sits one past the limit.
         f.write("data/lang.en", replaced(lang, "<june> June</june>", "<june>Junemonths</june>"));
       },
       "/data/lang.en:" + where(lang, "<june>") +
           ": warning: month word \"Junemonths\" is cut to \"Junemonth\" on the day buttons"},
      {"a caption close to its face's sides",
       [&](Festival& f) {
         // Six letters, so the word is not cut as in the case above and the gap at the sides is
         // what gets reported. The day stands directly before the word, giving "18Junies".
         f.write("data/lang.en", replaced(lang, "<june> June</june>", "<june>Junies</june>"));
       },
       "/data/lang.en:" + where(lang, "<june>") + ": warning: caption \"june\" (\"18Junies\") comes within ",
       " px): it touches the face's edge"},
      {"a place name the title cuts",
       [&](Festival& f) {
         f.write("data/events.ge",
                 replaced(events, ">Old mill<",
                          ">Old water mill by the river under the castle hill on the island<"));
       },
       "/data/events.ge:" + where(events, "<Name>Old") +
           ": warning: name of place 2 (\"Old water mill by the river under the castle hill on the island\") "
           "takes 3 lines of 16 px, the place dialog's title shows 2 whole in its 30 px: the title is cut"},
      {"a map of 2 GiB whose header says 300x200",
       [&](Festival& f) { std::filesystem::resize_file(f.host("data.map"), uint64_t(2) << 30); },
       "/data.map: error: the file has ",
       " bytes after the 300x200 picture its header gives: the program shows no map"},
      {"a store over the cap",
       [&](Festival& f) { std::filesystem::resize_file(f.host("resources.dat"), (uint64_t(256) << 20) + 1); },
       "/resources.dat: error: not an image store: the file is larger than 256 MiB, the most a store may be "
       "(QUELLAR_MAX_STORE_MIB)"},
      {"an event id that is no number",
       [&](Festival& f) { f.write("data/events.en", replaced(events, "id=\"11\"", "id=\"../../x\"")); },
       "/data/events.en:" + where(events, "<Event id=\"11") +
           ": error: event id \"../../x\" is not a plain decimal number from -2147483648 to 2147483647: the "
           "program reads it as 0"},
      {"a place id out of range",
       [&](Festival& f) {
         // Twenty digits, too large even for 64 bits; the expected reading is the largest 32-bit
         // int. Event 11 still names place 2, so other findings may come with this one, which the
         // loop below allows.
         f.write("data/events.en", replaced(events, "id=\"2\"", "id=\"99999999999999999999\""));
       },
       "/data/events.en:" + where(events, "<Place id=\"2") +
           ": error: place id \"99999999999999999999\" is not",
       "the program reads it as 2147483647"},
      {"a history page linked out of the folder",
       [&](Festival& f) {
         // The page has to go first, as create_symlink fails on a name that exists. The target is
         // the picture the fixture converted to the map: a real file, one level above the content
         // folder.
         std::filesystem::remove(f.host("data/history1.en"));
         std::filesystem::create_symlink(f.host("../map.png"), f.host("data/history1.en"));
       },
       "/data/history1.en: error: a link to ",
       "/map.png, outside the content folder: the tools do not read it"},
      {"a declaration around the whole file",
       [&](Festival& f) { f.write("data/events.ru", "<?xml version=\"1.0\"?>\n" + events.substr(3)); },
       "/data/events.ru:2:1: error: the XML declaration holds this outer element, so the program reads "
       "nothing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    Festival festival;
    ASSERT_TRUE(festival.made());
    c.breakIt(festival);
    testtools::Run r = lint(festival.dir());
    // Warnings exit with 1 just as errors do; the bad date is one.
    EXPECT_EQ(r.code, 1) << r.out;
    size_t at = r.out.find(festival.dir() + c.expected);
    // Has to be an ASSERT: substr below throws when at is npos.
    ASSERT_NE(at, std::string::npos) << r.out;
    std::string line = r.out.substr(at, r.out.find('\n', at) - at);
    EXPECT_TRUE(line.ends_with(c.tail)) << line;
  }
}

// The same findings as JSON lines, one object each, with the place as numbers.
TEST(LintTool, WritesJsonLines) {
  Festival festival;
  ASSERT_TRUE(festival.made());
  const std::string events = testlint::eventsText();
  festival.write("data/events.ru", replaced(events, "<Date>18</Date>", "<Date>17</Date>"));
  festival.write("data/history1.ge", "");
  testtools::Run r = lint(festival.dir(), {"--display=qvga", "--format", "json"});
  EXPECT_EQ(r.code, 1) << r.out;
  std::string date = where(events, "<Date>18");
  std::string line = date.substr(0, date.find(':')), column = date.substr(date.find(':') + 1);
  EXPECT_EQ(
      r.out,
      "{\"file\": \"" + festival.dir() + "/data/events.ru\", \"line\": " + line + ", \"column\": " + column +
          ", \"severity\": \"warning\", \"message\": \"event 10 is dated 17, not a festival day (18 to 21 "
          "June): it is in no day's list\"}\n"
          "{\"file\": \"" +
          festival.dir() +
          "/data/history1.ge\", \"line\": 0, \"column\": 0, \"severity\": "
          "\"warning\", \"message\": \"the file is empty: the history page opens empty\"}\n");
}

// The screen decides what fits: the qvga folder's pictures are too small for a vga screen.
TEST(LintTool, ChecksForTheScreenItIsTold) {
  Festival festival;
  ASSERT_TRUE(festival.made());
  testtools::Run r = lint(festival.dir(), {"--display", "vga"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find(
                "/resources.dat: warning: picture 106 (240x268) is smaller than the screen's width (480 px)"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("for 480x640@192"), std::string::npos) << r.out;
}

// Content files are outside input: missing or garbage files are findings, never a crash.
TEST(LintTool, ReportsMissingAndGarbageFiles) {
  support::TempFolder empty;
  // The folder exists but is empty. One run has to report missing files of different kinds, so the
  // tool may not stop at the first.
  testtools::Run none = lint(empty.path());
  EXPECT_EQ(none.code, 1) << none.out;
  for (const char* file :
       {"/resources.dat: error: missing", "/data.map: error: missing", "/data/lang.ru: error: missing",
        "/data/events.ge: error: missing", "/data/history3.en: error: missing"})
    EXPECT_NE(none.out.find(empty.path() + file), std::string::npos) << file << "\n" << none.out;

  Festival festival;
  ASSERT_TRUE(festival.made());
  std::string garbage;
  // The same bytes on each run. 7919 % 251 is 138, so they go 0, 138, 25, 163 and so on through
  // the values 0 to 250 before repeating, zero bytes and newlines among them.
  for (int i = 0; i < 3000; ++i) garbage += static_cast<char>((i * 7919) % 251);
  for (const char* file : {"resources.dat", "data.map", "data/lang.en", "data/events.en", "data/history1.en"})
    festival.write(file, garbage);
  testtools::Run r = lint(festival.dir());
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("/resources.dat: error: not an image store"), std::string::npos) << r.out;
  // The sizes after this text come from the garbage, so the match stops before them.
  EXPECT_NE(r.out.find("/data.map: error: the header gives a size of"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("/data/history1.en: error: byte "), std::string::npos) << r.out;
}

TEST(LintTool, WrongUsageExitsWithTwo) {
  Festival festival;
  // In turn: no folder, an unknown screen, an unknown format, an unknown option and two folders.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--display", "huge", festival.dir()},
      {"--format", "xml", festival.dir()},
      {"--fast", festival.dir()},
      {festival.dir(), festival.dir()},
  };
  for (const auto& args : cases) {
    // Calls run directly because lint() would add a folder, and the first case needs none.
    testtools::Run r = run(tool("quellar-lint"), args);
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find("Usage: quellar-lint"), std::string::npos) << r.out;
  }
}

}  // namespace
