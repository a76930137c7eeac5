// A running kiosk told of new content by SIGHUP: the visitor's session goes on as it was, and at the
// idle return the same process starts again on what its content link names now.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/app/program_run.h"
#include "tests/app/window_tree.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

// The content copied to folder with another text for the menu soft key.
void copyWithMenuText(const std::string& from, const std::string& folder, const std::string& text) {
  fs::copy(from, folder, fs::copy_options::recursive);
  std::string lang = folder + "/data/lang.ru";
  std::string xml = support::readText(lang);
  size_t at = xml.find("<menu>Меню</menu>");
  ASSERT_NE(at, std::string::npos);
  xml.replace(at, std::string("<menu>Меню</menu>").size(), "<menu>" + text + "</menu>");
  std::ofstream(lang, std::ios::binary | std::ios::trunc) << xml;
}

bool waitFor(const std::string& path) {
  for (int i = 0; i < 300 && !fs::exists(path); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return fs::exists(path);
}

TEST(KioskRestart, NewContentWaitsForTheIdleReturn) {
  ProgramSession session(kQvga);
  ASSERT_TRUE(session.error().empty()) << session.error();
  std::string live = session.out("live"), fresh = session.out("fresh"), pidFile = session.out("quellar.pid");
  copyWithMenuText(session.content(), fresh, "Новое");
  fs::create_directory_symlink(session.content(), live);

  // The visitor opens the programme; real time passes for the publish; then the kiosk is left alone.
  std::string script = session.out("script.txt");
  std::string during = session.out("during.json"), after = session.out("after.json");
  std::ofstream(script) << "wait 5000\ntap 120 190\nwindows " << session.out("opened.json")
                        << "\nsleep 1500\n"
                        << "windows " << during << "\nwait 600000\n";
  std::vector<std::string> args = session.arguments(script);
  args[4] = live;  // --content
  args.insert(args.end(), {"--kiosk", "--pid-file", pidFile});
  ToolRun run;
  std::thread kiosk([&] { run = runBuilt("app/quellar", args); });

  bool opened = waitFor(session.out("opened.json"));
  pid_t pid = opened ? std::stoi(support::readText(pidFile)) : 0;
  if (opened) {
    // What the program runs as after its restart; then the new content goes live and the kiosk is told.
    std::ofstream(script, std::ios::trunc) << "wait 5000\nwindows " << after << "\n";
    fs::create_directory_symlink(fresh, live + ".new");
    fs::rename(live + ".new", live);
    kill(pid, SIGHUP);
  }
  kiosk.join();
  ASSERT_TRUE(opened) << run.output;

  EXPECT_EQ(run.code, 0) << run.output;
  WindowTree visitor(during), next(after);
  EXPECT_EQ(visitor.screen(), "program") << "the signal left the session as it was";
  EXPECT_EQ(visitor.softKeyText(), "Меню");
  EXPECT_EQ(next.screen(), "main");
  EXPECT_EQ(next.softKeyText(), "Новое") << "the restart runs on the new content";
  EXPECT_FALSE(fs::exists(pidFile)) << "the pid file goes at a clean exit";
}

TEST(KioskRestart, OutsideKioskModeSighupEndsTheProgram) {
  ProgramSession session(kQvga);
  std::string script = session.out("script.txt"), up = session.out("up.json"), pidFile = session.out("q.pid");
  std::ofstream(script) << "wait 5000\nwindows " << up << "\nsleep 5000\n";
  std::vector<std::string> args = session.arguments(script);
  args.insert(args.end(), {"--pid-file", pidFile});
  ToolRun run;
  std::thread program([&] { run = runBuilt("app/quellar", args); });
  if (waitFor(up)) kill(std::stoi(support::readText(pidFile)), SIGHUP);
  program.join();
  EXPECT_EQ(run.code, 128 + SIGHUP) << "ended by the signal, as the shell tells it: " << run.output;
}

TEST(KioskRestart, APidFileThatCannotBeWrittenFailsTheStart) {
  ProgramSession session(kQvga);
  std::string script = session.out("script.txt");
  std::ofstream(script) << "wait 5000\n";
  std::vector<std::string> args = session.arguments(script);
  args.insert(args.end(), {"--kiosk", "--pid-file", session.out("missing/q.pid")});
  ToolRun run = runBuilt("app/quellar", args);
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.output.find("--pid-file: "), std::string::npos) << run.output;
}

}  // namespace
}  // namespace apptest
