#include "tools/demo/pictures.h"

#include <cmath>
#include <functional>
#include <string_view>

#include "tools/demo/art.h"

namespace demo {

namespace {

// Sizes in device pixels of the pictures whose size the layout leaves free, per profile.
struct Sizes {
  int mainButtonW, mainButtonH;
  int pageButtonW, pageButtonH;
  int dayButtonW, dayButtonH;
  int plateW, plateH;
  int overviewW, overviewH;
};

Sizes scaledFrom(const Profile& from, const Profile& to);

Sizes sizesFor(const Profile& p) {
  if (p.name == std::string_view("totem")) return scaledFrom(*findProfile("wvga"), p);
  // The plate of the contacts and about pages reaches from just above the close button, so that the
  // page's text, which starts sy(30) below the plate's top, begins under the button.
  const int closeY[] = {50, 70, 110};
  int plateH = p.clientHeight() - 2 * p.scaled(closeY[p.layoutClass()] - 6);
  // The day buttons fit the pressed caption of the longest day in every language with a margin; on the
  // smallest screen that is the most its width allows: four faces from x 10, 1 apart, ending at 237.
  if (p.width == 240) return {200, 40, 220, 56, 56, 18, 220, plateH, 80, 64};
  if (p.width == 800) return {360, 44, 480, 90, 180, 22, 460, plateH, 120, 96};
  if (p.height == 800) return {400, 64, 440, 150, 106, 30, 440, plateH, 160, 128};
  return {400, 64, 440, 112, 106, 30, 440, plateH, 160, 128};
}

// The totem is the tall handheld at a higher density: its sizes scaled, and the plate as much taller as
// the taller client area lets it be.
Sizes scaledFrom(const Profile& from, const Profile& to) {
  Sizes s = sizesFor(from);
  auto up = [&](int v) { return (v * to.dpi + from.dpi / 2) / from.dpi; };
  int plateMargin = from.clientHeight() - s.plateH;
  return {up(s.mainButtonW), up(s.mainButtonH), up(s.pageButtonW), up(s.pageButtonH),
          up(s.dayButtonW),  up(s.dayButtonH),  up(s.plateW),      to.clientHeight() - up(plateMargin),
          up(s.overviewW),   up(s.overviewH)};
}

class Writer {
 public:
  Writer(const Profile& profile, const std::string& folder) : profile_(profile), folder_(folder) {}

  // Draws picture id at width x height pixels with draw, then saves it.
  void make(int id, int width, int height, const std::function<void(Picture&)>& draw) {
    if (!error_.empty()) return;
    Picture picture(width, height, profile_.dpi / 96.0);
    draw(picture);
    std::string path = folder_ + "/" + std::to_string(id) + ".png";
    if (!picture.save(path)) error_ = path + ": cannot write the picture";
  }
  const std::string& error() const { return error_; }
  int s(int v) const { return profile_.scaled(v); }

 private:
  const Profile& profile_;
  std::string folder_;
  std::string error_;
};

// A button face: a rounded plaque with a double border, magenta outside.
void plaque(Picture& pic, bool pressed, bool tall) {
  cairo_t* cr = pic.cr();
  double w = pic.width(), h = pic.height(), r = std::min(8.0, h / 4);
  roundedRect(cr, 0.5, 0.5, w - 1, h - 1, r);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  fillParchment(cr, 0, 0, w, h, pressed ? Colour{222, 196, 150} : Colour{246, 236, 210},
                pressed ? Colour{186, 150, 104} : Colour{220, 200, 160});
  cairo_restore(cr);
  setColour(cr, kBurgundy);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  roundedRect(cr, 3, 3, w - 6, h - 6, std::max(1.0, r - 2.5));
  setColour(cr, kSepia, 0.7);
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);
  if (tall) {
    // The page buttons carry a small skyline under their caption.
    cairo_save(cr);
    roundedRect(cr, 3.5, 3.5, w - 7, h - 7, r - 3);
    cairo_clip(cr);
    drawSkyline(cr, 4, h - 4, w - 8, std::min(h * 0.45, 30.0), {196, 170, 128}, 17);
    cairo_restore(cr);
  } else {
    drawFlourish(cr, w / 2, h - 6, std::min(w * 0.5, 80.0), {176, 128, 100});
  }
  pic.addGrain(4);
  pic.keyTransparent(kParchment);
}

void dayTab(Picture& pic, bool pressed) {
  cairo_t* cr = pic.cr();
  double w = pic.width(), h = pic.height();
  // Ends no rounder than a quarter of the height, so that the caption's first and last strokes clear them.
  roundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 4);
  Colour top = pressed ? Colour{150, 34, 50} : Colour{250, 242, 222};
  Colour bottom = pressed ? kBurgundyDark : Colour{224, 206, 168};
  fillGradient(cr, 0, 0, 0, h, {{0, top}, {1, bottom}});
  setColour(cr, pressed ? kGold : kSepia);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  pic.keyTransparent(kParchment);
}

