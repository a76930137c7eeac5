// The layout class and the density scaling, with the negative lengths the layout uses (the main
// buttons' background offset of -77).
#include <gtest/gtest.h>

#include "tests/controls/control_fixture.h"

namespace {

TEST(DisplayMetrics, ResolutionClassByTheLargerSide) {
  struct Case {
    int width, height, expected;
  } cases[] = {{240, 320, 0}, {479, 200, 0}, {479, 300, 0}, {300, 479, 0}, {480, 200, 1},
               {480, 320, 1}, {480, 640, 1}, {640, 480, 1}, {640, 641, 2}, {641, 100, 2},
               {641, 200, 2}, {800, 480, 2}, {480, 800, 2}, {0, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(ResolutionClass(c.width, c.height), c.expected) << c.width << "x" << c.height;
}

TEST(DisplayMetrics, ScalingRoundsAndMirrorsNegativeLengths) {
  struct Case {
    int length, dpi, expected;
  } cases[] = {
      {10, 96, 10},
      {10, 192, 20},
      {10, 131, 14},
      {77, 192, 154},
      {1, 144, 2},
      {3, 120, 4},
      {1, 131, 1},
      {0, 192, 0},
      {-5, 192, -10},
      {-10, 131, -14},
      {-1, 144, -2},
      {-1, 131, -1},
      // (-77 * 192 + 48) / 96 truncated would be -153: one pixel short of the doubled picture the offset
      // must match, so a negative length is the negation of the positive one.
      {-77, 192, -154},
  };
  for (const Case& c : cases) EXPECT_EQ(scaleLength(c.length, c.dpi), c.expected) << c.length << "@" << c.dpi;
}

TEST(DisplayMetrics, DensityIsAskedOfTheDisplayOnceAndKept) {
  forgetDisplayMeasures();
  EXPECT_EQ(dpiX(), 96) << "no display yet: the default, not kept";
  {
    support::Device vga(device::Profile::Vga);
    EXPECT_EQ(dpiX(), 192);
    EXPECT_EQ(sy(-5), -10);
  }
  EXPECT_EQ(dpiY(), 192) << "kept for the rest of the run";
  forgetDisplayMeasures();
}

TEST(DisplayMetrics, ResolutionClassIsMeasuredOnceAndKept) {
  forgetDisplayMeasures();
  EXPECT_EQ(displayResolutionClass(), 0) << "no display yet: not kept";
  {
    support::Device kiosk(device::Profile::Kiosk);
    EXPECT_EQ(displayResolutionClass(), 2);
  }
  {
    support::Device qvga(device::Profile::Qvga);
    EXPECT_EQ(displayResolutionClass(), 2) << "kept, as for a rotation after start-up";
  }
  forgetDisplayMeasures();
}

}  // namespace
