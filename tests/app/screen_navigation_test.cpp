// The program's screens on the headless device, driven by an input script as a visitor would: the start
// screen and its ways to Main, the three main buttons, the ok button's way back and the ways out.
#include <gtest/gtest.h>

#include "tests/app/program_run.h"
#include "tests/app/window_tree.h"

namespace apptest {
namespace {

TEST(StartScreen, LastsFiveSecondsThenMain) {
  ProgramSession session(kQvga);
  ASSERT_EQ(session.error(), "");
  ToolRun run = session.run("windows " + session.out("first.json") + "\nwait 4990\nwindows " +
                            session.out("before.json") + "\nwait 20\nwindows " + session.out("after.json") +
                            "\nsnapshot " + session.out("main.png") + "\n");
  ASSERT_EQ(run.code, 0) << run.output;
  WindowTree first(session.out("first.json")), before(session.out("before.json")),
      after(session.out("after.json"));
  for (const WindowTree* start : {&first, &before}) {
    EXPECT_EQ(start->screen(), "start");
    EXPECT_TRUE(start->okShown());
    EXPECT_EQ(start->softKeyState(), "hidden") << "no menu on the start screen";
  }
  EXPECT_EQ(after.screen(), "main");
  EXPECT_FALSE(after.okShown());
  EXPECT_EQ(after.softKeyText(), "Меню");
  EXPECT_EQ(after.softKeyState(), "enabled");
  EXPECT_FALSE(after.root()["busy"].boolean);
}

// Each way to end the start screen early, and what follows: the timer's later message changes nothing.
TEST(StartScreen, EndsEarlyByATapOrOk) {
  for (const char* ending : {"tap 120 150", "ok", "drag 10 100 200 300", "key up\nkey return\ntap 5 40"}) {
    ProgramSession session(kQvga);
    ToolRun run = session.run(std::string(ending) + "\nwindows " + session.out("early.json") +
                              "\nwait 6000\nwindows " + session.out("later.json") + "\n");
    ASSERT_EQ(run.code, 0) << ending << ": " << run.output;
    EXPECT_EQ(WindowTree(session.out("early.json")).screen(), "main") << ending;
    EXPECT_EQ(WindowTree(session.out("later.json")).screen(), "main") << ending;
  }
}

struct MainButton {
  int id;
  const char* screen;
};

TEST(MainScreen, EachButtonOpensItsScreenAndOkLeadsBack) {
  for (MainButton button :
       {MainButton{32781, "history"}, MainButton{32780, "program"}, MainButton{32779, "map"}}) {
    ProgramSession session(kVga);
    session.run("wait 5000\nwindows " + session.out("main.json") + "\n");
    Rect r = WindowTree(session.out("main.json")).controlRect(button.id);
    ASSERT_GT(r.width(), 0) << button.screen;
    ToolRun run = session.run("wait 5000\ntap " + std::to_string(r.centreX()) + " " +
                              std::to_string(r.centreY()) + "\nwindows " + session.out("screen.json") +
                              "\nsnapshot " + session.out(std::string(button.screen) + ".png") +
                              "\nok\nwindows " + session.out("back.json") + "\n");
    ASSERT_EQ(run.code, 0) << run.output;
    WindowTree screen(session.out("screen.json"));
    EXPECT_EQ(screen.screen(), button.screen);
    EXPECT_TRUE(screen.okShown());
    EXPECT_EQ(screen.softKeyState(), "enabled");
    EXPECT_EQ(WindowTree(session.out("back.json")).screen(), "main") << "ok on " << button.screen;
  }
}

TEST(MainScreen, TheMenusExitEndsTheProgram) {
  // The exit item is the last of both menus: the short one on Main, the full one on the map.
  const char* exits[] = {"softkey right\nkey up\nkey return",
                         "tap 120 240\nsoftkey right\nkey up\nkey return"};
  for (const char* exit : exits) {
    ProgramSession session(kQvga);
    ToolRun run = session.run(std::string("wait 5000\n") + exit + "\nexpect-exit\n");
    EXPECT_EQ(run.code, 0) << exit << ": " << run.output;
  }
}

}  // namespace
}  // namespace apptest
