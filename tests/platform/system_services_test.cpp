// The tick count's clock and debug output's switch.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/device/display_driver.h"
#include "platform/system/clock.h"
#include "platform/win_system.h"

namespace {

// A display whose clock the test sets.
struct ClockDisplay final : plat::DisplayDriver {
  int64_t time = 0;
  bool open(const plat::DisplayOptions&, std::string&) override { return true; }
  int width() const override { return 1; }
  int height() const override { return 1; }
  int dpi() const override { return 96; }
  void present(const plat::FramePixels&, std::span<const RECT>) override {}
  bool waitEvent(int64_t, plat::InputEvent&) override { return false; }
  int64_t now() const override { return time; }
  void wake() override {}
};

TEST(TickCount, FollowsTheDisplaysClockAndWraps) {
  auto display = std::make_unique<ClockDisplay>();
  ClockDisplay* clock = display.get();
  plat::setDisplay(std::move(display));
  clock->time = 5000;
  EXPECT_EQ(GetTickCount(), 5000u);
  EXPECT_EQ(plat::deviceTime(), 5000);   // what timers and the queue read
  clock->time = (int64_t(1) << 32) + 7;  // the 32-bit count wraps after 49.7 days
  EXPECT_EQ(GetTickCount(), 7u);
  plat::setDisplay(nullptr);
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
