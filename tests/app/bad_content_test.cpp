// The program on content that is missing or broken, and under input of any sort: it starts, shows what
// it can, never crashes, and always shows exactly one screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "tests/app/program_run.h"
#include "tests/app/window_tree.h"

namespace apptest {
namespace {

// Every screen in turn, with a dump of each (qvga: main buttons at y 130, 190 and 240), then a language
// switch and the menu's exit. Without pictures the buttons have no size: only Main can be seen then.
std::string visitEveryScreen(const ProgramSession& session) {
  std::string script =
      "windows " + session.out("start.json") + "\nwait 5000\nwindows " + session.out("main.json") + "\n";
  const char* screens[] = {"tap 120 130", "tap 120 190", "tap 120 240"};
  for (int i = 0; i < 3; ++i)
    script += std::string(screens[i]) + "\nwindows " + session.out("screen" + std::to_string(i) + ".json") +
              "\nkey down\nkey right\ntap 230 13\n";  // ok, where the bar shows it
  return script + "softkey right\nwindows " + session.out("menu.json") +
         "\nkey up\nkey up\nkey up\nkey up\nkey right\nkey down\nkey return\nwindows " +
         session.out("english.json") + "\nsoftkey right\nkey up\nkey return\nexpect-exit\n";
}

void expectEveryScreen(const ProgramSession& session, const std::string& what, bool withPictures = true) {
  EXPECT_EQ(WindowTree(session.out("start.json")).screen(), "start") << what;
  EXPECT_EQ(WindowTree(session.out("main.json")).screen(), "main") << what;
  EXPECT_EQ(WindowTree(session.out("english.json")).screen(), "main") << what;
  const char* names[] = {"history", "program", "map"};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(WindowTree(session.out("screen" + std::to_string(i) + ".json")).screen(),
              withPictures ? names[i] : "main")
        << what;
}

TEST(BadContent, AnEmptyContentFolderShowsTheKeys) {
  ProgramSession session(kQvga, false);
  ToolRun run = session.run(visitEveryScreen(session));
  ASSERT_EQ(run.code, 0) << run.output;
  expectEveryScreen(session, "empty folder", false);
  WindowTree menu(session.out("menu.json"));
  EXPECT_EQ(menu.menuItems(), (std::vector<std::string>{"language", "menu_contacts", "menu_about", "exit"}));
  EXPECT_EQ(menu.softKeyText(), "menu");
  // Buttons without pictures are 0 x 0, but their captions still come from the table.
  EXPECT_EQ(WindowTree(session.out("screen0.json")).control(33001)["text"].text, "btn_history1");
}

TEST(BadContent, AnyOneFileMissing) {
  const char* files[] = {"resources.dat", "data.map", "data/lang.ru", "data/events.ru", "data"};
  for (const char* file : files) {
    ProgramSession session(kQvga);
    std::filesystem::remove_all(session.content() + "/" + file);
    ToolRun run = session.run(visitEveryScreen(session));
    ASSERT_EQ(run.code, 0) << file << ": " << run.output;
    expectEveryScreen(session, file, std::string(file) != "resources.dat");
  }
}

TEST(BadContent, BrokenFilesOfEveryKind) {
  struct Broken {
    const char* file;
    std::string bytes;
  } cases[] = {
      {"resources.dat", "MZ\x90\0garbage"},
      {"data.map", std::string("\xff\xff\xff\x7f\xff\xff\xff\x7f", 8)},
      {"data.map", std::string("\x10\0\0\0\x10\0\0\0", 8) + "short"},
      {"data/lang.ru", "<strings><menu>Me"},
      {"data/events.ru", "<Festival><Events><Event id=\"1\"><Date>18</Date><POI>99</POI><Time>25:99-"},
      {"data/events.ru", std::string(100000, '<')},
  };
  for (const Broken& c : cases) {
    ProgramSession session(kQvga);
    std::ofstream(session.content() + "/" + c.file, std::ios::binary) << c.bytes;
    ToolRun run = session.run(visitEveryScreen(session));
    ASSERT_EQ(run.code, 0) << c.file << ": " << run.output;
    expectEveryScreen(session, c.file, std::string(c.file) != "resources.dat");
  }
}

// Fast and odd input: taps anywhere (the start screen, the bars, an open menu), often where the ok
// button and the menu key are, drags off the screen, keys while a menu is open; after every few steps
// exactly one screen is shown. A run may end early by choosing exit from the menu.
std::string randomInput(std::mt19937& random, const ProgramSession& session, int dumps) {
  const Display& d = session.display();
  int bar = d.bar;
  const char* keys[] = {"up", "down", "left", "right", "return", "escape"};
  auto number = [&](int limit) { return std::to_string(random() % unsigned(limit)); };
  std::string script;
  for (int dump = 0; dump < dumps; ++dump) {
    for (int step = 0; step < 6; ++step) {
      switch (random() % 6) {
        case 0:
          script += "tap " + number(d.width) + " " + number(d.height) + "\n";
          break;
        case 1:  // the ok button's corner
          script += "tap " + std::to_string(d.width - 1 - int(random() % 30)) + " " + number(bar) + "\n";
          break;
        case 2:  // the menu key's corner
          script += "tap " + std::to_string(d.width - 1 - int(random() % 50)) + " " +
                    std::to_string(d.height - 1 - int(random() % unsigned(bar))) + "\n";
          break;
        case 3:
          script += "drag " + number(d.width) + " " + number(d.height) + " " + (random() % 2 ? "0" : "239") +
                    " " + number(d.height) + " 3\n";
          break;
        case 4:
          script += std::string("key ") + keys[random() % std::size(keys)] + "\n";
          break;
        default:
          script += "wait " + number(3000) + "\n";
      }
    }
    script += "windows " + session.out("dump" + std::to_string(dump) + ".json") + "\n";
  }
  return script;
}

TEST(BadInput, AnyInputSequenceLeavesExactlyOneScreen) {
  constexpr int kDumps = 30;
  int seen = 0;
  for (unsigned seed = 1; seed <= 6; ++seed) {
    ProgramSession session(kQvga);
    std::mt19937 random(seed);
    ToolRun run = session.run(randomInput(random, session, kDumps));
    ASSERT_TRUE(run.code == 0 || run.output.find("the program ended") != std::string::npos)
        << "seed " << seed << ": " << run.output;
    for (int dump = 0; dump < kDumps; ++dump) {
      std::string file = session.out("dump" + std::to_string(dump) + ".json");
      if (!std::filesystem::exists(file)) break;
      ++seen;
      std::string screen = WindowTree(file).screen();
      EXPECT_NE(screen, "mixed") << "seed " << seed << ", dump " << dump;
    }
  }
  EXPECT_GT(seen, 40) << "the runs ended too early to tell";
}

}  // namespace
}  // namespace apptest
