// The headless display driven as the device's pump drives it: one waitEvent call whenever the
// program has nothing left to do.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/device/display_driver.h"
#include "platform/gdi/gdi_objects.h"
#include "tests/support/picture_files.h"

namespace {

using plat::InputEvent;
using Type = InputEvent::Type;

struct Event {
  Type type;
  int x = 0, y = 0;
  unsigned key = 0;
  bool operator==(const Event&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Event& e) {
  return out << "{type " << static_cast<int>(e.type) << ", " << e.x << ", " << e.y << ", key " << e.key
             << "}";
}

// A file of the running test's own, so that tests running in parallel do not share it.
std::filesystem::path testFile(const std::string& name) {
  return std::filesystem::path(testing::TempDir()) /
         (std::string("headless_") + testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
          name);
}

class HeadlessDisplayTest : public testing::Test {
 protected:
  // Opens a qvga headless display on the script text.
  bool open(const std::string& script, std::string* error = nullptr) {
    path_ = testFile("script.txt");
    std::ofstream(path_) << script;
    plat::DisplayOptions options;
    options.width = 240;
    options.height = 320;
    options.dpi = 96;
    options.script = path_.string();
    std::string message;
    bool ok = display_->open(options, message);
    if (error) *error = message;
    return ok;
  }
  void TearDown() override { std::filesystem::remove(path_); }

  // The events the script gives until its end, with no timer pending.
  std::vector<Event> events() {
    std::vector<Event> out;
    InputEvent e;
    while (display_->waitEvent(plat::kNoDeadline, e) && e.type != Type::CloseRequest)
      out.push_back({e.type, e.x, e.y, e.key});
    return out;
  }

