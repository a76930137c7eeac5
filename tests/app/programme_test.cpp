// The programme screen through the input script: the day buttons and the arrow keys with exactly one
// day pressed, the day list's scrolling, and the map link's round trip back to the same day and row.
#include <gtest/gtest.h>

#include "tests/app/program_run.h"
#include "tests/app/snapshot.h"
#include "tests/app/window_tree.h"

namespace apptest {
namespace {

// Qvga: the programme button, and a tap on the day list's first visible row's map link.
constexpr const char* kOpenProgramme = "wait 5000\ntap 120 190\n";

// The face colour of each day button in the snapshot, read below its caption.
std::vector<unsigned> dayFaces(const Snapshot& shot, const WindowTree& tree) {
  std::vector<unsigned> faces;
  for (int i = 0; i < 4; ++i) {
    Rect r = tree.controlRect(33010 + i);
    faces.push_back(shot.pixel(r.right - 3, r.bottom - 3));
  }
  return faces;
}

std::vector<unsigned> pressed(int day) {
  std::vector<unsigned> faces(4, kDayFace);
  faces[size_t(day)] = kDayFacePressed;
  return faces;
}

struct DayStep {
  const char* input;
  int day;  // the day pressed afterwards
};

TEST(Programme, DayButtonsAndArrowKeysKeepExactlyOneDayPressed) {
  ProgramSession session(kQvga);
  ToolRun layout = session.run(std::string(kOpenProgramme) + "windows " + session.out("layout.json") + "\n");
  ASSERT_EQ(layout.code, 0) << layout.output;
  WindowTree tree(session.out("layout.json"));
  ASSERT_EQ(tree.screen(), "program");
  auto tapDay = [&](int i) {
    Rect r = tree.controlRect(33010 + i);
    return "tap " + std::to_string(r.centreX()) + " " + std::to_string(r.centreY());
  };
  const std::string day3 = tapDay(3), day1 = tapDay(1);
  const DayStep steps[] = {
      {"", 0},           {"key left", 0}, {"key right", 1},  {"key right\nkey right", 3}, {"key right", 3},
      {day1.c_str(), 1}, {"key left", 0}, {day3.c_str(), 3}, {"key up\nkey down", 3}};
  std::string script = kOpenProgramme;
  for (size_t i = 0; i < std::size(steps); ++i)
    script +=
        std::string(steps[i].input) + "\nsnapshot " + session.out("step" + std::to_string(i) + ".png") + "\n";
  ToolRun run = session.run(script);
  ASSERT_EQ(run.code, 0) << run.output;
  for (size_t i = 0; i < std::size(steps); ++i) {
    Snapshot shot = readSnapshot(session.out("step" + std::to_string(i) + ".png"));
    EXPECT_EQ(dayFaces(shot, tree), pressed(steps[i].day)) << "after '" << steps[i].input << "'";
  }
}

TEST(Programme, UpAndDownScrollTheDayList) {
  ProgramSession session(kQvga);
  ToolRun run = session.run(std::string(kOpenProgramme) + "windows " + session.out("tree.json") +
                            "\nsnapshot " + session.out("top.png") + "\nkey down\nsnapshot " +
                            session.out("down.png") + "\nkey up\nsnapshot " + session.out("up.png") +
                            "\nkey up\nsnapshot " + session.out("again.png") + "\n");
  ASSERT_EQ(run.code, 0) << run.output;
  Rect list = WindowTree(session.out("tree.json")).controlRect(1);
  ASSERT_GT(list.height(), 0);
  auto part = [&](const char* name) { return readSnapshot(session.out(name)).part(list); };
  EXPECT_NE(part("top.png"), part("down.png"));
  EXPECT_EQ(part("top.png"), part("up.png"));
  EXPECT_EQ(part("top.png"), part("again.png")) << "up at the top changes nothing";
}

TEST(Programme, TheMapLinkLeadsToTheMapAndOkBackToTheSameDayAndRow) {
  ProgramSession session(kQvga);
  ToolRun first = session.run(std::string(kOpenProgramme) + "windows " + session.out("tree.json") + "\n");
  ASSERT_EQ(first.code, 0) << first.output;
  Rect list = WindowTree(session.out("tree.json")).controlRect(1);
  // The first visible row's map link: its bottom right corner, 40 pixels from the right and 8 above the
  // bottom of the row of 80 (96 dpi).
  std::string link = "tap " + std::to_string(list.right - 40) + " " + std::to_string(list.top + 80 - 8);
  ToolRun run =
      session.run(std::string(kOpenProgramme) + "key right\nkey left\nkey down\nkey down\nsnapshot " +
                  session.out("before.png") + "\n" + link + "\nwindows " + session.out("map.json") +
                  "\nsnapshot " + session.out("map.png") + "\nok\nwindows " + session.out("back.json") +
                  "\nsnapshot " + session.out("back.png") + "\n");
  ASSERT_EQ(run.code, 0) << run.output;
  WindowTree map(session.out("map.json")), back(session.out("back.json"));
  EXPECT_EQ(map.screen(), "map");
  EXPECT_TRUE(map.okShown());
  EXPECT_EQ(back.screen(), "program");
  Snapshot before = readSnapshot(session.out("before.png")), after = readSnapshot(session.out("back.png"));
  EXPECT_EQ(before.part(list), after.part(list)) << "the same day and the same first row";
  EXPECT_EQ(before.rgb, after.rgb);
}

TEST(Programme, OtherWaysIntoTheMapLeadBackToMain) {
  ProgramSession session(kQvga);
  // From the programme through the full menu's map item, then ok.
  ToolRun run = session.run(std::string(kOpenProgramme) +
                            "softkey right\nkey down\nkey down\nkey down\nkey return\n"
                            "windows " +
                            session.out("map.json") + "\nok\nwindows " + session.out("back.json") + "\n");
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(WindowTree(session.out("map.json")).screen(), "map");
  EXPECT_EQ(WindowTree(session.out("back.json")).screen(), "main");
}

}  // namespace
}  // namespace apptest
