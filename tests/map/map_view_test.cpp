// The map view's stylus rules, clamping and centring: stylus sequences with the offset, the last
// recorded position and the place reported that each must leave.
#include "map/map_view.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "map/mini_map.h"
#include "tests/map/map_screen.h"

namespace {

// One stylus event in view pixels. The test loop hands it to the handler of the same kind, so a
// sequence may leave out the release.
struct Step {
  enum Kind { Down, Move, Up } kind;
  int x, y;
};

// A sequence and the state it must leave. It starts at offset (400, 400), where view point (x, y)
// shows picture point (x + 400, y + 400).
struct StylusCase {
  const char* name;
  std::vector<Step> steps;
  POINT offset;  // after the steps
  // Steps are measured from this position. An applied move records its own point, an ignored move
  // or a tap leaves the old one, and a release that moves the picture resets it to (0, 0).
  POINT last;
  int posted;  // the place id posted, or kNoPlace
};

// A 1000 x 1000 picture in a 200 x 200 view, shown from (400, 400). The places lie where a tap of
// the cases would find them, so that a release that is not a tap shows by posting nothing.
const char kPlaces[] =
    "<Festival><PoiList>"
    "<p id='7'><Position x='505' y='540'/></p>"   // down (100, 100), up (105, 140)
    "<p id='8'><Position x='515' y='515'/></p>"   // up (115, 115), (110, 110)
    "<p id='9'><Position x='500' y='600'/></p>"   // up (100, 200) before the move
    "<p id='10'><Position x='502' y='454'/></p>"  // after a drag of 60 to the right
    "<p id='11'><Position x='510' y='491'/></p>"  // up (110, 91)
    "<p id='12'><Position x='550' y='550'/></p>"  // up (150, 150)
    "<p id='13'><Position x='500' y='400'/></p>"  // up (100, 0)
    "</PoiList></Festival>";

// The picture follows the stylus, so the offset changes by the opposite of the step: from (100,
// 100) to (112, 108) gives (400 - 12, 400 - 8) = (388, 392). Offsets stay within 0 and 1000 - 200
// = 800. On release, more than 50 in a direction moves the picture; otherwise less than 10 in at
// least one direction makes a tap, so (5, 40) taps while (10, 10) does nothing.
const StylusCase kStylusCases[] = {
    {"a step of 10 or less in both directions is not applied",
     {{Step::Down, 100, 100}, {Step::Move, 108, 108}, {Step::Move, 110, 90}},
     {400, 400},
     {100, 100},
     kNoPlace},
    {"then a step of 12 applies both components at once",
     {{Step::Down, 100, 100}, {Step::Move, 108, 108}, {Step::Move, 112, 108}},
     {388, 392},
     {112, 108},
     kNoPlace},
    {"11 in one direction is a step",
     {{Step::Down, 100, 100}, {Step::Move, 89, 100}},
     {411, 400},
     {89, 100},
     kNoPlace},
    {"dragging past the top-left edge stops at 0",
     {{Step::Down, 0, 0}, {Step::Move, 500, 450}},
     {0, 0},
     {500, 450},
     kNoPlace},
    {"dragging past the bottom-right edge stops at the picture less the view",
     {{Step::Down, 500, 500}, {Step::Move, 0, 0}},
     {800, 800},
     {0, 0},
     kNoPlace},
    {"a release 5 across and 40 down is a tap at the release point",
     {{Step::Down, 100, 100}, {Step::Up, 105, 140}},
     {400, 400},
     {100, 100},
     7},
    {"a release 15 across and 15 down does nothing",
     {{Step::Down, 100, 100}, {Step::Up, 115, 115}},
     {400, 400},
     {100, 100},
     kNoPlace},
    {"10 in both directions does nothing",
     {{Step::Down, 100, 100}, {Step::Up, 110, 110}},
     {400, 400},
     {100, 100},
     kNoPlace},
    {"10 across and 9 down is a tap",
     {{Step::Down, 100, 100}, {Step::Up, 110, 91}},
     {400, 400},
     {100, 100},
     11},
    {"50 in both directions is neither a move nor a tap",
     {{Step::Down, 100, 100}, {Step::Up, 150, 150}},
     {400, 400},
     {100, 100},
     kNoPlace},
    {"a release 100 down moves the picture by the rest and reports nothing",
     {{Step::Down, 100, 100}, {Step::Up, 100, 200}},
     {400, 300},
     {0, 0},
     kNoPlace},
    {"a release 51 across moves the picture by the rest",
     {{Step::Down, 100, 100}, {Step::Up, 151, 100}},
     {349, 400},
     {0, 0},
     kNoPlace},
    {"a release after a drag is a tap where it ends",
     {{Step::Down, 100, 50}, {Step::Move, 160, 50}, {Step::Up, 162, 54}},
     {340, 400},
     {160, 50},
     10},
    {"a release 50 up and none across is a tap",
     {{Step::Down, 100, 50}, {Step::Up, 100, 0}},
     {400, 400},
     {100, 50},
     13},
    {"a stylus above the view comes as 65535 and pushes the picture to its top",
     {{Step::Down, 100, 20}, {Step::Move, 100, 65535}},
     {400, 0},
     {100, 65535},
     kNoPlace},
};

class MapViewTest : public MapScreenTest {};

TEST_F(MapViewTest, StylusSequences) {
  writeMap(1000, 1000);
  loadPlaces(kPlaces);
  for (const StylusCase& c : kStylusCases) {
    SCOPED_TRACE(c.name);
    MapView& view = makeMapView({0, 0, 200, 200});
    // The load leaves the offset at the picture's centre, (500, 500). Centring there subtracts
    // half the view and gives the (400, 400) that the table's numbers start from.
    view.centreOn(500, 500);
    ASSERT_EQ(view.offsetX(), 400);
    for (const Step& s : c.steps) {
      if (s.kind == Step::Down) view.onStylusDown(s.x, s.y);
      if (s.kind == Step::Move) view.onStylusMove(0, s.x, s.y);
      if (s.kind == Step::Up) view.onStylusUp(s.x, s.y);
    }
    EXPECT_EQ(view.offsetX(), c.offset.x);
    EXPECT_EQ(view.offsetY(), c.offset.y);
    EXPECT_EQ(view.lastX(), c.last.x);
    EXPECT_EQ(view.lastY(), c.last.y);
    EXPECT_EQ(takeShowPlace(), c.posted);
    // The first call took the message, so this one must find nothing. A second message would
    // otherwise also be mistaken for the next case's result.
    EXPECT_EQ(takeShowPlace(), kNoPlace) << "one message at most";
  }
}

// The distance must be strictly under 20: place 3 is out because 12 * 12 + 16 * 16 = 400 = 20 *
// 20. Place 4 wins at 19 although place 5 lies on the point, since the search goes by file order
// and not by nearness.
TEST_F(MapViewTest, ATapFindsAPlaceCloserThan20PixelsOnly) {
  writeMap(1000, 1000);
  // The tap lands on picture point (505, 540); the first place within the radius wins.
  loadPlaces(
      "<Festival><PoiList>"
      "<p id='1'><Position x='525' y='540'/></p>"  // exactly 20 away
      "<p id='2'><Position x='505' y='560'/></p>"  // exactly 20 away
      "<p id='3'><Position x='517' y='556'/></p>"  // 12, 16: exactly 20 away
      "<p id='4'><Position x='524' y='540'/></p>"  // 19 away
      "<p id='5'><Position x='505' y='540'/></p>"  // on the point, but later in the file
      "</PoiList></Festival>");
  MapView& view = makeMapView({0, 0, 200, 200});
  view.centreOn(500, 500);
  view.onStylusDown(100, 100);
  view.onStylusUp(105, 140);
  EXPECT_EQ(takeShowPlace(), 4);
  loadPlaces("<Festival><PoiList><p id='1'><Position x='525' y='540'/></p></PoiList></Festival>");
  // No new press is needed: the tap left the last position at (100, 100), so this release is again
  // 5 across and 40 down. The new list has replaced the old one, or place 4 would be found again.
  view.onStylusUp(105, 140);
  EXPECT_EQ(takeShowPlace(), kNoPlace);
}

TEST_F(MapViewTest, CentreOnClampsToThePicture) {
  writeMap(1000, 1000);
  MapView& view = makeMapView({0, 0, 200, 300});
  // The offset is the point less half the view, (100, 150), held within 0 and (800, 700). INT_MIN
  // less 100 does not fit 32 bits; if it wrapped to a large positive number, the offset would end
  // at 800 instead of 0.
  const struct {
    int x, y;
    POINT offset;
  } cases[] = {
      {10, 10, {0, 0}},       {500, 500, {400, 350}},       {501, 151, {401, 1}},
      {995, 990, {800, 700}}, {INT_MIN, INT_MAX, {0, 700}}, {INT_MAX, INT_MIN, {800, 0}},
  };
  for (const auto& c : cases) {
    view.centreOn(c.x, c.y);
    EXPECT_EQ(view.offsetX(), c.offset.x) << c.x << "," << c.y;
    EXPECT_EQ(view.offsetY(), c.offset.y) << c.x << "," << c.y;
  }
}

TEST_F(MapViewTest, APictureSmallerThanTheViewGivesANegativeOffset) {
  writeMap(100, 80);
  loadPlaces("<Festival><PoiList><p id='3'><Position x='10' y='10'/></p></PoiList></Festival>");
  MapView& view = makeMapView({0, 0, 200, 200});
  EXPECT_EQ(view.offsetX(), 50) << "the load puts the picture's centre at the top-left corner, unclamped";
  EXPECT_EQ(view.offsetY(), 40);
  view.centreOn(50, 40);
  // The limit is the picture less the view, 100 - 200 and 80 - 200. Centring asks for 50 - 100 =
  // -50, which is above -100, so the upper limit must have the last word over the lower limit of
  // 0.
  EXPECT_EQ(view.offsetX(), -100);
  EXPECT_EQ(view.offsetY(), -120);
  view.onStylusDown(0, 0);
  // The drag asks for -100 - 150 = -250. It comes back to -100 because the lower limit of 0 is
  // applied before the upper one; with the upper limit alone, -250 would stay.
  view.onStylusMove(0, 150, 150);
  EXPECT_EQ(view.offsetX(), -100);
  EXPECT_EQ(view.offsetY(), -120);
  // Places are tapped at their picture positions less the offset.
  view.onStylusDown(110, 130);
  // With the offset at (-100, -120), view point (110, 130) is picture point (10, 10), right on the
  // place.
  view.onStylusUp(110, 130);
  EXPECT_EQ(takeShowPlace(), 3);
}

TEST_F(MapViewTest, WithoutAPictureTapsStillFindPlaces) {
  loadPlaces("<Festival><PoiList><p id='3'><Position x='40' y='60'/></p></PoiList></Festival>");
  MapView& view = makeMapView({0, 0, 200, 200});
  EXPECT_EQ(view.picture().width(), 0);
  view.onStylusDown(40, 60);
  view.onStylusUp(40, 60);
  EXPECT_EQ(takeShowPlace(), 3) << "at offset (0, 0)";
  // An empty picture clamps like a small one: 0 - 200 = -200 both ways. The tap has to come before
  // this, while the offset is still (0, 0).
  view.centreOn(0, 0);
  EXPECT_EQ(view.offsetX(), -200);
  EXPECT_EQ(view.offsetY(), -200);
}

TEST_F(MapViewTest, NeitherTheLoadNorSetRectClampsTheOffset) {
  writeMap(1000, 1000);
  MapView& view = makeMapView({0, 0, 600, 600});
  EXPECT_EQ(view.offsetX(), 500) << "the largest offset is 400";
  EXPECT_EQ(view.offsetY(), 500);
  MiniMap& mini = makeMiniMap(view);
  EXPECT_EQ(mini.frame().left, 2 + 96 * 500 / 1000) << "the mini-map is told the offset as it is";
  // From here the view has no mini-map to tell, so the frame must keep the value from the load.
  view.connect(nullptr);
  view.onStylusDown(100, 100);
  view.onStylusMove(0, 150, 100);
  // The move asks for 500 - 50 = 450, and the clamp brings that to 1000 - 600 = 400. A mini-map
  // still connected would have its frame at 2 + 38 = 40 instead of 50.
  EXPECT_EQ(view.offsetX(), 400) << "the first move clamps";
  EXPECT_EQ(mini.frame().left, 2 + 96 * 500 / 1000) << "a disconnected mini-map is not told";
}

TEST_F(MapViewTest, ThePixelsAreReadAtTheFirstPaintAndTheLayoutNeedsOnlyTheHeader) {
  writeMap(300, 400);
  MapView& view = makeMapView({0, 0, 200, 200});
  MiniMap& mini = makeMiniMap(view);
  EXPECT_EQ(view.picture().bitmap(), nullptr) << "nothing read before the view is painted";
  EXPECT_EQ(view.offsetX(), 150);
  EXPECT_EQ(view.offsetY(), 200);
  EXPECT_EQ(mini.frame().left, 2 + 96 * 150 / 300) << "the mini-map is scaled from the header";
  // The limits come from the header's size, (300 - 200, 400 - 200) = (100, 200), while no pixels
  // are loaded yet.
  view.centreOn(1000, 1000);
  EXPECT_EQ(view.offsetX(), 100) << "and the view clamps to it";
  EXPECT_EQ(view.offsetY(), 200);
  removeMap();  // the open file still holds the picture
  // UpdateWindow paints at once instead of waiting for the message loop, so the pixels are read
  // here, after the file's removal.
  UpdateWindow(view.window);
  EXPECT_EQ(view.picture().width(), 300);
  // View point (10, 20) at offset (100, 200) shows picture point (110, 220).
  EXPECT_EQ(shown(view)->at(10, 20), mapColour(110, 220));
}

TEST_F(MapViewTest, AMapFileTruncatedBeforeTheFirstPaintLeavesTheViewWhite) {
  writeMap(300, 400);
  MapView& view = makeMapView({0, 0, 200, 200});
  // The cut has to come after the view is made: the size is known by then, and the short file is
  // met when the paint reads the pixels.
  std::filesystem::resize_file(folder.host("data.map"), 8 + 300 * 3);
  UpdateWindow(view.window);
  EXPECT_EQ(view.picture().bitmap(), nullptr);
  EXPECT_EQ(view.pictureWidth(), 300) << "the size stays the header's, as laid out";
  EXPECT_EQ(shown(view)->at(10, 20), RGB(255, 255, 255));
  // A failed read must not disturb the clamping, which still uses the header's width: 300 - 200 =
  // 100.
  view.centreOn(1000, 1000);
  EXPECT_EQ(view.offsetX(), 100);
}

}  // namespace
