// The program on the content folder the device finds by itself (the demo festival of the profile), along
// the visitor's path of the run command: start, main, history, the programme and a day, the map and a
// language switch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/app/program_run.h"
#include "tests/app/window_tree.h"

namespace apptest {
namespace {

TEST(DemoWalk, TheVisitorsPathOnTheFoundContent) {
  ASSERT_TRUE(std::filesystem::exists(std::string(QUELLAR_BINARY_DIR) + "/demo/qvga/resources.dat"))
      << "the build makes the demo festival";
  support::TempFolder folder;
  std::string out = folder.path();
  std::ofstream(folder / "walk.txt")
      << "windows " << out << "/start.json\nwait 5000\nwindows " << out << "/main.json\ntap 120 116\nwindows "
      << out << "/history.json\n"
      << "softkey right\nkey down\nkey down\nkey return\nkey right\nkey down\n"
      << "windows " << out << "/programme.json\nsoftkey right\nkey down\nkey down\n"
      << "key down\nkey return\nwindows " << out << "/map.json\nsoftkey right\n"
      << "key up\nkey up\nkey up\nkey up\nkey right\nkey down\nkey return\nok\n"
      << "windows " << out << "/english.json\n";
  ToolRun run = runBuilt("app/quellar", {"--headless", "--display", "qvga", "--config", folder / "config",
                                         "--script", folder / "walk.txt"});
  ASSERT_EQ(run.code, 0) << run.output;
  const std::pair<const char*, const char*> screens[] = {{"start", "start"},     {"main", "main"},
                                                         {"history", "history"}, {"programme", "program"},
                                                         {"map", "map"},         {"english", "main"}};
  for (const auto& [file, screen] : screens)
    EXPECT_EQ(WindowTree(out + "/" + file + ".json").screen(), screen) << file;
  WindowTree english(out + "/english.json");
  EXPECT_EQ(english.softKeyText(), "Menu");
  std::string day = english.control(33010)["text"].text;
  EXPECT_EQ(day.substr(0, 2), "18") << day;
  EXPECT_EQ(day.substr(day.size() - 4), "June") << "the demo's month word";
}

}  // namespace
}  // namespace apptest
