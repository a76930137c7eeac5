// The layout class from the display's larger side, and the scaling of 96-dpi lengths, with the
// negative lengths the layout uses (the main buttons' background offset of -77).
#include <gtest/gtest.h>

#include "controls/display_metrics.h"

namespace {

TEST(ResolutionClass, ByTheLargerSide) {
  struct Case {
    int width, height, expected;
  } cases[] = {{240, 320, 0}, {479, 300, 0}, {300, 479, 0}, {480, 320, 1}, {480, 640, 1}, {640, 480, 1},
               {640, 641, 2}, {641, 200, 2}, {800, 480, 2}, {480, 800, 2}, {0, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(ResolutionClass(c.width, c.height), c.expected) << c.width << "x" << c.height;
}

TEST(ScaleByDpi, RoundsToTheNearestAndScalesNegativesSymmetrically) {
  struct Case {
    int length, dpi, expected;
  } cases[] = {
      {10, 96, 10},
      {10, 192, 20},
      {10, 131, 14},
      {77, 192, 154},
      {1, 144, 2},
      {3, 120, 4},
      {0, 192, 0},
      {-10, 131, -14},
      {-1, 144, -2},
      // (-77 * 192 + 48) / 96 truncated would be -153: one pixel short of the doubled picture the offset
      // must match, so a negative length is the negation of the positive one.
      {-77, 192, -154},
  };
  for (const Case& c : cases)
    EXPECT_EQ(scaleLength(c.length, c.dpi), c.expected) << c.length << " at " << c.dpi;
}

}  // namespace
