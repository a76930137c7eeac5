// The kiosk's stack: the program draws its first frame under the cage compositor on its headless back
// end, as the service runs it (through Xwayland), as an ordinary user (cage refuses root). Skipped where
// cage, Xwayland or grim (the screenshot taker) is missing.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/support/ordinary_user.h"
#include "tests/support/picture_files.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/tool_run.h"

namespace {

constexpr auto kPatience = std::chrono::seconds(20);

pid_t startCage(const std::string& runtime, const std::string& folder) {
  pid_t child = fork();
  if (child != 0) return child;
  setpgid(0, 0);  // cage and the program it starts, to be ended together
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  setenv("WLR_BACKENDS", "headless", 1);
  setenv("WLR_LIBINPUT_NO_DEVICES", "1", 1);
  setenv("WLR_RENDERER", "pixman", 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  int log = open((folder + "/cage.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(log, STDOUT_FILENO);
  dup2(log, STDERR_FILENO);
  const std::string program = std::string(QUELLAR_BINARY_DIR) + "/app/quellar";
  const std::string config = folder + "/config";
  execlp("cage", "cage", "--", program.c_str(), "--display", "kiosk", "--config", config.c_str(), nullptr);
  _exit(127);
}

// Whether grim's picture of the output shows something in the program's 800x480 corner.
bool drawn(const std::string& runtime, const std::string& shot) {
  const std::string env = "XDG_RUNTIME_DIR=" + testtools::quote(runtime) + " WAYLAND_DISPLAY=wayland-0 ";
  if (testtools::run("sh", {"-c", env + "grim " + testtools::quote(shot)}).code != 0) return false;
  testpics::RgbPicture picture = testpics::readPng(shot);
  if (picture.width < 800 || picture.height < 480) return false;
  for (int y = 0; y < 480; y += 8)
    for (int x = 0; x < 800; x += 8) {
      const uint8_t* p = &picture.rgb[(size_t(y) * picture.width + x) * 3];
      if (p[0] + p[1] + p[2] > 60) return true;
    }
  return false;
}

TEST(KioskStack, TheProgramDrawsItsFirstFrameUnderCage) {
  for (const char* tool : {"cage", "Xwayland", "grim"})
    if (!testtools::installed(tool)) GTEST_SKIP() << "no " << tool;
  support::TempFolder folder;
  chmod(folder.path().c_str(), 0777);  // the ordinary user's too
  bool ran = support::asOrdinaryUser([&] {
    const std::string runtime = folder / ("runtime-" + std::to_string(getuid()));
    ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
    pid_t cage = startCage(runtime, folder.path());
    ASSERT_GT(cage, 0);
    bool seen = false;
    for (auto end = std::chrono::steady_clock::now() + kPatience;
         !seen && std::chrono::steady_clock::now() < end;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      seen = std::filesystem::exists(runtime + "/wayland-0") && drawn(runtime, folder / "shot.png");
    }
    // The program outlives cage, spinning, once its X server is gone: the whole group goes.
    kill(-cage, SIGTERM);
    waitpid(cage, nullptr, 0);
    kill(-cage, SIGKILL);
    EXPECT_TRUE(seen) << support::readText(folder / "cage.log");
  });
  if (!ran) GTEST_SKIP() << "cannot leave root";
}

}  // namespace
