// The map screen as the headless display shows it: the picture from the offset, the markers at the
// picture positions less the offset with the highlighted one on top, the mini-map's overview, marker
// and frame, and a drag on the mini-map that moves the map view with the frame following.
#include <gtest/gtest.h>

#include "map/map_view.h"
#include "map/mini_map.h"
#include "tests/map/map_screen.h"

namespace {

class MapScreenShowsTest : public MapScreenTest {
 protected:
  // The 9 x 9 pixels round (cx, cy) of a shown control: 'o' the ordinary marker, 'H' the highlighted
  // one, 'm' the mini-map marker, 'f' the frame, '.' anything else.
  static std::string around(const Canvas& c, int cx, int cy) {
    std::string s;
    for (int y = cy - 4; y <= cy + 4; ++y) {
      for (int x = cx - 4; x <= cx + 4; ++x) s += letter(c, x, y);
      s += '\n';
    }
    return s;
  }
  static char letter(const Canvas& c, int x, int y) {
    if (x < 0 || y < 0 || x >= c.width || y >= c.height) return ' ';
    const COLORREF p = c.at(x, y);
    if (p == kPlaceMarker) return 'o';
    if (p == kSelectedPlaceMarker) return 'H';
    if (p == kMiniMapMarker) return 'm';
    if (p == MiniMap::kFrameColour) return 'f';
    return '.';
  }
};

const char kOrdinaryAt20[] =
    ".........\n"
    ".........\n"
    "...ooo...\n"
    "..ooooo..\n"
    "..ooooo..\n"
    "..ooooo..\n"
    "...ooo...\n"
    ".........\n"
    ".........\n";
const char kHighlightedAt20[] =
    ".........\n"
    "..HHHHH..\n"
    ".HHHHHHH.\n"
    ".HHHHHHH.\n"
    ".HHHHHHH.\n"
    ".HHHHHHH.\n"
    ".HHHHHHH.\n"
    "..HHHHH..\n"
    ".........\n";

TEST_F(MapScreenShowsTest, MarkersSitAtThePicturePositionsLessTheOffset) {
  writeMap(600, 500);
  highlight(5);
  loadPlaces(
      "<Festival><PoiList>"
      "<p id='1'><Position x='320' y='230'/></p>"
      "<p id='2'><Position x='400' y='300'/></p>"
      "<p id='5'><Position x='350' y='260'/></p>"  // highlighted
      "<p id='7'><Position x='299' y='250'/></p>"  // one left of the view: no marker, though it would show
      "</PoiList></Festival>");
  MapView& view = makeMapView({0, 0, 200, 200});
  view.centreOn(400, 310);  // offset (300, 210)
  ASSERT_EQ(view.offsetX(), 300);
  ASSERT_EQ(view.offsetY(), 210);
  view.redraw();
  auto screen = shown(view);
  EXPECT_EQ(around(*screen, 20, 20), kOrdinaryAt20);
  EXPECT_EQ(around(*screen, 100, 90), kOrdinaryAt20);
  EXPECT_EQ(around(*screen, 50, 50), kHighlightedAt20);
  EXPECT_EQ(screen->at(0, 40), mapColour(300, 250)) << "no marker for a place left of the view";
  EXPECT_EQ(screen->at(1, 40), mapColour(301, 250));
  // Elsewhere the picture from the offset.
  for (auto [x, y] : {std::pair{10, 150}, {199, 199}, {150, 0}})
    EXPECT_EQ(screen->at(x, y), mapColour(x + 300, y + 210)) << x << "," << y;
}

TEST_F(MapScreenShowsTest, TheHighlightedMarkerLiesOverAnOrdinaryOneAtTheSamePlace) {
  writeMap(600, 500);
  highlight(3);
  // The highlighted place comes first in the file, so drawing in file order would cover it.
  loadPlaces(
      "<Festival><PoiList>"
      "<p id='3'><Position x='50' y='50'/></p>"
      "<p id='4'><Position x='50' y='50'/></p>"
      "<p id='9'><Position x='53' y='50'/></p>"
      "</PoiList></Festival>");
  MapView& view = makeMapView({0, 0, 200, 200});
  view.centreOn(0, 0);
  view.redraw();
  auto screen = shown(view);
  EXPECT_EQ(around(*screen, 50, 50),
            ".........\n"
            "..HHHHH..\n"
            ".HHHHHHHo\n"
            ".HHHHHHHo\n"
            ".HHHHHHHo\n"
            ".HHHHHHHo\n"
            ".HHHHHHHo\n"
            "..HHHHH..\n"
            ".........\n");
}

TEST_F(MapScreenShowsTest, WhichPlacesGetWhichMarker) {
  // A picture smaller than the view: offset (-100, -120), so places at x 0 or less would be in view.
  writeMap(100, 80);
  loadPlaces(
      "<Festival><PoiList>"
      "<p id='0'><Position x='20' y='20'/></p>"
      "<p id='1'><Position x='0' y='20'/></p>"
      "<p id='2'><Position x='50' y='60'/></p>"
      "<p id='2'><Position x='150' y='60'/></p>"  // the same id, right of the view
      "</PoiList></Festival>");
  MapView& view = makeMapView({0, 0, 200, 200});
  view.centreOn(0, 0);
  const std::string none = std::string(9, '.') + "\n";
  const std::string noMarker = none + none + none + none + none + none + none + none + none;
  const struct {
    int highlighted;
    std::string at120x140, at100x140, at150x180;
  } cases[] = {
      {-1, noMarker, noMarker, noMarker},  // before the layout: no markers at all
      {0, kHighlightedAt20, noMarker, kOrdinaryAt20},
      {2, kOrdinaryAt20, noMarker, kHighlightedAt20},
      {1, kOrdinaryAt20, noMarker, kOrdinaryAt20},  // a place at x 0 never gets a marker, even highlighted
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.highlighted);
    highlight(c.highlighted);
    view.redraw();
    auto screen = shown(view);
    EXPECT_EQ(around(*screen, 120, 140), c.at120x140);
    EXPECT_EQ(around(*screen, 100, 140), c.at100x140);
    EXPECT_EQ(around(*screen, 150, 180), c.at150x180);
  }
  // Of two places in view with the highlighted id, the later one takes the highlighted marker and the
  // earlier one gets none.
  loadPlaces(
      "<Festival><PoiList>"
      "<p id='2'><Position x='20' y='20'/></p>"
      "<p id='2'><Position x='50' y='60'/></p>"
      "</PoiList></Festival>");
  highlight(2);
  view.redraw();
  auto screen = shown(view);
  EXPECT_EQ(around(*screen, 120, 140), noMarker);
  EXPECT_EQ(around(*screen, 150, 180), kHighlightedAt20);
}

