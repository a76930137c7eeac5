// Drawing helpers of the demo pictures, on Cairo: the palette of the old-town look, parchment,
// ornaments, text, and the magenta key of pictures drawn over others.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace demo {

struct Colour {
  double r, g, b;  // 0..255
};

// The palette, in harmony with the program's own text and band colours.
inline constexpr Colour kParchment{238, 226, 198};
inline constexpr Colour kParchmentDark{214, 195, 156};
// The lightest parchment, behind the lists and pages, whose grey short texts need all the contrast.
inline constexpr Colour kLeaf{251, 247, 236};
inline constexpr Colour kSepia{112, 84, 54};
inline constexpr Colour kInk{57, 34, 26};
inline constexpr Colour kBurgundy{122, 24, 40};
inline constexpr Colour kBurgundyDark{78, 14, 26};
inline constexpr Colour kGold{214, 172, 92};
inline constexpr Colour kGoldLight{245, 205, 145};
inline constexpr Colour kPlate{46, 28, 24};
inline constexpr Colour kRiver{132, 160, 166};
inline constexpr Colour kGreen{150, 162, 104};

// One picture being drawn: an ARGB surface of width x height device pixels, with a Cairo context whose
// user unit is one 96-dpi length (so drawing code is written once for every density).
class Picture {
 public:
  Picture(int width, int height, double unit);
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  cairo_t* cr() const { return cr_; }
  // Size in 96-dpi units.
  double width() const { return width_ / unit_; }
  double height() const { return height_ / unit_; }
  double unit() const { return unit_; }

  // Fine grain over the whole picture, the same for every run (a hash of the pixel position).
  void addGrain(int strength);
  // Pixels at least half covered keep their colour, laid over edge; the rest become magenta.
  void keyTransparent(Colour edge);
  // Writes an opaque PNG. False if the file cannot be written.
  bool save(const std::string& path) const;

 private:
  // Replaces every pixel p at (x, y) by change(p, x, y); pixels are premultiplied ARGB.
  template <class Change>
  void changePixels(Change change);

  int width_, height_;
  double unit_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

void setColour(cairo_t* cr, Colour c, double alpha = 1);
// Fills the current path, keeping it, with a linear gradient from (x0, y0) to (x1, y1).
void fillGradient(cairo_t* cr, double x0, double y0, double x1, double y1,
                  std::initializer_list<std::pair<double, Colour>> stops);
// Adds an ellipse round (cx, cy) to the current path.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Parchment: the base colour with a darker, uneven rim.
void fillParchment(cairo_t* cr, double x, double y, double w, double h, Colour base, Colour rim);
// A leaf of kLeaf whose edges darken to rim over band units: light wherever text lies.
void fillLeaf(cairo_t* cr, double x, double y, double w, double h, double band, Colour rim);
// A double rule with small corner diamonds, the frame of plates and cards.
void drawFrame(cairo_t* cr, double x, double y, double w, double h, Colour c, double lineWidth);
// A short flourish centred at (x, y): a rule with a diamond in the middle.
void drawFlourish(cairo_t* cr, double x, double y, double width, Colour c);
// Text (UTF-8) centred on x with its baseline at y, in the serif face; returns its width.
double drawCentredText(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold,
                       Colour c);
// The font size at which text fits width, at most size.
double fitTextSize(cairo_t* cr, const std::string& text, double width, double size, bool bold);
// Roofs and towers of the old town along a baseline, for backgrounds.
void drawSkyline(cairo_t* cr, double x, double baseline, double width, double height, Colour c,
                 uint32_t seed);

// A castle on its hill: a crenellated keep between two roofed towers, standing on baseline.
void drawCastle(cairo_t* cr, double centreX, double baseline, double width, double height, Colour c);

// A small deterministic generator, so pictures come out the same on every machine.
class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  uint32_t next();
  // A number in [lo, hi).
  double uniform(double lo, double hi);

 private:
  uint32_t state_;
};

}  // namespace demo
