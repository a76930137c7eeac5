// The tick count's clock and debug output's switch.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/device/clock.h"
#include "platform/win_system.h"
#include "tests/support/device_fixture.h"

namespace {

// Checks that the tick count follows a simulated device's clock while one exists and a steady
// clock afterwards, and that debug text reaches stderr as UTF-8 only while an environment variable
// is set. The waits add up to 2^32 + 7 milliseconds, so the 32-bit count ends at 7.
TEST(TickCount, FollowsTheDisplaysClockAndWraps) {
  {
    support::Device d(device::Profile::Qvga);
    d.wait(5000);
    ASSERT_TRUE(d.run());
    EXPECT_EQ(GetTickCount(), 5000u);
    EXPECT_EQ(plat::deviceTime(), 5000);    // what timers and the queue read
    d.wait((int64_t(1) << 32) + 7 - 5000);  // the 32-bit count wraps after 49.7 days
    ASSERT_TRUE(d.run());
    EXPECT_EQ(GetTickCount(), 7u);
  }
  DWORD first = GetTickCount();
  EXPECT_LT(first, 60u * 60 * 1000) << "the steady clock counts from the device's start";
  EXPECT_GE(GetTickCount(), first);
}

TEST(DebugOutput, OnlyWhenAskedFor) {
  unsetenv("QUELLAR_DEBUG");
  testing::internal::CaptureStderr();
  OutputDebugString(u"hidden\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  setenv("QUELLAR_DEBUG", "1", 1);
  testing::internal::CaptureStderr();
  OutputDebugString(u"Ёлка ");
  OutputDebugString(nullptr);
  // The surrogate pair must come out as one four-byte UTF-8 sequence, and the null call before it
  // adds nothing.
  OutputDebugString(u"\xD83D\xDE00\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0 \xF0\x9F\x98\x80\n");
  unsetenv("QUELLAR_DEBUG");
}

}  // namespace
