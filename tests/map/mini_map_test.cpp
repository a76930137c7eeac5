// The mini-map's arithmetic: the frame's size and position from the map view's sizes and offset, the
// touched picture point, and the sizes at which a division would have nothing to divide by.
#include "map/mini_map.h"

#include <gtest/gtest.h>

#include <array>

#include "controls/display_metrics.h"
#include "map/map_view.h"
#include "tests/map/map_screen.h"

namespace {

class MiniMapTest : public MapScreenTest {
 protected:
  // A 960 x 960 picture in a 240 x 320 map view, and a 100 x 100 mini-map with margins of 2 (96 dpi).
  void SetUp() override {
    MapScreenTest::SetUp();
    writeMap(960, 960);
    writeOverview(100, 100);
  }
};

// The frame as left, top, right, bottom.
using Frame = std::array<LONG, 4>;
Frame frame(const MiniMap& mini) {
  const RECT& f = mini.frame();
  return {f.left, f.top, f.right, f.bottom};
}

TEST_F(MiniMapTest, TheFrameFollowsTheMapViewsOffset) {
  MapView& view = makeMapView({0, 0, 240, 320});
  MiniMap& mini = makeMiniMap(view);
  ASSERT_EQ(mini.marginX(), 2);
  ASSERT_EQ(mini.marginY(), 2);
  // frameWidth = 96 * 240 / 960 = 24, frameHeight = 96 * 320 / 960 = 32; left = 2 + 96 * x / 960.
  const struct {
    POINT centre;
    Frame frame;
  } cases[] = {
      {{600, 640}, {50, 50, 74, 82}},  // offset (480, 480)
      {{0, 0}, {2, 2, 26, 34}},        // the top-left
      {{960, 960}, {74, 66, 98, 98}},  // the bottom-right, offset (720, 640)
      {{225, 161}, {12, 2, 36, 34}},   // offset (105, 1): 96 * 105 / 960 = 10.5 and 0.1 truncate
  };
  for (const auto& c : cases) {
    view.centreOn(c.centre.x, c.centre.y);
    EXPECT_EQ(frame(mini), c.frame) << c.centre.x << "," << c.centre.y;
  }
}

TEST_F(MiniMapTest, NegativeOffsetsTruncateTowardZero) {
  writeMap(100, 70);
  MapView& view = makeMapView({0, 0, 200, 200});
  MiniMap& mini = makeMiniMap(view);
  view.centreOn(0, 0);  // offset (-100, -130)
  // frameWidth = 96 * 200 / 100 = 192, frameHeight = 96 * 200 / 70 = 274.28; top = 2 + 96 * -130 / 70,
  // and -178.28 truncates to -178, not -179.
  EXPECT_EQ(frame(mini), (Frame{-94, -176, 98, 98}));
}

TEST_F(MiniMapTest, ATapCentresTheMapViewOnTheTouchedPoint) {
  MapView& view = makeMapView({0, 0, 240, 320});
  MiniMap& mini = makeMiniMap(view);
  const struct {
    POINT tap;
    POINT offset;
  } cases[] = {
      {{50, 50}, {360, 320}},  // picture point (480, 480)
      {{1, 50}, {0, 320}},     // in the margin: picture x -10, clamped
      {{99, 99}, {720, 640}},  // past the bottom-right: clamped to the largest offset
      {{7, 300}, {0, 640}},    // a stylus held below the mini-map
  };
  for (const auto& c : cases) {
    mini.onStylusUp(c.tap.x, c.tap.y);
    EXPECT_EQ(view.offsetX(), c.offset.x) << c.tap.x << "," << c.tap.y;
    EXPECT_EQ(view.offsetY(), c.offset.y) << c.tap.x << "," << c.tap.y;
  }
  mini.onStylusMove(0, 50, 50);
  EXPECT_EQ(view.offsetX(), 360) << "every move recentres";
  EXPECT_EQ(frame(mini), (Frame{38, 34, 62, 66}));
}

TEST_F(MiniMapTest, WithoutAMapPictureTheFrameStaysAtZero) {
  removeMap();
  MapView& view = makeMapView({0, 0, 240, 320});
  MiniMap& mini = makeMiniMap(view);
  view.centreOn(500, 500);
  EXPECT_EQ(frame(mini), (Frame{0, 0, 0, 0}));
  // The stylus centres the map view on picture point (0, 0), clamped to an empty picture.
  mini.onStylusUp(50, 50);
  EXPECT_EQ(view.offsetX(), -240);
  EXPECT_EQ(view.offsetY(), -320);
  EXPECT_EQ(frame(mini), (Frame{0, 0, 0, 0}));
}

TEST_F(MiniMapTest, APictureSizeOfZeroChangesNothing) {
  MapView& view = makeMapView({0, 0, 240, 320});
  MiniMap& mini = makeMiniMap(view);
  view.centreOn(600, 640);
  for (auto [w, h] : {std::pair{0, 960}, {960, 0}, {0, 0}}) {
    mini.setScale(w, h, 240, 320);
    mini.showOffset(0, 0);
  }
  EXPECT_EQ(frame(mini), (Frame{2, 2, 26, 34})) << "the old scale, the new offset";
  mini.setScale(65536, 65536, 240, 320);  // a product that does not fit 32 bits is not 0
  mini.showOffset(32768, 65536);
  EXPECT_EQ(frame(mini), (Frame{50, 98, 50, 98}));
}

TEST_F(MiniMapTest, AMiniMapNoWiderThanItsMarginsIgnoresTheStylus) {
  const struct {
    int width, height;
    bool moves;
  } cases[] = {{4, 100, false}, {3, 100, false}, {100, 4, false}, {5, 5, true}};
  for (const auto& c : cases) {
    writeOverview(c.width, c.height);
    MapView& view = makeMapView({0, 0, 240, 320});
    MiniMap& mini = makeMiniMap(view);
    view.centreOn(480, 480);
    mini.onStylusUp(0, 0);
    mini.onStylusMove(0, 0, 0);
    EXPECT_EQ(view.offsetX() == 0, c.moves) << c.width << "x" << c.height;
  }
}

TEST_F(MiniMapTest, WithoutAMapViewTheStylusDoesNothing) {
  MiniMap& mini = makeMiniMap();
  EXPECT_EQ(mini.onStylusUp(50, 50), 1);
  EXPECT_EQ(mini.onStylusMove(0, 50, 50), 1);
  EXPECT_EQ(frame(mini), (Frame{0, 0, 0, 0}));
}

TEST_F(MiniMapTest, TheFirstLayoutScalesForTheConstructorsSize) {
  writeOverview(50, 40);
  MapView& view = makeMapView({0, 0, 240, 320}, /*layout=*/false);
  MiniMap& mini = makeMiniMap(view, /*layout=*/false);
  const RECT client{0, 0, 240, 320};
  auto layoutMaps = [&] {
    view.setRect(client.left, client.top, client.right, client.bottom);
    mini.setRect(client.left, client.top, client.right, client.bottom);
  };
  view.centreOn(0, 0);
  layoutMaps();
  EXPECT_EQ(mini.width, 50);
  EXPECT_EQ(mini.height, 40);
  EXPECT_EQ(frame(mini), (Frame{2, 2, 26, 34})) << "96 * 240 / 960 for a mini-map of 100 x 100";
  layoutMaps();
  EXPECT_EQ(frame(mini), (Frame{2, 2, 13, 14})) << "46 * 240 / 960 and 36 * 320 / 960";
  RECT placed{};
  GetWindowRect(mini.window, &placed);
  EXPECT_EQ(placed.right - placed.left, 50);
  EXPECT_EQ(placed.bottom - placed.top, 40);
}

TEST_F(MiniMapTest, AMissingOverviewTakesNoRoom) {
  removeOverview();
  MiniMap& mini = makeMiniMap();
  EXPECT_EQ(mini.overview(), nullptr);
  mini.setRect(0, 0, 240, 320);
  EXPECT_EQ(mini.width, 0);
  EXPECT_EQ(mini.height, 0);
}

TEST(MiniMapMargins, AreAskedOfTheDisplayWhenUsedNotWhenBuilt) {
  forgetDisplayMeasures();
  MiniMap mini;  // built before the device runs, as the program's own is
  support::Device device(device::Profile::Vga);
  ASSERT_TRUE(device.started());
  EXPECT_EQ(mini.marginX(), 4) << "ScaleByDpi (2) at 192 dpi";
  EXPECT_EQ(mini.marginY(), 4);
  forgetDisplayMeasures();
}

}  // namespace