// A round seal with a cross: the close buttons of the pages and the place dialog.
void closeSeal(Picture& pic, bool pressed, Colour rim) {
  cairo_t* cr = pic.cr();
  double c = pic.width() / 2, r = c - 0.8;
  cairo_arc(cr, c, c, r, 0, 2 * M_PI);
  cairo_pattern_t* fill = cairo_pattern_create_radial(c * 0.7, c * 0.7, 1, c, c, r);
  Colour light = pressed ? Colour{120, 30, 40} : Colour{176, 52, 62};
  Colour dark = pressed ? Colour{60, 10, 20} : kBurgundyDark;
  cairo_pattern_add_color_stop_rgb(fill, 0, light.r / 255, light.g / 255, light.b / 255);
  cairo_pattern_add_color_stop_rgb(fill, 1, dark.r / 255, dark.g / 255, dark.b / 255);
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  setColour(cr, rim);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  double d = r * 0.42;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, std::max(1.6, r * 0.22));
  setColour(cr, kGoldLight);
  cairo_move_to(cr, c - d, c - d);
  cairo_line_to(cr, c + d, c + d);
  cairo_move_to(cr, c + d, c - d);
  cairo_line_to(cr, c - d, c + d);
  cairo_stroke(cr);
  pic.keyTransparent(rim);
}

void marker(Picture& pic, Colour fill, Colour ring, bool star) {
  cairo_t* cr = pic.cr();
  double c = pic.width() / 2, r = c - 0.6;
  if (star) {
    for (int i = 0; i < 16; ++i) {
      double a = i * M_PI / 8 - M_PI / 2, rr = i % 2 ? r * 0.62 : r;
      i ? cairo_line_to(cr, c + std::cos(a) * rr, c + std::sin(a) * rr)
        : cairo_move_to(cr, c + std::cos(a) * rr, c + std::sin(a) * rr);
    }
    cairo_close_path(cr);
    setColour(cr, kGold);
    cairo_fill_preserve(cr);
    setColour(cr, kBurgundyDark);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    r *= 0.55;
  }
  cairo_arc(cr, c, c, r, 0, 2 * M_PI);
  setColour(cr, fill);
  cairo_fill_preserve(cr);
  setColour(cr, ring);
  cairo_set_line_width(cr, std::max(1.0, r * 0.25));
  cairo_stroke(cr);
  cairo_arc(cr, c, c, r * 0.3, 0, 2 * M_PI);
  setColour(cr, ring);
  cairo_fill(cr);
  pic.keyTransparent(fill);
}

// The Stone Bridge seen from the river: a deck at y of the given thickness over its arches.
void drawBridge(cairo_t* cr, double w, double y, double deck, Colour stone, Colour water) {
  // Arches of about the same span on every screen width.
  int arches = std::max(5, static_cast<int>(w / 90));
  double arch = w / arches;
  setColour(cr, stone);
  cairo_rectangle(cr, 0, y, w, deck);
  cairo_fill(cr);
  for (int i = 0; i < arches; ++i) {
    cairo_arc(cr, arch * i + arch / 2, y + deck + arch * 0.25, arch * 0.4, M_PI, 2 * M_PI);
    setColour(cr, water);
    cairo_fill(cr);
  }
}

// The banner of the start screen's upper part: festival name, dates and motto on burgundy.
void startTitle(Picture& pic, const Titles& t) {
  cairo_t* cr = pic.cr();
  double w = pic.width(), h = pic.height();
  cairo_rectangle(cr, 0, 0, w, h);
  fillGradient(cr, 0, 0, 0, h, {{0, {51, 10, 20}}, {1, {128, 31, 41}}});
  cairo_new_path(cr);
  drawFrame(cr, 6, 6, w - 12, h - 6 + 20, kGold, 1.4);
  double size = fitTextSize(cr, t.festival, w - 36, h * 0.2, true);
  drawCentredText(cr, t.festival, w / 2, h * 0.42, size, true, kGoldLight);
  drawFlourish(cr, w / 2, h * 0.56, std::min(w * 0.6, 220.0), kGold);
  drawCentredText(cr, t.dates, w / 2, h * 0.75, std::min(size * 0.8, h * 0.16), false, kGoldLight);
  drawCentredText(cr, t.motto, w / 2, h * 0.92, fitTextSize(cr, t.motto, w - 40, h * 0.09, false), false,
                  {220, 180, 150});
  pic.addGrain(3);
}

