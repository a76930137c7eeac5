// The profile a screen with no demo content of its own size runs instead, scaled up by the display.
#include "platform/screen_fit.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenFit, TheProfileOfTheSameOrientationThatFillsMost) {
  struct Case {
    int width, height, dpi;
    const char* profile;  // null: the screen runs as it is
  } cases[] = {
      {1920, 1080, 96, "kiosk"},   // 2.25 times: fills the height
      {1280, 720, 96, "kiosk"},    // 1.5 times
      {1600, 960, 96, "kiosk"},    // twice, filling it whole
      {1080, 1920, 96, "totem"},   // its size at another density: totem's own
      {768, 1024, 96, "vga"},      // fills it whole, as qvga does: the larger
      {600, 1000, 120, "wvga"},    // 1.25 times, where vga covers less
      {2000, 2000, 96, "vga"},     // square counts as portrait
      {800, 480, 96, nullptr},     // a profile's own screen
      {1080, 1920, 432, nullptr},  // the same
      {640, 400, 96, nullptr},     // landscape below the kiosk: nothing fits
      {200, 300, 96, nullptr},     // smaller than any portrait profile
  };
  for (const Case& c : cases) {
    device::Profile p = device::Profile::Vga;
    bool fitted = device::fittedProfile(c.width, c.height, c.dpi, p);
    EXPECT_EQ(fitted, c.profile != nullptr) << c.width << "x" << c.height << "@" << c.dpi;
    if (fitted && c.profile) {
      EXPECT_STREQ(device::profileName(p), c.profile) << c.width << "x" << c.height;
    }
  }
}

}  // namespace
