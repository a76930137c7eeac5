// Runs test code as an ordinary user, for checks of file modes, which root ignores. A non-root test
// runs it as it is; root runs it in a child process that first becomes the user nobody (65534), and the
// child's failures fail the test. Files the code reads must be readable by that user.
//
//   if (!support::asOrdinaryUser([&] { EXPECT_EQ(...); })) GTEST_SKIP() << "cannot leave root";
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace support {

// False when root could not give up its rights (the code did not run); true otherwise.
inline bool asOrdinaryUser(const std::function<void()>& code) {
  if (geteuid() != 0) {
    code();
    return true;
  }
  constexpr int kCannotLeaveRoot = 77;
  std::fflush(nullptr);
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(kCannotLeaveRoot);
    code();
    std::fflush(nullptr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotLeaveRoot) return false;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the ordinary user's checks failed";
  return true;
}

}  // namespace support
