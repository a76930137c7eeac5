/*
 * Sets the posters' text and codes on A4 pages with Cairo. Both writers hand writePdf a function
 * that draws from the top down: y is the next free position, and text returns the height it took
 * so that the caller can move y on. Told not to draw, text only measures, which the place poster
 * uses to decide on a page break before an event is set. Coordinates are points from the page's
 * top left corner. Colour is state of the Cairo context, so it is set again after a call that
 * changes it.
 */
#include "tools/posters/poster_writer.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "tools/common/replace_file.h"
#include "tools/posters/qr_code.h"

namespace posters {
namespace {

// A4 in points, and the poster's margins and colours (the site's burgundy, ink and sepia).
constexpr double kPageWidth = 595.276, kPageHeight = 841.890, kMargin = 42;
constexpr double kBandHeight = 64, kQrSize = 150;
constexpr double kBurgundy[3] = {0.43, 0.11, 0.17}, kInk[3] = {0.12, 0.08, 0.04},
                 kSepia[3] = {0.40, 0.31, 0.22};
constexpr char kFont[] = "DejaVu Serif";

// The words of the posters, which the content files do not hold.
constexpr const char* kOnline[3] = {"Программа места на сайте", "This place's programme online",
                                    "Das Programm dieses Ortes im Netz"};
constexpr const char* kSiteOnline[3] = {"Программа, карта и история на сайте",
                                        "Programme, map and history online",
                                        "Programm, Stadtplan und Geschichte im Netz"};
constexpr const char* kNoEvents[3] = {"Событий нет", "No events", "Keine Veranstaltungen"};

struct CairoFree {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};

void setColour(cairo_t* cr, const double (&rgb)[3]) {
  cairo_set_source_rgb(cr, rgb[0], rgb[1], rgb[2]);
}

enum class Align { left, centre };

// The lines of words that fit width at the current font, broken at blanks; a word wider than the box
// keeps a line of its own.
std::vector<std::string> wrapped(cairo_t* cr, const std::string& words, double width) {
  // The caller sets font and size first, as widths are measured with those of cr. If "one two"
  // fits and "one two three" does not, the lines are "one two" and "three".
  std::vector<std::string> lines;
  std::string line;
  cairo_text_extents_t extents;
  size_t at = 0;
  while (at < words.size()) {
    size_t end = words.find(' ', at);
    if (end == std::string::npos) end = words.size();
    std::string word = words.substr(at, end - at), tried = line.empty() ? word : line + " " + word;
    cairo_text_extents(cr, tried.c_str(), &extents);
    // An empty line takes the word even when it is too wide; otherwise an empty line would be put
    // before it.
    if (extents.x_advance > width && !line.empty()) {
      lines.push_back(line);
      line = word;
    } else {
      line = tried;
    }
    at = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Text set in a box width wide from (x, y) down, wrapped at blanks; the height it takes. draw false
// only measures. The text is set as it is, through Cairo's own text: no markup of it is read.
double text(cairo_t* cr, const std::string& words, double x, double y, double width, double size,
            bool bold = false, bool draw = true, Align align = Align::left) {
  if (words.empty()) return 0;
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  const std::vector<std::string> lines = wrapped(cr, words, width);
  const double lineHeight = font.height * 1.1;
  for (size_t i = 0; draw && i < lines.size(); ++i) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, lines[i].c_str(), &extents);
    double left = align == Align::centre ? x + (width - extents.x_advance) / 2 : x;
    // Cairo places text by its baseline, so the ascent is added to make y the top of the first
    // line.
    cairo_move_to(cr, left, y + i * lineHeight + font.ascent);
    cairo_show_text(cr, lines[i].c_str());
  }
  return lines.size() * lineHeight;
}

// The texts of the three languages, each once, in the languages' order.
std::vector<std::string> distinct(const std::array<std::string, 3>& texts) {
  // Keeps the first of equal texts and drops empty ones: "Jazz", "Jazz", "Джаз" gives two entries.
  std::vector<std::string> out;
  for (const std::string& t : texts)
    if (!t.empty() && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
  return out;
}

std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) out += (out.empty() ? "" : "  ·  ") + t;
  return out;
}

// Line breaks of a title become spaces.
std::string oneLine(std::string s) {
  std::replace(s.begin(), s.end(), '\r', ' ');
  std::replace(s.begin(), s.end(), '\n', ' ');
  return s;
}

std::string twoDigits(int value) {
  char out[8];
  std::snprintf(out, sizeof out, "%02d", value);
  return out;
}

// Like 09:05–10:30; empty for an event without a time, and text then draws nothing.
std::string timeRange(const Event& e) {
  if (!e.hasTime) return "";
  return twoDigits(e.startHour) + ":" + twoDigits(e.startMinute) + "–" + twoDigits(e.endHour) + ":" +
         twoDigits(e.endMinute);
}

// The band across the top with the festival's names.
void band(cairo_t* cr, const PosterContent& content) {
  setColour(cr, kBurgundy);
  cairo_rectangle(cr, 0, 0, kPageWidth, kBandHeight);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.98, 0.94, 0.85);
  std::array<std::string, 3> names;
  for (int lang = 0; lang < 3; ++lang) names[lang] = content.conf.nameIn(lang);
  // This pass only measures, so that the names, on one line or more, sit midway in the band's
  // height; both passes need the same width and size.
  double h = text(cr, joined(distinct(names)), 0, 0, kPageWidth - 2 * kMargin, 16, false, false);
  text(cr, joined(distinct(names)), kMargin, (kBandHeight - h) / 2, kPageWidth - 2 * kMargin, 16);
}

