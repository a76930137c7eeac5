// The layout class and the density scaling.
#include <gtest/gtest.h>

#include "tests/controls/control_fixture.h"

namespace {

TEST(DisplayMetrics, ResolutionClassByTheLargerSide) {
  struct Case {
    int width, height, expected;
  } cases[] = {{240, 320, 0}, {479, 200, 0}, {480, 200, 1}, {480, 640, 1},
               {640, 480, 1}, {641, 100, 2}, {800, 480, 2}, {480, 800, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(ResolutionClass(c.width, c.height), c.expected) << c.width << "x" << c.height;
}

TEST(DisplayMetrics, ScalingRoundsAndMirrorsNegativeLengths) {
  struct Case {
    int length, dpi, expected;
  } cases[] = {{10, 96, 10},   {10, 192, 20}, {10, 131, 14}, {77, 192, 154}, {-77, 192, -154},
               {-5, 192, -10}, {1, 131, 1},   {-1, 131, -1}, {0, 192, 0}};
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

}  // namespace