// The start screen's lower part: the old town at sunrise over the river and its bridge.
void startScene(Picture& pic) {
  cairo_t* cr = pic.cr();
  double w = pic.width(), h = pic.height();
  cairo_rectangle(cr, 0, 0, w, h);
  fillGradient(cr, 0, 0, 0, h, {{0, {128, 31, 41}}, {0.45, {219, 143, 92}}, {0.7, {245, 214, 158}}});
  cairo_new_path(cr);
  // The sun rising behind the town.
  cairo_arc(cr, w * 0.62, h * 0.52, std::min(w, h) * 0.16, 0, 2 * M_PI);
  setColour(cr, {252, 228, 168});
  cairo_fill(cr);
  drawSkyline(cr, 0, h * 0.72, w, h * 0.42, {120, 64, 52}, 23);
  drawSkyline(cr, 0, h * 0.74, w, h * 0.3, {78, 36, 34}, 29);
  cairo_rectangle(cr, 0, h * 0.74, w, h * 0.26);
  setColour(cr, {96, 56, 58});
  cairo_fill(cr);
  drawBridge(cr, w, h * 0.74, h * 0.05, {60, 28, 30}, {140, 90, 84});
  setColour(cr, {250, 220, 160}, 0.5);
  cairo_set_line_width(cr, 1.2);
  for (int i = 0; i < 6; ++i) {
    double y = h * 0.86 + i * h * 0.022;
    cairo_move_to(cr, w * 0.62 - 30 + i * 4, y);
    cairo_line_to(cr, w * 0.62 + 30 - i * 4, y);
  }
  cairo_stroke(cr);
  // The title picture's frame continues down the sides and closes at the bottom.
  setColour(cr, kGold);
  cairo_set_line_width(cr, 1.4);
  cairo_move_to(cr, 6, 0);
  cairo_line_to(cr, 6, h - 6);
  cairo_line_to(cr, w - 6, h - 6);
  cairo_line_to(cr, w - 6, 0);
  cairo_stroke(cr);
  pic.addGrain(3);
}

// The main screen's title band: the festival's name on parchment.
void mainTitle(Picture& pic, const Titles& t) {
  cairo_t* cr = pic.cr();
  double w = pic.width(), h = pic.height();
  fillParchment(cr, 0, 0, w, h + 40, kParchment, kParchmentDark);
  cairo_rectangle(cr, 0, 0, w, 5);
  setColour(cr, kBurgundy);
  cairo_fill(cr);
  double size = fitTextSize(cr, t.festival, w - 24, 26, true);
  drawCentredText(cr, t.festival, w / 2, h * 0.47, size, true, kBurgundy);
  drawFlourish(cr, w / 2, h * 0.62, std::min(w * 0.6, 200.0), kSepia);
  drawCentredText(cr, t.dates, w / 2, h * 0.86, 15, false, kSepia);
  pic.addGrain(4);
}

// The main screen's lower part: the town over the river in sepia, under the three buttons.
void mainLower(Picture& pic) {
  cairo_t* cr = pic.cr();
  double w = pic.width(), h = pic.height();
  fillParchment(cr, 0, -40, w, h + 40, kParchment, kParchmentDark);
  double river = h * 0.86;
  drawSkyline(cr, 0, river, w, std::min(220.0, h * 0.5), {222, 204, 168}, 41);
  drawSkyline(cr, 0, river, w, std::min(140.0, h * 0.32), {206, 184, 146}, 43);
  cairo_rectangle(cr, 0, river, w, h - river);
  setColour(cr, {200, 186, 156});
  cairo_fill(cr);
  drawBridge(cr, w, river, std::min(6.0, h * 0.03), {184, 160, 122}, {214, 202, 176});
  cairo_rectangle(cr, 0, h - 5, w, 5);
  setColour(cr, kBurgundy);
  cairo_fill(cr);
  pic.addGrain(4);
}