// Writes a PDF through draw, whole or not at all.
bool writePdf(const std::string& path, const std::function<void(cairo_t*)>& draw) {
  // draw may end pages itself, but the last page is shown here, so draw must leave it open.
  return toolfile::replaceFile(path, [&](const std::string& temporary) {
    std::unique_ptr<cairo_surface_t, CairoFree> surface(
        cairo_pdf_surface_create(temporary.c_str(), kPageWidth, kPageHeight));
    std::unique_ptr<cairo_t, CairoFree> cr(cairo_create(surface.get()));
    draw(cr.get());
    cairo_show_page(cr.get());
    // Finishing writes out the rest of the file, so the status is read only after it. Cairo keeps
    // an error in the context or surface once it happens, so this one check covers all the drawing
    // above.
    cairo_surface_finish(surface.get());
    return cairo_status(cr.get()) == CAIRO_STATUS_SUCCESS &&
           cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS;
  });
}

// One event in the three languages: its time, then its title in each language.
struct PosterEvent {
  std::string time;
  std::vector<std::string> titles;
  // Start in minutes after midnight, used only for sorting; -1 without a time.
  int minutes = 0;
};

// The place's events by day, each day's in order of their start (file order among equals).
std::map<int, std::vector<PosterEvent>> eventsByDay(const PosterContent& content, int32_t placeId) {
  std::map<int, std::vector<PosterEvent>> out;
  std::set<int32_t> seen;
  for (int32_t id : content.languages[0].selectEvents(placeId, -1)) {
    if (!seen.insert(id).second) continue;
    // Day and time come from the first language; the others give only their titles, and one that
    // lacks the event adds none.
    const Event& e = *content.languages[0].findEvent(id);
    std::array<std::string, 3> titles;
    for (int lang = 0; lang < 3; ++lang)
      if (const Event* other = content.languages[lang].findEvent(id))
        titles[lang] = oneLine(web::utf8(other->smallInfo));
    // A start at 9:30 becomes 570; an event without a time gets -1 and so comes before the day's
    // timed ones.
    out[e.day].push_back({timeRange(e), distinct(titles), e.hasTime ? e.startHour * 60 + e.startMinute : -1});
  }
  for (auto& [day, events] : out)
    std::stable_sort(events.begin(), events.end(),
                     [](const PosterEvent& a, const PosterEvent& b) { return a.minutes < b.minutes; });
  return out;
}

std::string dayHeading(const PosterContent& content, int day) {
  std::array<std::string, 3> labels;
  for (int lang = 0; lang < 3; ++lang)
    labels[lang] = std::to_string(day) + content.languages[lang].text("june");  // as the day buttons: "%d%s"
  return joined(distinct(labels));
}

}  // namespace

// For place 7 this is base_url, the first language's folder name, then /place-7.html; base_url is
// used as it stands, with no slash added.
std::string placeUrl(const web::FestivalConf& conf, int32_t placeId) {
  if (conf.baseUrl.empty()) return "";
  return conf.baseUrl + web::kLanguages[0].file + "/place-" + std::to_string(placeId) + ".html";
}