  std::unique_ptr<plat::DisplayDriver> display_ = plat::createHeadlessDisplay();
  std::filesystem::path path_;
};

TEST_F(HeadlessDisplayTest, InputCommandsBecomeOneEventPerCall) {
  ASSERT_TRUE(open("tap 10 20\ndrag 0 0 10 20 2\nkey return\ndown 1 1\nmove 2 2\nup 3 3\n"));
  EXPECT_EQ(display_->width(), 240);
  EXPECT_EQ(display_->height(), 320);
  EXPECT_EQ(display_->dpi(), 96);
  std::vector<Event> expected = {
      {Type::StylusDown, 10, 20}, {Type::StylusUp, 10, 20},                                 // tap
      {Type::StylusDown, 0, 0},   {Type::StylusMove, 5, 10},   {Type::StylusMove, 10, 20},  // drag in 2 steps
      {Type::StylusUp, 10, 20},   {Type::KeyDown, 0, 0, 0x0D}, {Type::KeyUp, 0, 0, 0x0D},
      {Type::StylusDown, 1, 1},   {Type::StylusMove, 2, 2},    {Type::StylusUp, 3, 3},
  };
  EXPECT_EQ(events(), expected);
  EXPECT_EQ(display_->finish(0), 0);
}

TEST_F(HeadlessDisplayTest, WaitStopsAtEachTimerDeadline) {
  ASSERT_TRUE(open("wait 1000\ntap 1 1\nwait 50\n"));
  InputEvent e;
  EXPECT_EQ(display_->now(), 0);
  EXPECT_FALSE(display_->waitEvent(300, e));
  EXPECT_EQ(display_->now(), 300);
  EXPECT_FALSE(display_->waitEvent(1000, e));  // a deadline at the very end still fires
  EXPECT_EQ(display_->now(), 1000);
  ASSERT_TRUE(display_->waitEvent(1500, e));  // past the wait: on to the next command
  EXPECT_EQ(e.type, Type::StylusDown);
  EXPECT_EQ(display_->now(), 1000);
  ASSERT_TRUE(display_->waitEvent(1500, e));
  EXPECT_EQ(e.type, Type::StylusUp);
  ASSERT_TRUE(display_->waitEvent(plat::kNoDeadline, e));  // wait 50 with no timer, then the end
  EXPECT_EQ(e.type, Type::CloseRequest);
  EXPECT_EQ(display_->now(), 1050);
}

TEST_F(HeadlessDisplayTest, AfterTheScriptCloseRequestsUntilTheProgramEnds) {
  ASSERT_TRUE(open("tap 1 1\n"));
  InputEvent e;
  display_->waitEvent(plat::kNoDeadline, e);
  display_->waitEvent(plat::kNoDeadline, e);
  for (int i = 0; i < 3; ++i) {  // a menu, a dialog, the main window
    ASSERT_TRUE(display_->waitEvent(plat::kNoDeadline, e));
    EXPECT_EQ(e.type, Type::CloseRequest);
  }
  EXPECT_EQ(display_->finish(7), 7);  // the program's own code
}

TEST_F(HeadlessDisplayTest, AProgramThatWillNotEndIsStopped) {
  ASSERT_TRUE(open(""));
  EXPECT_EXIT(
      {
        InputEvent e;
        for (;;) display_->waitEvent(plat::kNoDeadline, e);
      },
      testing::ExitedWithCode(3), "did not end after 32 close requests");
}

TEST_F(HeadlessDisplayTest, LinesThatCannotBeCarriedOutEndTheRunWithCode3) {
  struct Case {
    const char* script;
    int events;  // delivered before the failing line
    const char* message;
  } cases[] = {
      {"tap 1 1\nsoftkey left\ntap 2 2\n", 2, ":2: softkey left: there is no menu bar"},
      {"ok\n", 0, ":1: ok: the navigation bar shows no ok button"},
      {"key up\n\nexpect-exit\n", 2, ":3: expect-exit: the program is still running"},
  };
  for (const Case& c : cases) {
    display_ = plat::createHeadlessDisplay();
    ASSERT_TRUE(open(c.script));
    testing::internal::CaptureStderr();
    std::vector<Event> got = events();
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(got.size(), static_cast<size_t>(c.events)) << c.script;
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_EQ(display_->finish(0), 3) << c.script;
  }
}

TEST_F(HeadlessDisplayTest, TheProgramMayEndOnlyAtTheEndOrAtExpectExit) {
  struct Case {
    const char* script;
    int events;  // taken before the program ends by itself
    int exitCode;
  } cases[] = {
      {"tap 1 1\nexpect-exit\n", 2, 5}, {"tap 1 1\n", 2, 5},
      {"tap 1 1\ntap 2 2\n", 2, 3},  // line 2 never ran
      {"tap 1 1\ntap 2 2\n", 1, 3},  // ended between down and up: line 2 never ran either
      {"expect-exit\n", 0, 5},
  };
  for (const Case& c : cases) {
    display_ = plat::createHeadlessDisplay();
    ASSERT_TRUE(open(c.script));
    InputEvent e;
    for (int i = 0; i < c.events; ++i) display_->waitEvent(plat::kNoDeadline, e);
    testing::internal::CaptureStderr();
    EXPECT_EQ(display_->finish(5), c.exitCode) << c.script << " after " << c.events;
    std::string message = testing::internal::GetCapturedStderr();
    if (c.exitCode == 3) {
      EXPECT_NE(message.find(":2: the program ended (code 5) before this line"), std::string::npos)
          << message;
    }
  }
}

TEST_F(HeadlessDisplayTest, WakeInterruptsASleep) {
  ASSERT_TRUE(open("sleep 60000\n"));
  std::thread other([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    display_->wake();
  });
  InputEvent e;
  ASSERT_TRUE(display_->waitEvent(plat::kNoDeadline, e));
  other.join();
  EXPECT_EQ(e.type, Type::Wake);
  EXPECT_EQ(display_->now(), 0);  // real time does not move the virtual clock
}

TEST_F(HeadlessDisplayTest, BadScriptsFailToOpen) {
  std::string error;
  EXPECT_FALSE(open("tap 1 1\ntap 240 0\n", &error));
  EXPECT_NE(error.find("script.txt:2: point (240, 0) is off the 240x320 screen"), std::string::npos) << error;
  plat::DisplayOptions options;
  options.script = testFile("missing.txt").string();
  display_ = plat::createHeadlessDisplay();
  EXPECT_FALSE(display_->open(options, error));
  EXPECT_NE(error.find("cannot open the script"), std::string::npos) << error;
}

TEST_F(HeadlessDisplayTest, SnapshotAndWindowsWriteTheirFiles) {
  std::filesystem::path dir = testFile("files");
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(open("snapshot " + (dir / "s.png").string() + "\nwindows " + (dir / "w.json").string() + "\n"));
  plat::screen().resize(240, 320, 96, 96);
  plat::screen().pixels.at(3, 4)[2] = 0;                                   // a cyan pixel at (3, 4) on white
  display_->present(plat::screen().pixels, plat::screen().dirty.rects());  // as the pump does first
  InputEvent e;
  ASSERT_TRUE(display_->waitEvent(plat::kNoDeadline, e));
  EXPECT_EQ(e.type, Type::CloseRequest);
  EXPECT_TRUE(std::filesystem::file_size(dir / "s.png") > 0);
  std::ifstream json(dir / "w.json");
  std::string text((std::istreambuf_iterator<char>(json)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\"width\": 240"), std::string::npos) << text;
  EXPECT_EQ(display_->finish(0), 0);
  plat::screen().resize(0, 0, 96, 96);
  std::filesystem::remove_all(dir);
}

// Snapshots are encoded while the run goes on: each holds the frame of its own moment, and every one is
// on the disk when the script is used up.
TEST_F(HeadlessDisplayTest, EachSnapshotHoldsTheFrameOfItsLine) {
  std::filesystem::path dir = testFile("files");
  std::filesystem::create_directories(dir);
  std::string script;
  for (int i = 0; i < 12; ++i)
    script += "snapshot " + (dir / (std::to_string(i) + ".png")).string() + "\nkey up\n";
  ASSERT_TRUE(open(script));
  plat::screen().resize(240, 320, 96, 96);
  InputEvent e;
  for (int i = 0; i < 12; ++i) {
    plat::screen().pixels.at(3, 4)[0] = uint8_t(i * 20);  // the blue of (3, 4) tells the shots apart
    display_->present(plat::screen().pixels, plat::screen().dirty.rects());
    ASSERT_TRUE(display_->waitEvent(plat::kNoDeadline, e));
    EXPECT_EQ(e.type, Type::KeyDown);
    ASSERT_TRUE(display_->waitEvent(plat::kNoDeadline, e));
  }
  ASSERT_TRUE(display_->waitEvent(plat::kNoDeadline, e));
  EXPECT_EQ(e.type, Type::CloseRequest);
  for (int i = 0; i < 12; ++i) {
    testpics::RgbPicture shot = testpics::readPng((dir / (std::to_string(i) + ".png")).string());
    ASSERT_EQ(shot.width, 240) << i;
    EXPECT_EQ(shot.rgb[(4 * 240 + 3) * 3 + 2], uint8_t(i * 20)) << i;
  }
  EXPECT_EQ(display_->finish(0), 0);
  plat::screen().resize(0, 0, 96, 96);
  std::filesystem::remove_all(dir);
}

// A picture that opens but cannot be written out (a full disk) fails the run once the script is done.
TEST_F(HeadlessDisplayTest, ASnapshotThatCannotBeWrittenFailsTheRun) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  ASSERT_TRUE(open("snapshot /dev/full\n"));
  plat::screen().resize(240, 320, 96, 96);
  display_->present(plat::screen().pixels, plat::screen().dirty.rects());
  InputEvent e;
  ASSERT_TRUE(display_->waitEvent(plat::kNoDeadline, e));
  EXPECT_EQ(display_->finish(0), 3);
  plat::screen().resize(0, 0, 96, 96);
}

}  // namespace