TEST_F(MapScreenShowsTest, APictureSmallerThanTheViewLeavesWhiteAroundIt) {
  writeMap(100, 80);
  MapView& view = makeMapView({0, 0, 200, 200});
  view.centreOn(0, 0);  // offset (-100, -120)
  view.redraw();
  auto screen = shown(view);
  EXPECT_EQ(screen->at(100, 120), mapColour(0, 0));
  EXPECT_EQ(screen->at(199, 199), mapColour(99, 79));
  EXPECT_EQ(screen->at(99, 150), RGB(255, 255, 255));
  EXPECT_EQ(screen->at(150, 119), RGB(255, 255, 255));
  EXPECT_EQ(screen->at(0, 0), RGB(255, 255, 255));
}

// The frame's outline on a shown mini-map, and nothing of it elsewhere.
void expectFrame(const Canvas& mini, RECT f) {
  for (int x = 0; x < mini.width; ++x)
    for (int y = 0; y < mini.height; ++y) {
      const bool onOutline = ((x == f.left || x == f.right) && y >= f.top && y <= f.bottom) ||
                             ((y == f.top || y == f.bottom) && x >= f.left && x <= f.right);
      if (mini.at(x, y) == MiniMap::kFrameColour) {
        ASSERT_TRUE(onOutline) << "frame colour at " << x << "," << y;
      } else if (onOutline) {
        ASSERT_EQ(mini.at(x, y), MapScreenTest::kOverview) << x << "," << y;
      }
    }
  EXPECT_EQ(mini.at(f.left, f.top), MiniMap::kFrameColour);
  EXPECT_EQ(mini.at((f.left + f.right) / 2, f.bottom), MiniMap::kFrameColour);
  EXPECT_EQ(mini.at(f.right, (f.top + f.bottom) / 2), MiniMap::kFrameColour);
}

