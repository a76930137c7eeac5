/*
 * Paints the town map as a stack of cairo layers in fixed map units, each covering what lies
 * beneath, so the order of calls in drawTownMap decides what stays visible. The caller sets the
 * scale, and the same code serves the full map and the small overview, which leaves out the fine
 * detail. The helpers share the context's current path, colour and line settings; a fill or stroke
 * without preserve empties the path for the next helper. Trees and houses are scattered from fixed
 * seeds.
 */
#include "tools/demo/town_map.h"

#include <cmath>

#include "tools/demo/art.h"

namespace demo {

namespace {

struct Point {
  double x, y;
};

// The Mirava from west to east; the Stone Bridge crosses it at x 640.
const Point kRiverLine[] = {{-20, 600}, {200, 606}, {372, 648},  {520, 630},
                            {640, 612}, {850, 668}, {1000, 690}, {1220, 668}};
// The old town wall, from the Fish Gate round to the river bank.
const Point kWall[] = {{190, 520}, {168, 390}, {226, 262}, {400, 168}, {620, 128},
                       {790, 146}, {880, 240}, {890, 420}, {830, 560}, {760, 600}};

constexpr Colour kStreet{246, 238, 218};
constexpr Colour kStreetEdge{168, 146, 110};
constexpr Colour kHouse{186, 150, 118};
constexpr Colour kLandmark{150, 58, 52};

// Joins the points with curves that run level at each point, so neighbouring pieces meet without a
// corner. Both control points sit at the middle x: from (640, 612) to (850, 668) they are (745,
// 612) and (745, 668). It needs at least one point and leaves the stroking to the caller.
void smoothPath(cairo_t* cr, const Point* p, size_t n) {
  cairo_move_to(cr, p[0].x, p[0].y);
  for (size_t i = 1; i < n; ++i) {
    Point a = p[i - 1], b = p[i];
    double mx = (a.x + b.x) / 2;
    cairo_curve_to(cr, mx, a.y, mx, b.y, b.x, b.y);
  }
}

void polyline(cairo_t* cr, std::initializer_list<Point> points) {
  bool first = true;
  for (Point p : points) {
    if (first)
      cairo_move_to(cr, p.x, p.y);
    else
      cairo_line_to(cr, p.x, p.y);
    first = false;
  }
}

// Leaves the path open on the river side; drawWall strokes it like that, while drawGround and
// drawHouses close it into an area.
void wallPath(cairo_t* cr) {
  polyline(cr, {kWall[0], kWall[1], kWall[2], kWall[3], kWall[4], kWall[5], kWall[6], kWall[7], kWall[8],
                kWall[9]});
}

void drawGround(cairo_t* cr) {
  fillParchment(cr, 0, 0, kMapWidth, kMapHeight, kParchment, kParchmentDark);
  // The old town inside its wall is a shade warmer.
  wallPath(cr);
  // Takes the outline past the bridge before it closes back to the first wall point. drawHouses
  // repeats this point, so change both together or the houses no longer match the tinted ground.
  cairo_line_to(cr, 640, 590);
  cairo_close_path(cr);
  setColour(cr, {232, 214, 178});
  cairo_fill(cr);
}

void drawParks(cairo_t* cr) {
  setColour(cr, kGreen, 0.55);
  // Linden Garden, Castle Hill's slopes and the Riverside Meadow.
  roundedRect(cr, 900 - 70, 300 - 60, 150, 120, 20);
  cairo_fill(cr);
  cairo_arc(cr, 292, 214, 88, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_move_to(cr, 380, 760);
  cairo_curve_to(cr, 460, 720, 760, 720, 860, 770);
  cairo_curve_to(cr, 900, 860, 700, 920, 560, 900);
  cairo_curve_to(cr, 420, 880, 340, 820, 380, 760);
  cairo_fill(cr);
  // Contour lines of the hill.
  setColour(cr, kSepia, 0.35);
  cairo_set_line_width(cr, 1.2);
  for (double r : {40.0, 60.0, 80.0}) {
    cairo_arc(cr, 292, 214, r, 0, 2 * M_PI);
    cairo_stroke(cr);
  }
}

void drawTrees(cairo_t* cr, double cx, double cy, double rx, double ry, int count, uint32_t seed) {
  Random rnd(seed);
  for (int i = 0; i < count; ++i) {
    // The square root spreads the trees evenly over the ellipse. A plain uniform distance would
    // put half of them within half the radius, which is a quarter of the area.
    double a = rnd.uniform(0, 2 * M_PI), d = std::sqrt(rnd.uniform(0, 1));
    double x = cx + std::cos(a) * rx * d, y = cy + std::sin(a) * ry * d;
    setColour(cr, {96, 112, 62}, 0.8);
    cairo_arc(cr, x, y, rnd.uniform(4, 7), 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

void drawRiver(cairo_t* cr) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  smoothPath(cr, kRiverLine, std::size(kRiverLine));
  setColour(cr, {96, 122, 130});
  cairo_set_line_width(cr, 64);
  // The path is kept and stroked again 6 units narrower, which leaves a darker bank 3 units wide
  // on either side.
  cairo_stroke_preserve(cr);
  setColour(cr, kRiver);
  cairo_set_line_width(cr, 58);
  cairo_stroke(cr);
  // Mill Island splits the river.
  ellipse(cr, 372, 648, 62, 26);
  setColour(cr, {96, 122, 130});
  cairo_set_line_width(cr, 3);
  cairo_stroke_preserve(cr);
  setColour(cr, kRiver);
  cairo_fill(cr);
  ellipse(cr, 372, 648, 48, 14.4);
  setColour(cr, kGreen);
  cairo_fill(cr);
  // Ripples.
  setColour(cr, {238, 242, 236}, 0.6);
  cairo_set_line_width(cr, 1.2);
  for (int i = 0; i < 14; ++i) {
    double x = 40 + i * 84;
    // Follows the river's course roughly with straight pieces: x 40 gives about 607, x 376 about
    // 640 and x 964 about 672. The last two ripples, at x 1048 and 1132, take 688.
    double y = x < 372 ? 602 + x * 0.12 : x < 640 ? 640 - (x - 372) * 0.1 : 614 + (x - 640) * 0.18;
    if (x > 1000) y = 688;
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + 8, y - 3, x + 16, y + 3, x + 24, y);
    cairo_stroke(cr);
  }
}

// Strokes one path twice, so an edge of 1.5 units shows on each side. A later street also paints
// over the edges of those it crosses.
void street(cairo_t* cr, std::initializer_list<Point> points, double width) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  polyline(cr, points);
  setColour(cr, kStreetEdge);
  cairo_set_line_width(cr, width + 3);
  cairo_stroke_preserve(cr);
  setColour(cr, kStreet);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

void drawHouses(cairo_t* cr) {
  Random rnd(11);
  wallPath(cr);
  cairo_line_to(cr, 640, 590);
  cairo_close_path(cr);
  // cairo_in_fill tests the current path, which is also needed to draw each house, so the town's
  // outline is kept as a copy and put back for each test. The copy is ours to destroy after the
  // loop.
  cairo_path_t* town = cairo_copy_path(cr);
  cairo_new_path(cr);
  for (int i = 0; i < 900; ++i) {
    double x = rnd.uniform(160, 900), y = rnd.uniform(120, 600);
    double w = rnd.uniform(10, 22), h = rnd.uniform(8, 16);
    cairo_new_path(cr);
    cairo_append_path(cr, town);
    // Tests the upper left and lower right corners of the house. The random numbers are drawn
    // before this, so a rejected house uses up as many as an accepted one.
    bool inside = cairo_in_fill(cr, x, y) && cairo_in_fill(cr, x + w, y + h);
    cairo_new_path(cr);
    if (!inside) continue;
    cairo_rectangle(cr, x, y, w, h);
    setColour(cr, kHouse, 0.9);
    cairo_fill_preserve(cr);
    setColour(cr, kSepia, 0.6);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  }
  cairo_path_destroy(town);
  // A few farmsteads outside the wall.
  for (int i = 0; i < 60; ++i) {
    double x = rnd.uniform(900, 1180), y = rnd.uniform(100, 580);
    // Keeps the farmsteads off Linden Garden, whose farthest corner, (980, 360), lies 100 from
    // this centre.
    if (std::hypot(x - 900, y - 300) < 110) continue;
    cairo_rectangle(cr, x, y, rnd.uniform(10, 18), rnd.uniform(8, 12));
    setColour(cr, kHouse, 0.8);
    cairo_fill(cr);
  }
}

void drawStreets(cairo_t* cr, bool overview) {
  // The overview can be as small as 80 by 64 pixels, so its main streets are drawn wider to remain
  // visible.
  double main = overview ? 22 : 14;
  // From Market Square to the bridge, to the gates and across the river.
  street(cr, {{600, 380}, {620, 480}, {640, 560}, {640, 640}, {628, 720}, {610, 812}}, main);
  street(cr, {{600, 380}, {450, 430}, {300, 480}, {190, 520}, {60, 560}}, main);
  street(cr, {{600, 380}, {690, 300}, {780, 190}, {830, 60}}, main);
  street(cr, {{600, 380}, {780, 420}, {1010, 470}, {1200, 480}}, main);
  if (overview) return;
  street(cr, {{600, 380}, {508, 290}, {400, 230}, {292, 214}}, 10);
  street(cr, {{508, 290}, {560, 200}, {620, 128}}, 8);
  street(cr, {{420, 420}, {440, 540}, {372, 600}}, 8);
  street(cr, {{724, 440}, {740, 560}, {850, 628}, {1000, 650}}, 8);
  street(cr, {{780, 420}, {880, 330}, {920, 300}}, 8);
  street(cr, {{300, 480}, {250, 380}, {226, 262}}, 6);
  street(cr, {{548, 478}, {700, 520}, {820, 540}}, 6);
  street(cr, {{690, 300}, {800, 330}, {880, 240}}, 6);
  // The footbridge to Mill Island.
  street(cr, {{372, 600}, {372, 640}}, 5);
}

// Must follow drawStreets, so that the squares cover the street ends meeting in them. The round
// squares' outlines reuse the line width set for Market Square.
void drawSquares(cairo_t* cr) {
  // Market Square with its fountain, and the smaller squares.
  roundedRect(cr, 560, 345, 80, 70, 6);
  setColour(cr, kStreet);
  cairo_fill_preserve(cr);
  setColour(cr, kStreetEdge);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  setColour(cr, kRiver);
  cairo_arc(cr, 600, 380, 7, 0, 2 * M_PI);
  cairo_fill(cr);
  for (Point p : {Point{508, 290}, Point{724, 440}, Point{548, 478}, Point{1010, 470}}) {
    cairo_arc(cr, p.x, p.y, 24, 0, 2 * M_PI);
    setColour(cr, kStreet);
    cairo_fill_preserve(cr);
    setColour(cr, kStreetEdge);
    cairo_stroke(cr);
  }
}

void drawWall(cairo_t* cr) {
  wallPath(cr);
  setColour(cr, kSepia);
  cairo_set_line_width(cr, 5);
  // A dash count of zero turns dashing off and gives a solid line.
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_stroke(cr);
  for (Point p : kWall) {
    cairo_arc(cr, p.x, p.y, 8, 0, 2 * M_PI);
    setColour(cr, {160, 120, 86});
    cairo_fill_preserve(cr);
    setColour(cr, kSepia);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
}

void drawBridge(cairo_t* cr) {
  // Centred on x 640, where the river with its banks reaches from y 580 to 644, so the deck spans
  // it fully.
  cairo_rectangle(cr, 628, 568, 24, 76);
  setColour(cr, {200, 182, 150});
  cairo_fill_preserve(cr);
  setColour(cr, kSepia);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  for (double y : {584.0, 604.0, 624.0}) {
    cairo_move_to(cr, 626, y);
    cairo_line_to(cr, 654, y);
  }
  cairo_stroke(cr);
}

// Each festival place stands out as a landmark the markers sit on.
void drawLandmarks(cairo_t* cr, const std::vector<MapPlace>& places) {
  for (const MapPlace& p : places) {
    // A place with x at or below zero gets no landmark.
    if (p.x <= 0) continue;
    cairo_arc(cr, p.x, p.y, 14, 0, 2 * M_PI);
    setColour(cr, kLandmark, 0.35);
    cairo_fill(cr);
    cairo_arc(cr, p.x, p.y, 14, 0, 2 * M_PI);
    setColour(cr, kLandmark, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
}

void drawCompass(cairo_t* cr, double x, double y, double r) {
  setColour(cr, kSepia);
  cairo_set_line_width(cr, 1.5);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  cairo_stroke(cr);
  for (int i = 0; i < 4; ++i) {
    // y grows downwards, so the first angle, minus a quarter turn, points up: i 0 is the north
    // needle, the one in burgundy.
    double a = i * M_PI / 2 - M_PI / 2;
    cairo_move_to(cr, x + std::cos(a) * r * 1.3, y + std::sin(a) * r * 1.3);
    cairo_line_to(cr, x + std::cos(a + 0.5) * r * 0.3, y + std::sin(a + 0.5) * r * 0.3);
    cairo_line_to(cr, x, y);
    cairo_close_path(cr);
    setColour(cr, i == 0 ? kBurgundy : kSepia);
    cairo_fill(cr);
  }
  drawCentredText(cr, "N", x, y - r * 1.45, r * 0.7, true, kBurgundy);
}

void drawCartouche(cairo_t* cr) {
  roundedRect(cr, 890, 800, 270, 110, 10);
  setColour(cr, kParchment);
  cairo_fill(cr);
  drawFrame(cr, 895, 805, 260, 100, kBurgundy, 2);
  drawCentredText(cr, "VELTRAVA", 1025, 845, 30, true, kBurgundy);
  drawCentredText(cr, "ВЕЛТРАВА", 1025, 880, 22, false, kSepia);
}

}  // namespace

void drawTownMap(cairo_t* cr, const std::vector<MapPlace>& places, bool overview) {
  drawGround(cr);
  drawParks(cr);
  // Trees and houses come before the river and streets, which then cut cleanly through them.
  if (!overview) {
    drawTrees(cr, 905, 300, 70, 55, 70, 3);
    drawTrees(cr, 292, 214, 80, 80, 50, 5);
    drawTrees(cr, 620, 820, 220, 70, 40, 7);
    drawHouses(cr);
  }
  drawRiver(cr);
  drawStreets(cr, overview);
  drawSquares(cr);
  drawWall(cr);
  drawBridge(cr);
  // The overview ends here, so places has no effect on it.
  if (overview) return;
  drawLandmarks(cr, places);
  drawCompass(cr, 110, 840, 34);
  drawCartouche(cr);
}

}  // namespace demo