// The history screen: parchment with the castle on its hill in the space below the page buttons.
void historyBackground(Picture& pic, double buttonsBottom) {
  cairo_t* cr = pic.cr();
  double w = pic.width(), h = pic.height();
  fillParchment(cr, 0, 0, w, h, kParchment, kParchmentDark);
  double free = h - buttonsBottom;
  cairo_move_to(cr, 0, h);
  cairo_curve_to(cr, w * 0.3, h - free * 0.6, w * 0.7, h - free * 0.6, w, h);
  setColour(cr, {214, 196, 158});
  cairo_fill(cr);
  double castle = std::min({free * 0.75, w * 0.3, 130.0});
  drawCastle(cr, w / 2, h - free * 0.38, castle * 1.5, castle, {206, 184, 146});
  drawFrame(cr, 4, 4, w - 8, h - 8, {176, 140, 100}, 1);
  pic.addGrain(4);
}

// The programme screen and the text page: a light leaf under the list and the page, darker only at its
// edges outside them, and the town faintly below the list where the screen leaves room.
void programmeBackground(Picture& pic, double listBottom) {
  cairo_t* cr = pic.cr();
  double w = pic.width(), h = pic.height();
  fillLeaf(cr, 0, 0, w, h, 8, {206, 184, 140});
  double free = h - listBottom - 12;
  if (free > 30) drawSkyline(cr, 0, h - 4, w, std::min(free, 90.0), {232, 220, 194}, 61);
  cairo_rectangle(cr, 0, h - 4, w, 4);
  setColour(cr, kBurgundy);
  cairo_fill(cr);
  pic.addGrain(3);
}

// The frame round the day list, drawn over the programme background; magenta inside and outside.
void listFrame(Picture& pic, double listLeft, double listTop, double listRight, double listBottom) {
  cairo_t* cr = pic.cr();
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  double x = listLeft - 2, y = listTop - 2, w = listRight - listLeft + 4, h = listBottom - listTop + 4;
  setColour(cr, kBurgundy);
  cairo_set_line_width(cr, 1.2);
  cairo_rectangle(cr, x, y, w, h);
  cairo_stroke(cr);
  for (double cx : {x, x + w}) {
    for (double cy : {y, y + h}) {
      cairo_arc(cr, cx, cy, 2.2, 0, 2 * M_PI);
      cairo_fill(cr);
    }
  }
  drawFlourish(cr, x + w / 2, y + h + 3.5, std::min(w * 0.5, 140.0), kBurgundy);
  pic.keyTransparent(kLeaf);
}

// The dark plate of the contacts and about pages.
void plate(Picture& pic) {
  cairo_t* cr = pic.cr();
  double w = pic.width(), h = pic.height();
  cairo_pattern_t* fill = cairo_pattern_create_radial(w / 2, h / 3, 10, w / 2, h / 2, std::hypot(w, h) / 2);
  cairo_pattern_add_color_stop_rgb(fill, 0, 0.26, 0.15, 0.13);
  cairo_pattern_add_color_stop_rgb(fill, 1, kPlate.r / 255, kPlate.g / 255, kPlate.b / 255);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, fill);
  cairo_fill(cr);
  cairo_pattern_destroy(fill);
  // The frame keeps within the outer 5 units, so the close button's corner shows plain plate.
  drawFrame(cr, 2, 2, w - 4, h - 4, kGold, 1);
  drawFlourish(cr, w / 2, h - 14, std::min(w * 0.5, 160.0), kGold);
  pic.addGrain(2);
}

// The place dialog's card: parchment with a burgundy border and a band under the title.
void placeCard(Picture& pic, double listTop) {
  cairo_t* cr = pic.cr();
  double w = pic.width(), h = pic.height();
  roundedRect(cr, 3, 3, w - 6, h - 6, 8);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  fillLeaf(cr, 3, 3, w - 6, h - 6, 8, {218, 198, 158});
  cairo_restore(cr);
  setColour(cr, kBurgundy);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  roundedRect(cr, 6, 6, w - 12, h - 12, 6);
  setColour(cr, kSepia, 0.6);
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);
  drawFlourish(cr, w / 2, listTop - 3, std::min(w * 0.6, 200.0), kSepia);
  pic.addGrain(3);
  pic.keyTransparent(kLeaf);
}

}  // namespace

