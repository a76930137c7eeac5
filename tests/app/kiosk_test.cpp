// Kiosk operation through the input script: no exit item, and the return to the start state after the
// idle time from wherever a visitor left the kiosk, on the headless display's virtual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/app/program_run.h"
#include "tests/app/snapshot.h"
#include "tests/app/window_tree.h"

namespace apptest {
namespace {

using Texts = std::vector<std::string>;
// Within this unnamed namespace the name hides the display constant kKiosk of apptest; here it is
// an option list, and the tests run on kQvga.
const std::vector<std::string> kKiosk = {"--kiosk"};

// Qvga: the main screen's programme and map buttons.
constexpr const char* kStart = "wait 5000\n";
// These taps are screen positions on the 240x320 main screen, so a script must be back on that
// screen before it uses either of them.
constexpr const char* kProgramme = "tap 120 190\n";
constexpr const char* kMap = "tap 120 247\n";
// The short menu's language submenu, from its first item down to English or German.
constexpr const char* kToEnglish = "softkey right\nkey down\nkey right\nkey down\nkey return\n";
// The language item comes first in the short menu with and without --kiosk, so the same keys work
// in both modes. One more key down than for English reaches German.
constexpr const char* kToGerman = "softkey right\nkey down\nkey right\nkey down\nkey down\nkey return\n";
// Longer than the default idle time of 90 seconds.
constexpr const char* kWalkAway = "wait 600000\n";

// Reads the bytes unchanged, so two results can be compared for equality; a file that cannot be
// opened gives an empty string.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Collects the dialogs that are shown, skipping hidden ones. The result points at entries rather
// than copying them, so use it only while the tree lives.
std::vector<const Json*> dialogs(const WindowTree& tree) {
  std::vector<const Json*> found;
  for (const Json& w : tree.root()["windows"].items)
    if (w["class"].text == "Dialog" && w["shown"].boolean) found.push_back(&w);
  return found;
}

TEST(Kiosk, HasNoExitItem) {
  struct Case {
    std::vector<std::string> options;
    Texts shortMenu, fullMenu;
  } cases[] = {
      {{},
       {"Язык", "Контакты", "О программе", "Выход"},
       {"История", "Программа", "Карта", "-", "Язык", "Контакты", "О программе", "Выход"}},
      {kKiosk,
       {"Язык", "Контакты", "О программе"},
       {"История", "Программа", "Карта", "-", "Язык", "Контакты", "О программе"}},
  };
  // Each case gets its own session, so nothing stored by one run reaches the next. The number of
  // options, 0 or 1, tells in a failure which case it was.
  for (const Case& c : cases) {
    ProgramSession session(kQvga);
    // The escape closes the short menu first, so that the tap reaches the programme button; the
    // full menu is then opened from the programme screen.
    ToolRun run = session.run(std::string(kStart) + "softkey right\nwindows " + session.out("short.json") +
                                  "\nkey escape\n" + kProgramme + "softkey right\nwindows " +
                                  session.out("full.json") + "\n",
                              c.options);
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(WindowTree(session.out("short.json")).menuItems(), c.shortMenu) << c.options.size();
    EXPECT_EQ(WindowTree(session.out("full.json")).menuItems(), c.fullMenu) << c.options.size();
  }
}

// A fresh kiosk's main screen, its programme and its map, pictured as every idle return must leave them.
std::string pictureStart(const ProgramSession& session, const std::string& prefix) {
  auto shot = [&](const char* name) { return "snapshot " + session.out(prefix + name) + "\n"; };
  // Each ok goes back to the main screen, where the next tap finds its button. The script
  // therefore has to start on the main screen, and it ends there too.
  return "windows " + session.out(prefix + "main.json") + "\n" + shot("main.png") + kProgramme +
         shot("programme.png") + "ok\n" + kMap + shot("map.png") + "ok\n";
}

// Compares with the pictures saved under the prefix "fresh-", so the run that makes them must come
// first.
void expectStart(const ProgramSession& session, const std::string& prefix) {
  WindowTree main(session.out(prefix + "main.json"));
  EXPECT_EQ(main.screen(), "main") << prefix;
  EXPECT_TRUE(dialogs(main).empty()) << prefix;
  EXPECT_TRUE(main.root()["popup"].isNull()) << prefix;
  EXPECT_EQ(main.softKeyText(), "Menü") << prefix << ": the language the kiosk started with";
  for (const char* name : {"main.png", "programme.png", "map.png"})
    EXPECT_EQ(readSnapshot(session.out(prefix + name)).rgb,
              readSnapshot(session.out(std::string("fresh-") + name)).rgb)
        << prefix << name << ": the first day, the list at its top, the map at its start offset";
}

TEST(Kiosk, AnIdleKioskReturnsToItsStartState) {
  // In the submenu case three ups from the bottom of the kiosk's full menu pass the about and
  // contacts items and stop on the language item, whose submenu key right opens.
  struct Case {
    const char* name;
    std::string visit;  // from the main screen in English
    size_t dialogs;     // open when the visitor walks away
    bool menu;
  } cases[] = {
      {"event-page", std::string(kProgramme) + "key right\nkey right\nkey down\ntap 60 120\n", 1, false},
      {"place", std::string(kProgramme) + "key down\ntap 190 218\ntap 120 160\ntap 45 116\n", 2, false},
      {"submenu",
       std::string(kProgramme) +
           "key right\nkey down\nkey down\nsoftkey right\nkey up\nkey up\nkey up\nkey right\n",
       0, true},
  };
  ProgramSession session(kQvga);
  // Run without --kiosk so that the switch is written to the registry file. Every later run of
  // this session then starts in German, which makes a language left over from an English visit
  // show up.
  ToolRun german = session.run(std::string(kStart) + kToGerman);  // stored: a kiosk starts in German
  ASSERT_EQ(german.code, 0) << german.output;
  ToolRun fresh = session.run(kStart + pictureStart(session, "fresh-"), kKiosk);
  ASSERT_EQ(fresh.code, 0) << fresh.output;
  // Read after the fresh run and before the first visit, so the comparison at the end covers
  // exactly what the visits might write.
  std::string registry = fileText(session.registryFile());
  for (const Case& c : cases) {
    std::string prefix = std::string(c.name) + "-";
    // The window dump comes before the wait and records what the visitor left open. The 600
    // seconds of waiting far exceed the 90 of the idle time, and the pictures after it rely on the
    // main screen being back.
    ToolRun run =
        session.run(std::string(kStart) + kToEnglish + c.visit + "windows " +
                        session.out(prefix + "left.json") + "\n" + kWalkAway + pictureStart(session, prefix),
                    kKiosk);
    ASSERT_EQ(run.code, 0) << c.name << ": " << run.output;
    WindowTree left(session.out(prefix + "left.json"));
    EXPECT_EQ(dialogs(left).size(), c.dialogs) << c.name;
    // The popup's open entry is null when no menu is up, hence the negated flag.
    EXPECT_EQ(left.root()["popup"]["open"].isNull(), !c.menu) << c.name;
    if (c.dialogs == 0) {
      EXPECT_EQ(left.softKeyText(), "Menu") << c.name << ": the visitor's language";
    }
    expectStart(session, prefix);
  }
  EXPECT_EQ(fileText(session.registryFile()), registry) << "the stored language stays";
}

// With an idle time of 60 seconds, the first dump comes 100 seconds after the tap but 50 after the
// key, so the programme stays only if the key restarted the count. Another 20 seconds make 70
// since the key, and the main screen must be back.
TEST(Kiosk, InputPutsTheIdleReturnOff) {
  ProgramSession session(kQvga);
  ToolRun run =
      session.run(std::string(kStart) + kProgramme + "wait 50000\nkey down\nwait 50000\nwindows " +
                      session.out("kept.json") + "\nwait 20000\nwindows " + session.out("back.json") + "\n",
                  {"--kiosk", "--idle", "60"});
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(WindowTree(session.out("kept.json")).screen(), "program") << "60 seconds since the key";
  EXPECT_EQ(WindowTree(session.out("back.json")).screen(), "main");
}

}  // namespace
}  // namespace apptest