bool writePlacePoster(const std::string& path, const PosterContent& content, int32_t placeId) {
  std::array<std::string, 3> names;
  for (int lang = 0; lang < 3; ++lang)
    if (const Place* place = content.languages[lang].findPlace(placeId)) names[lang] = web::utf8(place->name);
  const std::vector<std::string> placeNames = distinct(names);
  const std::string url = placeUrl(content.conf, placeId);
  const auto days = eventsByDay(content, placeId);
  return writePdf(path, [&](cairo_t* cr) {
    band(cr, content);
    // With a code, 595.276 - 84 - 166 leaves 345.276 points, so the names stay clear of it;
    // without one they get the full 511.276.
    const double textWidth = kPageWidth - 2 * kMargin - (url.empty() ? 0 : kQrSize + 16);
    double y = kBandHeight + 24;
    setColour(cr, kBurgundy);
    for (size_t i = 0; i < placeNames.size(); ++i)
      y += text(cr, placeNames[i], kMargin, y, textWidth, i ? 16 : 30, i == 0) + 4;
    if (!url.empty()) {
      const double qrX = kPageWidth - kMargin - kQrSize, qrY = kBandHeight + 16;
      drawQrCode(cr, url, qrX, qrY, kQrSize);
      setColour(cr, kSepia);
      double below = qrY + kQrSize + 2;
      for (const char* line : kOnline)
        below += text(cr, line, qrX, below, kQrSize, 8, false, true, Align::centre);
      // Whichever column is longer, the names or the code with its lines, decides where the events
      // begin.
      y = std::max(y, below);
    }
    y += 14;
    const double bottom = kPageHeight - kMargin, timeWidth = 94, titleX = kMargin + timeWidth;
    const double titleWidth = kPageWidth - kMargin - titleX;
    if (days.empty()) {
      setColour(cr, kSepia);
      text(cr, joined({kNoEvents[0], kNoEvents[1], kNoEvents[2]}), kMargin, y, kPageWidth - 2 * kMargin, 14);
    }
    // A page continued under the band and the place's name; its first y.
    auto newPage = [&] {
      // Ends the page being drawn, so all that belongs on it must be set by now. Without a place
      // name the next page's events start at y 94.
      cairo_show_page(cr);
      band(cr, content);
      setColour(cr, kBurgundy);
      return kBandHeight + 20 +
             text(cr, placeNames.empty() ? "" : placeNames[0], kMargin, kBandHeight + 20,
                  kPageWidth - 2 * kMargin, 16, true) +
             10;
    };
    // Where the events of the current page begin. While y equals it no event is set there yet, and
    // then no page break is made: an event taller than a page is drawn anyway instead of giving
    // empty pages.
    double pageTop = y;
    for (const auto& [day, events] : days) {
      const std::string heading = dayHeading(content, day);
      // Measured with the same width, size and weight as it is drawn with below, or the page
      // breaks would be wrong; the 8 is the gap beneath it.
      const double headingHeight = text(cr, heading, 0, 0, kPageWidth - 2 * kMargin, 15, true, false) + 8;
      bool headed = false;
      for (const PosterEvent& e : events) {
        // The sums here must match what the drawing below adds to y: 1 after each title and 6
        // after the event.
        double height = 6;
        for (size_t i = 0; i < e.titles.size(); ++i)
          height += text(cr, e.titles[i], 0, 0, titleWidth, i ? 10 : 12, i == 0, false) + 1;
        // The heading counts only while it is not yet set, so it is not left alone at a page's
        // foot.
        if (y + height + (headed ? 0 : headingHeight) > bottom && y > pageTop) {
          y = pageTop = newPage();
          // The day goes on overleaf, under its heading again.
          headed = false;
        }
        if (!headed) {
          setColour(cr, kBurgundy);
          // The rule lies 4 points under the heading's text, in the middle of the 8 point gap.
          cairo_rectangle(cr, kMargin, y + headingHeight - 4, kPageWidth - 2 * kMargin, 0.8);
          cairo_fill(cr);
          y += text(cr, heading, kMargin, y, kPageWidth - 2 * kMargin, 15, true) + 8;
          headed = true;
        }
        setColour(cr, kInk);
        // y is not moved on here: the time stands beside the first title.
        text(cr, e.time, kMargin, y, timeWidth - 6, 12, true);
        for (size_t i = 0; i < e.titles.size(); ++i) {
          setColour(cr, i ? kSepia : kInk);
          y += text(cr, e.titles[i], titleX, y, titleWidth, i ? 10 : 12, i == 0) + 1;
        }
        y += 6;
      }
      y += 8;
    }
  });
}

bool writeFestivalPoster(const std::string& path, const PosterContent& content) {
  std::array<std::string, 3> names, dates;
  for (int lang = 0; lang < 3; ++lang) {
    names[lang] = content.conf.nameIn(lang);
    dates[lang] = std::to_string(web::kFirstDay) + "–" + std::to_string(web::kLastDay) +
                  content.languages[lang].text("june") + " " + std::to_string(content.conf.year);
  }
  const std::string& url = content.conf.baseUrl;
  return writePdf(path, [&](cairo_t* cr) {
    setColour(cr, kBurgundy);
    cairo_rectangle(cr, 0, 0, kPageWidth, 24);
    cairo_rectangle(cr, 0, kPageHeight - 24, kPageWidth, 24);
    cairo_fill(cr);
    const double width = kPageWidth - 2 * kMargin;
    double y = 90;
    const std::vector<std::string> titles = distinct(names);
    for (size_t i = 0; i < titles.size(); ++i)
      y += text(cr, titles[i], kMargin, y, width, i ? 22 : 36, i == 0, true, Align::centre) + 8;
    y += 10;
    setColour(cr, kSepia);
    for (const std::string& line : distinct(dates))
      y += text(cr, line, kMargin, y, width, 16, false, true, Align::centre) + 2;
    // Without base_url the poster ends with the names and days; this leaves only the drawing
    // function, and writePdf still finishes the file.
    if (url.empty()) return;
    const double size = 280;
    y += 30;
    drawQrCode(cr, url, (kPageWidth - size) / 2, y, size);
    y += size + 10;
    setColour(cr, kInk);
    y += text(cr, url, kMargin, y, width, 13, true, true, Align::centre) + 10;
    setColour(cr, kSepia);
    for (const char* line : kSiteOnline)
      y += text(cr, line, kMargin, y, width, 12, false, true, Align::centre) + 2;
  });
}

}  // namespace posters