bool writePictures(const Profile& p, const std::vector<Titles>& titles, const std::vector<MapPlace>& places,
                   const std::string& folder, std::string& error) {
  Writer out(p, folder);
  Sizes z = sizesFor(p);
  int W = p.width, client = p.clientHeight();
  bool c2 = p.layoutClass() == 2;
  int startTitleH = client * 2 / 5;
  for (int i = 0; i < 3; ++i) {
    out.make(130 + i, W, startTitleH, [&](Picture& pic) { startTitle(pic, titles[i]); });
    out.make(126 + i, W, out.s(77), [&](Picture& pic) { mainTitle(pic, titles[i]); });
  }
  out.make(129, W, client - startTitleH, startScene);
  out.make(104, W, client - out.s(77), mainLower);
  // The page buttons start at sy(22) (sy(40) on the largest screens), one below the other.
  double pagesBottom = (out.s(c2 ? 40 : 22) + 3 * z.pageButtonH + 2 * out.s(2)) * 96.0 / p.dpi;
  out.make(105, W, client, [&](Picture& pic) { historyBackground(pic, pagesBottom); });
  // The day list lies at 10, 40 .. W - 10, 250 (42 .. 325 on the largest screens), the frame 2 out.
  int listTop = c2 ? 42 : 40, listBottom = c2 ? 325 : 250;
  out.make(106, W, client, [&](Picture& pic) { programmeBackground(pic, listBottom); });
  double unitW = W * 96.0 / p.dpi;
  out.make(116, W - 2 * out.s(7), out.s(listBottom + 8) - out.s(33),
           [&](Picture& pic) { listFrame(pic, 3, listTop - 33, unitW - 17, listBottom - 33); });
  out.make(108, z.mainButtonW, z.mainButtonH, [](Picture& pic) { plaque(pic, false, false); });
  out.make(109, z.mainButtonW, z.mainButtonH, [](Picture& pic) { plaque(pic, true, false); });
  out.make(112, z.pageButtonW, z.pageButtonH, [](Picture& pic) { plaque(pic, false, true); });
  out.make(113, z.pageButtonW, z.pageButtonH, [](Picture& pic) { plaque(pic, true, true); });
  out.make(114, z.dayButtonW, z.dayButtonH, [](Picture& pic) { dayTab(pic, false); });
  out.make(115, z.dayButtonW, z.dayButtonH, [](Picture& pic) { dayTab(pic, true); });
  out.make(102, z.plateW, z.plateH, plate);
  out.make(117, out.s(24), out.s(24), [](Picture& pic) { closeSeal(pic, false, kPlate); });
  out.make(118, out.s(24), out.s(24), [](Picture& pic) { closeSeal(pic, true, kPlate); });
  int placeListTop = c2 ? 45 : 40, placeListBottom = c2 ? 320 : 250;
  out.make(120, W, out.s(placeListBottom + 12), [&](Picture& pic) { placeCard(pic, placeListTop); });
  out.make(124, out.s(20), out.s(20), [](Picture& pic) { closeSeal(pic, false, {244, 236, 214}); });
  out.make(125, out.s(20), out.s(20), [](Picture& pic) { closeSeal(pic, true, {244, 236, 214}); });
  out.make(119, out.s(28), out.s(28), [](Picture& pic) { marker(pic, {200, 40, 48}, kGoldLight, true); });
  out.make(123, out.s(18), out.s(18), [](Picture& pic) { marker(pic, kBurgundy, kGoldLight, false); });
  out.make(122, out.s(10), out.s(10), [](Picture& pic) {
    marker(pic, {220, 30, 40}, {255, 240, 200}, false);
  });
  out.make(107, z.overviewW, z.overviewH, [&](Picture& pic) {
    cairo_scale(pic.cr(), pic.width() / kMapWidth, pic.height() / kMapHeight);
    drawTownMap(pic.cr(), places, true);
    cairo_identity_matrix(pic.cr());
    setColour(pic.cr(), kSepia);
    cairo_set_line_width(pic.cr(), 2);
    cairo_rectangle(pic.cr(), 1, 1, z.overviewW - 2, z.overviewH - 2);
    cairo_stroke(pic.cr());
  });
  error = out.error();
  return error.empty();
}

bool writeMapPicture(const Profile& p, const std::vector<MapPlace>& places, const std::string& path,
                     std::string& error) {
  Picture picture(p.scaled(kMapWidth), p.scaled(kMapHeight), p.dpi / 96.0);
  drawTownMap(picture.cr(), places, false);
  picture.addGrain(3);
  if (picture.save(path)) return true;
  error = path + ": cannot write the map picture";
  return false;
}

}  // namespace demo
