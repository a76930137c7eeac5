// Where the layout puts every control, as the window tree gives it (screen coordinates, below the
// navigation bar): the worked examples at 240x320@96 and 800x480@192 and a table for each profile.
#include <gtest/gtest.h>

#include "tests/app/program_run.h"
#include "tests/app/window_tree.h"

namespace apptest {
namespace {

// The dump is taken without any wait, while the start screen is up and no control is shown;
// controlRect finds hidden controls too. If the run leaves no dump, the tree is null and every
// rectangle reads as zeros, so the callers' comparisons fail as well.
WindowTree layoutOf(ProgramSession& session) {
  ToolRun run = session.run("windows " + session.out("layout.json") + "\n");
  EXPECT_EQ(run.code, 0) << run.output;
  return WindowTree(session.out("layout.json"));
}

TEST(ScreenLayout, MainButtonsOfTheWorkedExamples) {
  struct Example {
    Display display;
    // The buttons are centred: (240 - 120) / 2 = 60 and (800 - 240) / 2 = 280. The width doubles
    // at 192 dpi but the height does not, so the tops step by 58 in both examples, 50 for the face
    // and 8 between.
    int x, width, top[3];  // faces 50 high, 120 (96 dpi) wide
  } examples[] = {{kQvga, 60, 120, {106, 164, 222}}, {{800, 480, 192, 52}, 280, 240, {252, 310, 368}}};
  for (const Example& e : examples) {
    ProgramSession session(e.display);
    WindowTree tree = layoutOf(session);
    // The ids count down from 32781 at the top to 32779 at the bottom.
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(tree.controlRect(32781 - i), (Rect{e.x, e.top[i], e.x + e.width, e.top[i] + kMainFaceHeight}))
          << e.display.option() << " button " << i;
  }
}

// Of each button group only the ends are kept. At kQvga the four day buttons run from x 10 to x
// 163, three steps of 51: a 50-wide face and a gap of 1. Rectangles of different screens may
// overlap, as firstPage and firstMain do.
struct ProfileLayout {
  Display display;
  Rect dayList, textView, placeList, firstDay, lastDay, firstPage, lastPage, firstMain;
};

// Worked out by hand from the layout's constants for each profile.
const ProfileLayout kLayouts[] = {
    {kQvga,
     {10, 66, 230, 276},
     {15, 41, 225, 276},
     {15, 66, 225, 276},
     {10, 41, 60, 63},
     {163, 41, 213, 63},
     {40, 48, 200, 108},
     {40, 172, 200, 232},
     {60, 106, 180, 156}},
    {kVga,
     {20, 132, 460, 552},
     {30, 82, 450, 552},
     {30, 132, 450, 552},
     {20, 82, 120, 126},
     {326, 82, 426, 126},
     {80, 96, 400, 216},
     {80, 344, 400, 464},
     {120, 212, 360, 262}},
    {kWvga,
     {20, 136, 460, 702},
     {30, 88, 450, 712},
     {30, 142, 450, 692},
     {20, 86, 120, 130},
     {326, 86, 426, 130},
     {80, 132, 400, 252},
     {80, 380, 400, 500},
     {120, 252, 360, 302}},
    {kKiosk,
     {10, 68, 790, 351},
     {15, 44, 785, 356},
     {15, 71, 785, 346},
     {10, 43, 60, 65},
     {163, 43, 213, 65},
     {320, 66, 480, 126},
     {320, 190, 480, 250},
     {340, 126, 460, 176}},
};

TEST(ScreenLayout, EveryControlAtEachProfile) {
  for (const ProfileLayout& p : kLayouts) {
    ProgramSession session(p.display);
    WindowTree tree = layoutOf(session);
    std::string profile = p.display.option();
    EXPECT_EQ(tree.controlRect(1), p.dayList) << profile;
    EXPECT_EQ(tree.controlRect(21), p.textView) << profile;
    EXPECT_EQ(tree.controlRect(2), p.placeList) << profile;
    EXPECT_EQ(tree.controlRect(33010), p.firstDay) << profile;
    EXPECT_EQ(tree.controlRect(33013), p.lastDay) << profile;
    EXPECT_EQ(tree.controlRect(33001), p.firstPage) << profile;
    EXPECT_EQ(tree.controlRect(33003), p.lastPage) << profile;
    EXPECT_EQ(tree.controlRect(32781), p.firstMain) << profile;
    // The maps take the client area: the screen between the navigation bar and the menu bar.
    int bar = p.display.bar;
    // One bar height comes off each end, so both bars must be equally tall.
    EXPECT_EQ(tree.controlRect(200), (Rect{0, bar, p.display.width, p.display.height - bar})) << profile;
    Rect mini = tree.controlRect(201);
    EXPECT_EQ(mini.right, p.display.width) << profile << ": the mini-map in the bottom right corner";
    EXPECT_EQ(mini.bottom, p.display.height - bar) << profile;
  }
}

TEST(ScreenLayout, EachControlOnceAndTheCloseButtonsOutOfSight) {
  ProgramSession session(kVga);
  WindowTree tree = layoutOf(session);
  std::vector<int> ids;
  for (const Json& control : tree.mainWindow()["children"].items) ids.push_back(control["id"].integer());
  // Sorting takes z-order out of the comparison; a control created twice would still show up as a
  // repeated id.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 21, 200, 201, 32779, 32780, 32781, 33001, 33002, 33003, 33010, 33011,
                                   33012, 33013}));
  int closeButtons = 0;
  for (const Json& w : tree.root()["windows"].items) {
    if (w["text"].text != " ") continue;
    ++closeButtons;
    EXPECT_FALSE(w["shown"].boolean) << "a detached close button is never seen";
  }
  // Without this count the loop would also pass when no window has the one-space text.
  EXPECT_EQ(closeButtons, 2);
}

}  // namespace
}  // namespace apptest
