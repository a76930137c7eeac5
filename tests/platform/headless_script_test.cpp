/*
 * Runs script text through parseScript under the name s.txt with a 480x640 screen, and checks
 * either the commands that come out or the message that refuses the text. Points are checked
 * against the screen size during parsing, so a bad one is reported before anything is run.
 * Messages start with the script's name and a line number, and the commands keep their line
 * numbers too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/script.h"

namespace {

using plat::ScriptCommand;
using Kind = ScriptCommand::Kind;

// A failed parse is recorded but does not stop the test, because gtest's ASSERT macros cannot be
// used in a function that returns a value. The caller then gets whatever commands were filled in.
std::vector<ScriptCommand> parseGood(const std::string& text) {
  std::vector<ScriptCommand> commands;
  std::string error;
  EXPECT_TRUE(plat::parseScript(text, "s.txt", 480, 640, commands, error)) << error;
  return commands;
}

TEST(HeadlessScript, EveryCommand) {
  std::vector<ScriptCommand> c = parseGood(
      "# a whole run\n"
      "tap 10 20\n"
      "down 1 2\r\n"
      "  move\t3 4   # comment after a command\n"
      "up 479 639\n"
      "\n"
      "drag 0 0 100 50\n"
      "drag 0 0 100 50 3\n"
      "key up\nkey down\nkey left\nkey right\nkey return\nkey escape\n"
      "softkey left\nsoftkey right\nok\n"
      "wait 5000\nsleep 0\n"
      "snapshot out/a.png\nwindows out/a.json\n"
      "expect-exit\n"
      "# only comments may follow\n");
  // Stops the test on a wrong count, since the checks below index up to c[19].
  ASSERT_EQ(c.size(), 20u);
  EXPECT_EQ(c[0].kind, Kind::Tap);
  EXPECT_EQ(c[0].line, 2);
  EXPECT_EQ(c[0].x1, 10);
  EXPECT_EQ(c[0].y1, 20);
  EXPECT_EQ(c[1].kind, Kind::Down);
  EXPECT_EQ(c[2].kind, Kind::Move);
  EXPECT_EQ(c[2].x1, 3);
  EXPECT_EQ(c[2].y1, 4);
  // Its point (479, 639) is the last pixel of the screen: 480 or 640 would be refused.
  EXPECT_EQ(c[3].kind, Kind::Up);
  EXPECT_EQ(c[3].line, 5);
  EXPECT_EQ(c[4].kind, Kind::Drag);
  // The step count was left out on this drag, so the default of 10 applies; the next one gives 3.
  EXPECT_EQ(c[4].steps, 10);
  EXPECT_EQ(c[4].x2, 100);
  EXPECT_EQ(c[4].y2, 50);
  EXPECT_EQ(c[5].steps, 3);
  // Windows virtual-key codes in the order of the script's key lines: up, down, left, right,
  // return, escape.
  const unsigned keys[] = {0x26, 0x28, 0x25, 0x27, 0x0D, 0x1B};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(c[6 + i].kind, Kind::Key);
    EXPECT_EQ(c[6 + i].key, keys[i]);
  }
  EXPECT_EQ(c[12].kind, Kind::SoftKey);
  EXPECT_FALSE(c[12].right);
  EXPECT_TRUE(c[13].right);
  EXPECT_EQ(c[14].kind, Kind::Ok);
  EXPECT_EQ(c[15].kind, Kind::Wait);
  EXPECT_EQ(c[15].ms, 5000);
  EXPECT_EQ(c[16].kind, Kind::Sleep);
  EXPECT_EQ(c[17].kind, Kind::Snapshot);
  EXPECT_EQ(c[17].file, "out/a.png");
  EXPECT_EQ(c[18].kind, Kind::Windows);
  EXPECT_EQ(c[18].file, "out/a.json");
  EXPECT_EQ(c[19].kind, Kind::ExpectExit);
  EXPECT_EQ(c[19].line, 22);
}

TEST(HeadlessScript, EmptyScriptHasNoCommands) {
  EXPECT_TRUE(parseGood("").empty());
  EXPECT_TRUE(parseGood("\n# nothing\n   \n").empty());
}

TEST(HeadlessScript, BadLinesNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"tapp 1 2", "s.txt:1: unknown command 'tapp'"},
      {"TAP 1 2", "s.txt:1: unknown command 'TAP'"},
      {"tap 1 2\n\ntap 1", "s.txt:3: tap takes 2 arguments, not 1"},
      {"tap 1 2 3", "s.txt:1: tap takes 2 arguments, not 3"},
      {"tap", "s.txt:1: tap takes 2 arguments, not 0"},
      {"tap a b", "s.txt:1: expected a point X Y in screen pixels, not 'a b'"},
      {"tap 1.5 2", "s.txt:1: expected a point"},
      {"tap -1 2", "s.txt:1: coordinates must be from 0 to 65535"},
      {"tap 480 10", "s.txt:1: point (480, 10) is off the 480x640 screen"},
      {"up 10 640", "s.txt:1: point (10, 640) is off the 480x640 screen"},
      {"tap 99999999999999999999 1", "s.txt:1: expected a point"},
      {"drag 1 2 3", "s.txt:1: drag takes 4 to 5 arguments, not 3"},
      {"drag 1 2 3 4 0", "s.txt:1: drag steps must be a number from 1 to 10000"},
      {"drag 1 2 3 900", "s.txt:1: point (3, 900) is off"},
      {"key space", "s.txt:1: unknown key 'space'"},
      {"key", "s.txt:1: key takes 1 argument, not 0"},
      {"softkey middle", "s.txt:1: softkey takes left or right, not 'middle'"},
      {"ok now", "s.txt:1: ok takes 0 arguments, not 1"},
      {"wait", "s.txt:1: wait takes 1 argument, not 0"},
      {"wait -5", "s.txt:1: wait takes milliseconds from 0 to 86400000, not '-5'"},
      {"sleep 86400001", "s.txt:1: sleep takes milliseconds"},
      {"wait 1s", "s.txt:1: wait takes milliseconds"},
      {"snapshot", "s.txt:1: snapshot takes 1 argument, not 0"},
      {"windows a b", "s.txt:1: windows takes 1 argument, not 2"},
      {"expect-exit\ntap 1 1", "s.txt:2: nothing may follow expect-exit (line 1)"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptCommand> commands;
    std::string error;
    EXPECT_FALSE(plat::parseScript(c.text, "s.txt", 480, 640, commands, error)) << c.text;
    // Only the start of the message is compared, cut to the length of the expected text, so a case
    // may leave out the tail. A message shorter than expected still fails.
    EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << c.text;
  }
}

}  // namespace
