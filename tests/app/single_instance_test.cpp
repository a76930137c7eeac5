// A second start while the program runs: it raises the first and exits with 0 at once, touching no
// file, and the first keeps its screen and language.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/app/program_run.h"
#include "tests/app/window_tree.h"

namespace apptest {
namespace {

TEST(SingleInstance, ASecondStartRaisesTheFirstAndExits) {
  ProgramSession session(kQvga);
  std::string ready = session.out("ready.json");
  // The first: English, on the history screen, then real time for the second to come and go.
  std::string firstScript = session.out("first.txt");
  std::ofstream(firstScript)
      << "wait 5000\nsoftkey right\nkey up\nkey up\nkey up\nkey up\nkey right\nkey down\n"
         "key return\ntap 120 130\nwindows "
      << ready << "\nsleep 4000\nwindows " << session.out("after.json") << "\n";
  ToolRun first;
  std::thread firstRun([&] { first = runBuilt("app/quellar", session.arguments(firstScript)); });
  for (int i = 0; i < 300 && !std::filesystem::exists(ready); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(std::filesystem::exists(ready)) << "the first run did not come up";
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::string registry = support::readText(session.registryFile());

  std::string secondScript = session.out("second.txt");
  std::ofstream(secondScript) << "expect-exit\n";
  ToolRun second = runBuilt("app/quellar", session.arguments(secondScript));
  EXPECT_EQ(support::readText(session.registryFile()), registry) << "the second run wrote nothing";
  firstRun.join();

  EXPECT_EQ(second.code, 0) << second.output;
  ASSERT_EQ(first.code, 0) << first.output;
  WindowTree before(ready), after(session.out("after.json"));
  EXPECT_EQ(before.screen(), "history");
  EXPECT_EQ(after.screen(), "history");
  EXPECT_EQ(after.softKeyText(), "Menu");
  EXPECT_EQ(after.control(33001)["text"].text, "Founding");
}

}  // namespace
}  // namespace apptest
