/*
 * Draws the demo pictures with Cairo and finishes them pixel by pixel. A Picture owns the surface
 * and context; the free functions draw on that context in user units and leave their colour, line
 * width or font set in it, so each sets what it needs first. addGrain and keyTransparent then work
 * on the finished pixels, and save flattens the result to an opaque PNG. Random and hashPosition
 * are seeded only by their arguments, so the same input gives the same picture.
 */
#include "tools/demo/art.h"

#include <algorithm>
#include <cmath>

namespace demo {

namespace {

constexpr char kSerif[] = "Liberation Serif";

// Mixes the position with wrapping unsigned arithmetic, so the grain needs no stored state and
// does not depend on the order in which pixels are visited.
uint32_t hashPosition(uint32_t x, uint32_t y) {
  uint32_t h = x * 374761393u + y * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Clamps before narrowing: a plain cast would turn -3 into 253.
uint8_t clampByte(int v) {
  return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

}  // namespace

// From here on drawing is in user units: with unit 2, a picture 800 pixels wide is 400 units wide.
Picture::Picture(int width, int height, double unit)
    : width_(width),
      height_(height),
      unit_(unit),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  cairo_scale(cr_, unit, unit);
}

Picture::~Picture() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

template <class Change>
void Picture::changePixels(Change change) {
  // Pending drawing must reach the memory before it is touched directly, and Cairo must be told
  // afterwards with mark_dirty, or it may go on using stale contents.
  cairo_surface_flush(surface_);
  unsigned char* data = cairo_image_surface_get_data(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  for (int y = 0; y < height_; ++y) {
    // The stride is in bytes and may exceed four times the width, so rows are found through it.
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < width_; ++x) row[x] = change(row[x], x, y);
  }
  cairo_surface_mark_dirty(surface_);
}

void Picture::addGrain(int strength) {
  changePixels([strength](uint32_t p, int x, int y) {
    uint32_t a = p >> 24;
    // Strength 4 gives a remainder of 0 to 8, hence a shift of -4 to 4. It is the same for all
    // three channels, so the grain changes brightness, and it is scaled by coverage: 4 at alpha
    // 128 becomes 2.
    int d = static_cast<int>(hashPosition(x, y) % (2 * strength + 1)) - strength;
    d = d * static_cast<int>(a) / 255;
    // Premultiplied: no channel may exceed the coverage.
    auto grain = [&](int shift) {
      return std::min<uint32_t>(clampByte(static_cast<int>((p >> shift) & 255) + d), a);
    };
    return (a << 24) | (grain(16) << 16) | (grain(8) << 8) | grain(0);
  });
}

// Leaves every pixel opaque, either drawn or key colour, since a colour key has no partial
// coverage. Use it after all drawing and grain, which could otherwise alter the key.
void Picture::keyTransparent(Colour edge) {
  changePixels([edge](uint32_t p, int, int) {
    uint32_t a = p >> 24;
    if (a < 128) return 0xFFFF00FFu;
    // Premultiplied colour plus the edge colour under the uncovered part.
    auto over = [&](int shift, double e) {
      // The channel already holds its share of coverage, so only the edge's share is added: 100 at
      // alpha 200 over an edge of 57 gives 100 + 57 * 55 / 255, or 112.
      return static_cast<uint32_t>(clampByte(static_cast<int>(((p >> shift) & 255) + e * (255 - a) / 255)));
    };
    uint32_t r = over(16, edge.r), g = over(8, edge.g), b = over(0, edge.b);
    // A drawn pixel never carries the key colour itself.
    if (r == 255 && g == 0 && b == 255) g = 1;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
  });
}

bool Picture::save(const std::string& path) const {
  // Painting over black on a surface without alpha makes uncovered parts black in the PNG; pixels
  // that are already opaque come through unchanged.
  cairo_surface_t* opaque = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
  cairo_t* cr = cairo_create(opaque);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  cairo_set_source_surface(cr, surface_, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  bool ok = cairo_surface_write_to_png(opaque, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(opaque);
  return ok;
}

void setColour(cairo_t* cr, Colour c, double alpha) {
  cairo_set_source_rgba(cr, c.r / 255, c.g / 255, c.b / 255, alpha);
}

void fillGradient(cairo_t* cr, double x0, double y0, double x1, double y1,
                  std::initializer_list<std::pair<double, Colour>> stops) {
  cairo_pattern_t* pattern = cairo_pattern_create_linear(x0, y0, x1, y1);
  for (const auto& [offset, c] : stops)
    cairo_pattern_add_color_stop_rgb(pattern, offset, c.r / 255, c.g / 255, c.b / 255);
  cairo_set_source(cr, pattern);
  // The path is kept so that the caller can stroke an outline on it; a caller that does not must
  // clear it before the next shape.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(pattern);
}

// Draws a unit circle under a scaled matrix. The restore brings back the matrix but keeps the
// path, so a later stroke has an even width. Neither radius may be 0, as Cairo rejects such a
// scale.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

// Four quarter circles, clockwise from the top right; Cairo joins them with the straight sides. r
// should be at most half the shorter side, or the corners overlap.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void fillParchment(cairo_t* cr, double x, double y, double w, double h, Colour base, Colour rim) {
  // The base colour fills the inner circle and the outer circle reaches past the corners. For a
  // 100 by 100 area the radii are 20 and about 85 with corners at about 71, so even there the rim
  // colour is only about 78% reached.
  cairo_pattern_t* glow = cairo_pattern_create_radial(x + w / 2, y + h / 2, std::min(w, h) * 0.2, x + w / 2,
                                                      y + h / 2, std::hypot(w, h) * 0.6);
  cairo_pattern_add_color_stop_rgb(glow, 0, base.r / 255, base.g / 255, base.b / 255);
  cairo_pattern_add_color_stop_rgb(glow, 1, rim.r / 255, rim.g / 255, rim.b / 255);
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source(cr, glow);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
}

void fillLeaf(cairo_t* cr, double x, double y, double w, double h, double band, Colour rim) {
  setColour(cr, kLeaf);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
  // Each edge: from the rim colour at the edge to nothing band units in.
  const double edges[4][4] = {
      {x, 0, x + band, 0}, {x + w, 0, x + w - band, 0}, {0, y, 0, y + band}, {0, y + h, 0, y + h - band}};
  // Each fade is painted over the whole rectangle: beyond its band the gradient continues with its
  // transparent end stop and changes nothing. In the corners two fades overlap.
  for (const auto& e : edges) {
    cairo_pattern_t* fade = cairo_pattern_create_linear(e[0], e[1], e[2], e[3]);
    cairo_pattern_add_color_stop_rgba(fade, 0, rim.r / 255, rim.g / 255, rim.b / 255, 1);
    cairo_pattern_add_color_stop_rgba(fade, 1, rim.r / 255, rim.g / 255, rim.b / 255, 0);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, fade);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
  }
}

void drawFrame(cairo_t* cr, double x, double y, double w, double h, Colour c, double lineWidth) {
  setColour(cr, c);
  cairo_set_line_width(cr, lineWidth);
  cairo_rectangle(cr, x, y, w, h);
  cairo_stroke(cr);
  // With lineWidth 2 the inner rule is 1 wide and 5 units in, and the diamonds reach 6 units out
  // from the corners, so the frame needs that margin outside its rectangle.
  double gap = lineWidth * 2.5;
  cairo_set_line_width(cr, lineWidth / 2);
  cairo_rectangle(cr, x + gap, y + gap, w - 2 * gap, h - 2 * gap);
  cairo_stroke(cr);
  double d = gap * 1.2;
  for (double cx : {x, x + w})
    for (double cy : {y, y + h}) {
      cairo_move_to(cr, cx, cy - d);
      cairo_line_to(cr, cx + d, cy);
      cairo_line_to(cr, cx, cy + d);
      cairo_line_to(cr, cx - d, cy);
      cairo_close_path(cr);
      cairo_fill(cr);
    }
}

void drawFlourish(cairo_t* cr, double x, double y, double width, Colour c) {
  setColour(cr, c);
  // Thick enough to survive the magenta key of pictures drawn over others.
  cairo_set_line_width(cr, 1.2);
  // The two halves mirror each other and stop 4 units from the centre, leaving room for the
  // diamond, which reaches 3.
  cairo_move_to(cr, x - width / 2, y);
  cairo_curve_to(cr, x - width / 4, y - 2, x - width / 8, y + 2, x - 4, y);
  cairo_move_to(cr, x + 4, y);
  cairo_curve_to(cr, x + width / 8, y + 2, x + width / 4, y - 2, x + width / 2, y);
  cairo_stroke(cr);
  cairo_move_to(cr, x, y - 3);
  cairo_line_to(cr, x + 3, y);
  cairo_line_to(cr, x, y + 3);
  cairo_line_to(cr, x - 3, y);
  cairo_close_path(cr);
  cairo_fill(cr);
}

static void selectSerif(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(cr, kSerif, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

double drawCentredText(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold,
                       Colour c) {
  selectSerif(cr, size, bold);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  setColour(cr, c);
  // Centres by the advance, not the inked width, so the spacing at both ends counts.
  cairo_move_to(cr, x - e.x_advance / 2, y);
  cairo_show_text(cr, text.c_str());
  return e.x_advance;
}

double fitTextSize(cairo_t* cr, const std::string& text, double width, double size, bool bold) {
  selectSerif(cr, size, bold);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  // Text width grows about in proportion to size: 250 units at size 20 in a width of 200 gives 16.
  // The context keeps the size tried, so the result has to be set again, as drawCentredText does.
  return e.x_advance > width ? size * width / e.x_advance : size;
}

// One closed outline, built from left to right and filled once. The order of the random draws is
// part of the picture: an added or moved draw changes every building after it. height must be
// above 0, since it gives the building widths that move the loop on.
void drawSkyline(cairo_t* cr, double x, double baseline, double width, double height, Colour c,
                 uint32_t seed) {
  Random rnd(seed);
  setColour(cr, c);
  cairo_move_to(cr, x, baseline);
  double cx = x;
  while (cx < x + width) {
    // For height 100 a building is 12 to 28 wide.
    double w = rnd.uniform(0.06, 0.14) * height * 2;
    double kind = rnd.uniform(0, 1);
    double top = baseline - height * rnd.uniform(0.35, 0.6);
    if (kind < 0.15) {
      // A spire.
      double towerTop = baseline - height * rnd.uniform(0.75, 1.0);
      cairo_line_to(cr, cx, towerTop + w * 0.8);
      cairo_line_to(cr, cx + w / 2, towerTop - w * 0.6);
      cairo_line_to(cr, cx + w, towerTop + w * 0.8);
    } else if (kind < 0.3) {
      // A round tower with a cupola.
      double towerTop = baseline - height * rnd.uniform(0.6, 0.85);
      cairo_line_to(cr, cx, towerTop);
      cairo_arc(cr, cx + w / 2, towerTop, w / 2, M_PI, 2 * M_PI);
    } else {
      // A gabled house.
      cairo_line_to(cr, cx, top);
      cairo_line_to(cr, cx + w / 2, top - w * 0.55);
      cairo_line_to(cr, cx + w, top);
    }
    cx += w;
    // Drops to a quarter of the height between buildings, so gaps never reach the baseline.
    cairo_line_to(cr, cx, baseline - height * 0.25);
  }
  cairo_line_to(cr, x + width, baseline);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void drawCastle(cairo_t* cr, double centreX, double baseline, double width, double height, Colour c) {
  setColour(cr, c);
  double keepW = width * 0.5, keepH = height * 0.55, left = centreX - keepW / 2;
  cairo_rectangle(cr, left, baseline - keepH, keepW, keepH);
  double merlon = keepW / 9;
  // Five merlons and four gaps make up the nine equal parts.
  for (int i = 0; i < 9; i += 2)
    cairo_rectangle(cr, left + i * merlon, baseline - keepH - merlon, merlon, merlon);
  for (double side : {-1.0, 1.0}) {
    // Each tower stands flush against the keep: for width 100 the keep takes 50 and each tower 16.
    double towerW = width * 0.16, x = centreX + side * (keepW / 2 + towerW / 2) - towerW / 2;
    double top = baseline - height * 0.75;
    cairo_rectangle(cr, x, top, towerW, baseline - top);
    cairo_move_to(cr, x - towerW * 0.15, top);
    cairo_line_to(cr, x + towerW / 2, top - height * 0.25);
    cairo_line_to(cr, x + towerW * 1.15, top);
    cairo_close_path(cr);
  }
  cairo_fill(cr);
  // The gate and two windows.
  setColour(cr, {255, 255, 255}, 0.25);
  cairo_arc(cr, centreX, baseline - keepH * 0.25, keepW * 0.1, M_PI, 2 * M_PI);
  cairo_rectangle(cr, centreX - keepW * 0.1, baseline - keepH * 0.25, keepW * 0.2, keepH * 0.25);
  cairo_rectangle(cr, left + keepW * 0.2, baseline - keepH * 0.7, keepW * 0.08, keepH * 0.15);
  cairo_rectangle(cr, left + keepW * 0.72, baseline - keepH * 0.7, keepW * 0.08, keepH * 0.15);
  cairo_fill(cr);
}

// A xorshift step. Zero would stay zero for ever, which is why the constructor adds 1: seed 0
// starts from state 1.
uint32_t Random::next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

double Random::uniform(double lo, double hi) {
  return lo + (hi - lo) * (next() % 1000000) / 1000000.0;
}

}  // namespace demo