TEST_F(MapScreenShowsTest, TheMiniMapsFrameAtThreeOffsets) {
  writeMap(960, 960);
  MapView& view = makeMapView({0, 0, 240, 320});
  MiniMap& mini = makeMiniMap(view);
  // frameWidth 96 * 240 / 960 = 24, frameHeight 96 * 320 / 960 = 32, left 2 + 96 * offsetX / 960.
  const struct {
    const char* name;
    POINT centre;
    RECT frame;
  } cases[] = {
      {"top-left", {0, 0}, {2, 2, 26, 34}},
      {"middle", {480, 480}, {38, 34, 62, 66}},
      {"bottom-right", {960, 960}, {74, 66, 98, 98}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    view.centreOn(c.centre.x, c.centre.y);
    ASSERT_EQ(mini.frame().left, c.frame.left);
    ASSERT_EQ(mini.frame().bottom, c.frame.bottom);
    auto screen = shown(mini);
    ASSERT_EQ(screen->width, 100);
    expectFrame(*screen, c.frame);
  }
}

TEST_F(MapScreenShowsTest, TheMiniMapMarksTheHighlightedPlaceWhereverTheViewIs) {
  writeMap(960, 960);
  loadPlaces("<Festival><PoiList><p id='4'><Position x='900' y='96'/></p></PoiList></Festival>");
  MapView& view = makeMapView({0, 0, 240, 320});
  MiniMap& mini = makeMiniMap(view);
  view.centreOn(0, 0);  // the place is far outside the map view
  highlight(4);
  mini.redraw();
  auto screen = shown(mini);
  // At (900 * 100 / 960, 96 * 100 / 960) = (93, 10), on the whole mini-map without margins.
  EXPECT_EQ(around(*screen, 93, 10),
            ".........\n"
            ".........\n"
            ".........\n"
            "....m....\n"
            "...mmm...\n"
            "....m....\n"
            ".........\n"
            ".........\n"
            ".........\n");
  for (int none : {-1, 99}) {  // before the layout, and a place the catalogue does not know
    highlight(none);
    mini.redraw();
    screen = shown(mini);
    EXPECT_EQ(around(*screen, 93, 10).find('m'), std::string::npos) << none;
    expectFrame(*screen, mini.frame());
  }
}

TEST_F(MapScreenShowsTest, DraggingTheMiniMapMovesTheMapViewAndTheFrameFollows) {
  writeMap(960, 960);
  loadPlaces(
      "<Festival><PoiList>"
      "<p id='1'><Position x='520' y='600'/></p>"
      "<p id='2'><Position x='600' y='640'/></p>"
      "<p id='3'><Position x='560' y='700'/></p>"
      "</PoiList></Festival>");
  highlight(3);
  MapView& view = makeMapView(client);
  MiniMap& mini = makeMiniMap(view);
  ShowWindow(view.window, SW_SHOW);
  view.centreOn(0, 0);
  RECT onScreen{};
  GetWindowRect(mini.window, &onScreen);
  // Down at mini-map (20, 20), along to (60, 70): every move recentres the map view.
  drag(onScreen.left + 20, onScreen.top + 20, onScreen.left + 60, onScreen.top + 70);
  // Picture point (58 * 960 / 96, 68 * 960 / 96) = (580, 680) in the middle of the view.
  EXPECT_EQ(view.offsetX(), 580 - client.right / 2);
  EXPECT_EQ(view.offsetY(), 680 - client.bottom / 2);
  auto screen = shown(mini);
  expectFrame(*screen, mini.frame());
  EXPECT_EQ(mini.frame().left, 2 + 96 * view.offsetX() / 960);
  EXPECT_EQ(mini.frame().top, 2 + 96 * view.offsetY() / 960);
  auto map = shown(view);
  EXPECT_EQ(map->at(0, 0), mapColour(view.offsetX(), view.offsetY()));
  EXPECT_EQ(around(*map, 600 - view.offsetX(), 640 - view.offsetY()), kOrdinaryAt20);
  snapshot("map_screen_after_mini_map_drag.png");
}

TEST_F(MapScreenShowsTest, PanningTheMapLeavesTheMiniMapShowingWithItsFrameFollowing) {
  writeMap(960, 960);
  MapView& view = makeMapView(client);
  MiniMap& mini = makeMiniMap(view);
  view.centreOn(480, 480);
  const POINT before{view.offsetX(), view.offsetY()};
  RECT onScreen{};
  GetWindowRect(view.window, &onScreen);
  // Ten moves of (-6, -4): every second one makes a step of more than 10 and is applied.
  drag(onScreen.left + 100, onScreen.top + 100, onScreen.left + 40, onScreen.top + 60);
  EXPECT_EQ(view.offsetX(), before.x + 60);
  EXPECT_EQ(view.offsetY(), before.y + 40);
  EXPECT_EQ(mini.frame().left, 2 + 96 * view.offsetX() / 960);
  EXPECT_EQ(mini.frame().top, 2 + 96 * view.offsetY() / 960);
  auto screen = shown(mini);
  expectFrame(*screen, mini.frame());
}

}  // namespace
