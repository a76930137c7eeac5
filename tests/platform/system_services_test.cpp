// The tick count's clock source and debug output's switch.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/system/clock.h"
#include "platform/win_system.h"

namespace {

int64_t fakeNow = 0;
int64_t fakeClock() {
  return fakeNow;
}

TEST(TickCount, FollowsTheInstalledClockAndWraps) {
  plat::setClockSource(fakeClock);
  fakeNow = 5000;
  EXPECT_EQ(GetTickCount(), 5000u);
  fakeNow = (int64_t(1) << 32) + 7;  // the 32-bit count wraps after 49.7 days
  EXPECT_EQ(GetTickCount(), 7u);
  plat::setClockSource(nullptr);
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
  OutputDebugString(u"\xD83D\xDE00\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0 \xF0\x9F\x98\x80\n");
  unsetenv("QUELLAR_DEBUG");
}

}  // namespace
