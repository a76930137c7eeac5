/*
 * Checks that one process can find another's window by class and title and bring it to the front.
 * The tests keep a window in this process and start a helper program that looks for it, whose exit
 * code 0 means found and 1 not found. In the last test the helper holds the window and this
 * process does the looking. The fixture starts the single-instance service after the window
 * fixture is set up and stops it after that fixture is torn down.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "window_fixture.h"

extern char** environ;

namespace wmtest {
namespace {

// Starts the helper process; answers its id.
pid_t spawnHelper(const std::vector<std::string>& args, int* stdoutFd = nullptr) {
  std::vector<char*> argv{const_cast<char*>(SINGLE_INSTANCE_HELPER)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  // posix_spawn needs a null after the last argument.
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int out[2] = {-1, -1};
  if (stdoutFd) {
    EXPECT_EQ(pipe(out), 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
  }
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, SINGLE_INSTANCE_HELPER, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  if (stdoutFd) {
    // The parent must drop its copy of the writing end, or a read would never see the end of the
    // data if the helper died. The reading end passes to the caller, who closes it.
    close(out[1]);
    *stdoutFd = out[0];
  }
  return pid;
}

int exitCode(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  // An end by signal is told apart by adding 128, so SIGKILL, number 9, gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int runHelper(const std::vector<std::string>& args) {
  return exitCode(spawnHelper(args));
}

class SingleInstance : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    plat::startSingleInstance();
  }
  void TearDown() override {
    WindowTest::TearDown();
    plat::stopSingleInstance();
  }
  // The process id keeps test runs going on at the same time from finding each other's windows.
  std::string title = "Instance " + std::to_string(getpid());
  std::u16string wideTitle = std::u16string(title.begin(), title.end());
};

TEST_F(SingleInstance, AnotherProcessFindsTheWindowByClassAndTitle) {
  HWND main = topWindow(wideTitle.c_str());
  EXPECT_EQ(runHelper({"find", "Recorder", title}), 0);
  // Class and title are both matched without regard to case.
  EXPECT_EQ(runHelper({"find", "RECORDER", "instance " + std::to_string(getpid())}), 0);
  EXPECT_EQ(runHelper({"find", "Recorder", title + " 2"}), 1);
  EXPECT_EQ(runHelper({"find", "Other", title}), 1);
  SetWindowText(main, u"Renamed");
  EXPECT_EQ(runHelper({"find", "Recorder", title}), 1);
  SetWindowText(main, wideTitle.c_str());
  EXPECT_EQ(runHelper({"find", "Recorder", title}), 0);
  DestroyWindow(main);
  EXPECT_EQ(runHelper({"find", "Recorder", title}), 1);
}

TEST_F(SingleInstance, ProcessesFindEachOtherOnlyWithinOneScope) {
  std::string scope = "/tmp/config-" + std::to_string(getpid());
  plat::setInstanceScope(scope);
  HWND main = topWindow(wideTitle.c_str());
  EXPECT_EQ(runHelper({"find", "Recorder", title, scope}), 0);
  EXPECT_EQ(runHelper({"find", "Recorder", title}), 1);
  EXPECT_EQ(runHelper({"find", "Recorder", title, scope + "x"}), 1);
  DestroyWindow(main);
}

TEST_F(SingleInstance, SetForegroundWindowFromAnotherProcessRaisesTheWindow) {
  HWND main = topWindow(wideTitle.c_str());
  HWND other = topWindow(u"Other");
  ASSERT_EQ(GetActiveWindow(), other);
  // The message posted on activation is what lets the run below end; false leaves the activation
  // to its normal handling.
  rec().handler = [&](HWND w, UINT m, WPARAM wp, LPARAM, LRESULT&) {
    if (w == main && m == WM_ACTIVATE && wp == WA_ACTIVE) PostMessage(nullptr, kIdleMessage, 0, 0);
    return false;
  };
  display().waitForWake(20000);
  // The helper is only started here and waited for after the loop, because this process must be
  // handling messages to be raised.
  pid_t helper = spawnHelper({"raise", "Recorder", title});
  rec().run();
  EXPECT_EQ(exitCode(helper), 0);
  EXPECT_EQ(GetActiveWindow(), main);
  EXPECT_EQ(plat::topLevelWindows().back(), main);
  DestroyWindow(other);
  DestroyWindow(main);
}

TEST_F(SingleInstance, ANameLeftByAKilledProcessDoesNotBlockANewStart) {
  int out = -1;
  pid_t holder = spawnHelper({"hold", "Recorder", title}, &out);
  char ready[6] = {};
  // The read blocks until the helper has written its six bytes, so the search does not start too
  // early.
  ASSERT_EQ(read(out, ready, 6), 6);
  close(out);
  HWND remote = FindWindow(u"Recorder", wideTitle.c_str());
  ASSERT_TRUE(remote);
  EXPECT_TRUE(IsWindow(remote));
  WCHAR text[64];
  EXPECT_EQ(GetWindowText(remote, text, 64), static_cast<int>(wideTitle.size()));
  EXPECT_FALSE(ShowWindow(remote, SW_HIDE));  // only a handle to find and raise
  EXPECT_TRUE(SetForegroundWindow(remote));
  // SIGKILL leaves the helper no chance to remove its name.
  kill(holder, SIGKILL);
  EXPECT_EQ(exitCode(holder), 128 + SIGKILL);
  EXPECT_FALSE(FindWindow(u"Recorder", wideTitle.c_str()));
  HWND main = topWindow(wideTitle.c_str());
  EXPECT_EQ(runHelper({"find", "Recorder", title}), 0);
  DestroyWindow(main);
}

}  // namespace
}  // namespace wmtest
