#include "tools/web/site_writer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/web/html_page.h"
#include "tools/web/ical_writer.h"
#include "tools/web/site_pictures.h"
#include "tools/web/site_style.h"
#include "tools/web/time_zone.h"

namespace web {
namespace {

// The site's own words, which the content files do not hold.
struct Labels {
  const char* dayCalendar;
  const char* programmeCalendar;
  const char* addToCalendar;
  const char* places;
  const char* noEvents;
  const char* cityMap;
};
constexpr Labels kLabels[3] = {
    {"Календарь дня (.ics)", "Вся программа (.ics)", "В календарь (.ics)", "Места",
     "В этот день событий нет.", "Карта города"},
    {"This day's calendar (.ics)", "The whole programme (.ics)", "Add to calendar (.ics)", "Places",
     "No events on this day.", "City map"},
    {"Kalender des Tages (.ics)", "Das ganze Programm (.ics)", "In den Kalender (.ics)", "Orte",
     "An diesem Tag gibt es keine Veranstaltungen.", "Stadtplan"},
};

std::string twoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2d", value);
  return text;
}

std::string timeRange(const Event& e, const char* dash) {
  return twoDigits(e.startHour) + ":" + twoDigits(e.startMinute) + dash + twoDigits(e.endHour) + ":" +
         twoDigits(e.endMinute);
}

std::string number(int value) {
  return std::to_string(value);
}

std::string dayPage(int day) {
  return "day-" + number(day) + ".html";
}
std::string eventPage(int32_t id) {
  return "event-" + number(id) + ".html";
}
std::string eventCalendar(int32_t id) {
  return "event-" + number(id) + ".ics";
}
std::string placePage(int32_t id) {
  return "place-" + number(id) + ".html";
}
std::string placeAnchor(int32_t id) {
  return "place-" + number(id);
}

bool festivalDay(int day) {
  return day >= kFirstDay && day <= kLastDay;
}
bool validTime(int hour, int minute, bool end) {
  return minute >= 0 && minute <= 59 && hour >= 0 && (hour <= 23 || (end && hour == 24 && minute == 0));
}

class SiteWriter {
 public:
  SiteWriter(const std::string& folder, const Festival& festival, std::vector<Problem>& problems)
      : folder_(folder), festival_(festival), problems_(problems) {
    for (int lang = 0; lang < 3; ++lang) collectPages(lang);
    zone_ = vtimezone(festival.conf.timeZone, festival.conf.year);
  }

  bool write(const std::function<void(const std::string&)>& progress) {
    writeFile("style.css", siteStylesheet());
    writePictures();
    writeRootIndex();
    for (int lang = 0; lang < 3; ++lang) {
      pagesWritten_ = calendarsWritten_ = 0;
      writeLanguage(lang);
      const FestivalContent& c = festival_.languages[lang];
      progress(std::string(kLanguages[lang].file) + ": " + number(int(c.places.size())) + " places, " +
               number(int(c.events.size())) + " events, " + number(pagesWritten_) + " pages, " +
               number(calendarsWritten_) + " calendars");
    }
    return !failed_;
  }

 private:
  // --- files

  void writeFile(const std::string& relative, const std::string& text) {
    std::ofstream out(folder_ + "/" + relative, std::ios::binary | std::ios::trunc);
    if (out.write(text.data(), std::streamsize(text.size())) && out.flush()) return;
    if (!failed_) problems_.push_back(error(folder_ + "/" + relative, 0, 0, "cannot write the file"));
    failed_ = true;
  }

  void writePage(int lang, const std::string& name, const std::string& title, const std::string& section,
                 const std::string& body) {
    writeFile(std::string(kLanguages[lang].file) + "/" + name,
              htmlPage(frame(lang, name, title, section), body));
    ++pagesWritten_;
  }

  void writeCalendar(int lang, const std::string& name, const std::string& title,
                     const std::vector<int32_t>& ids, bool report) {
    const FestivalContent& c = festival_.languages[lang];
    std::vector<CalendarEvent> events;
    std::set<int32_t> seen;
    for (int32_t id : ids) {
      if (!seen.insert(id).second) continue;  // one UID once: the lists show the first record anyway
      CalendarEvent e;
      if (calendarEvent(c, *c.findEvent(id), e, report)) events.push_back(e);
    }
    writeFile(std::string(kLanguages[lang].file) + "/" + name,
              calendarText("Quellar: " + title, festival_.conf.timeZone, zone_, festival_.stamp, events));
    ++calendarsWritten_;
  }

  // --- pictures

  bool hasPicture(int id) const { return festival_.pictures.count(id) != 0; }

  std::string picture(int id, const std::string& className, const std::string& alt = "") const {
    const plat::Picture& p = festival_.pictures.at(id);
    return "<img class=\"" + className + "\" src=\"../pictures/" + number(id) + ".png\" width=\"" +
           number(p.width) + "\" height=\"" + number(p.height) + "\" alt=\"" + escapeHtml(alt) + "\">\n";
  }

  // A place has a marker where the map view draws one: x above 0, and inside the picture.
  bool hasMarker(const Place& place) const {
    const plat::Picture& map = festival_.map;
    return !map.pixels.empty() && place.x > 0 && place.x < map.width && place.y >= 0 && place.y < map.height;
  }

  void writePictures() {
    std::error_code ec;
    std::filesystem::create_directory(folder_ + "/pictures", ec);
    for (const auto& [id, p] : festival_.pictures) writePicture("pictures/" + number(id) + ".png", p, true);
    if (festival_.map.pixels.empty()) return;
    plat::Picture map = festival_.map;
    // Places keep their ids across languages, so the markers of the first language serve all three.
    if (!festival_.marker.pixels.empty())
      for (const Place& place : festival_.languages[0].places)
        if (hasMarker(place)) drawMarker(map, festival_.marker, place.x, place.y);
    writePicture("pictures/map.png", map, false);
  }

  void writePicture(const std::string& relative, const plat::Picture& p, bool keyed) {
    if (writePng(folder_ + "/" + relative, p, keyed)) return;
    if (!failed_) problems_.push_back(error(folder_ + "/" + relative, 0, 0, "cannot write the picture"));
    failed_ = true;
  }

  // --- the frame of a page

  void collectPages(int lang) {
    std::set<std::string>& pages = pages_[lang];
    for (const char* name : {"index.html", "map.html", "contacts.html", "about.html", "history-1.html",
                             "history-2.html", "history-3.html"})
      pages.insert(name);
    for (int day = kFirstDay; day <= kLastDay; ++day) pages.insert(dayPage(day));
    for (const auto& [id, e] : festival_.languages[lang].events) pages.insert(eventPage(id));
    for (const Place& place : festival_.languages[lang].places) pages.insert(placePage(place.id));
  }

  PageFrame frame(int lang, const std::string& page, const std::string& title,
                  const std::string& section) const {
    const FestivalContent& c = festival_.languages[lang];
    PageFrame f;
    f.lang = kLanguages[lang].web;
    f.title = title;
    f.stylesheet = "../style.css";
    f.home = "index.html";
    const std::pair<const char*, const char*> sections[] = {{"day-18.html", "program"},
                                                            {"map.html", "map"},
                                                            {"history-1.html", "history"},
                                                            {"contacts.html", "menu_contacts"},
                                                            {"about.html", "menu_about"}};
    for (const auto& [href, key] : sections) f.sections.push_back({href, c.text(key), section == key, ""});
    for (int other = 0; other < 3; ++other) {
      std::string target = pages_[other].count(page) ? page : "index.html";
      f.languages.push_back({"../" + std::string(kLanguages[other].file) + "/" + target, languageName(other),
                             other == lang, kLanguages[other].web});
    }
    return f;
  }

  // Each language by its own name, from its own string table.
  std::string languageName(int lang) const {
    static const char* keys[] = {"rus", "eng", "ger"};
    return festival_.languages[lang].text(keys[lang]);
  }

  // A date as the lists and the event page write it ("%d %s"), and as a day button does ("%d%s").
  std::string dayLabel(const FestivalContent& c, int day) const { return number(day) + " " + c.text("june"); }
  std::string dayButton(const FestivalContent& c, int day) const { return number(day) + c.text("june"); }

  // --- calendar events

  // The calendar's form of an event; false (with a warning when report) when it has no date in June.
  bool calendarEvent(const FestivalContent& c, const Event& e, CalendarEvent& out, bool report) {
    const std::string file = "data/events." + std::string(kLanguages[c.language].file);
    const std::string which = "event " + number(e.id) + ": ";
    if (e.day < 1 || e.day > 30) {
      if (report)
        problems_.push_back(
            warning(file, which + "day " + number(e.day) + " is no date in June: left out of the calendars"));
      return false;
    }
    out.uid = "quellar-" + number(festival_.conf.year) + "-event-" + number(e.id);
    out.year = festival_.conf.year;
    out.day = e.day;
    out.timed = e.hasTime && validTime(e.startHour, e.startMinute, false);
    if (e.hasTime && !out.timed && report)
      problems_.push_back(
          warning(file, which + "the start " + timeRange(e, "-") + " is no time of day: an all-day event"));
    out.startHour = e.startHour;
    out.startMinute = e.startMinute;
    out.hasEnd = out.timed && validTime(e.endHour, e.endMinute, true) &&
                 (e.endHour != e.startHour || e.endMinute != e.startMinute);
    out.endHour = e.endHour;
    out.endMinute = e.endMinute;
    out.summary = utf8(e.smallInfo);
    out.description = utf8(e.fullInfo);
    if (const Place* place = c.findPlace(e.placeId)) out.location = utf8(place->name);
    return true;
  }

  // --- pages

  void writeRootIndex() {
    std::string body = "<section class=\"choose\">\n<h1>Quellar</h1>\n<ul class=\"big\">\n";
    for (int lang = 0; lang < 3; ++lang)
      body += "<li><a href=\"" + std::string(kLanguages[lang].file) + "/index.html\" lang=\"" +
              kLanguages[lang].web + "\" hreflang=\"" + kLanguages[lang].web + "\">" +
              escapeHtml(languageName(lang)) + "</a></li>\n";
    body += "</ul>\n</section>\n";
    PageFrame f;
    f.lang = kLanguages[0].web;
    f.title = "Quellar";
    f.stylesheet = "style.css";
    f.home = "index.html";
    writeFile("index.html", htmlPage(f, body));
  }

  void writeLanguage(int lang) {
    std::error_code ec;
    std::filesystem::create_directory(folder_ + "/" + kLanguages[lang].file, ec);
    const FestivalContent& c = festival_.languages[lang];
    writeHome(lang);
    for (int day = kFirstDay; day <= kLastDay; ++day) {
      writeDay(lang, day);
      writeCalendar(lang, "programme-" + number(day) + ".ics", dayButton(c, day), c.selectEvents(-1, day),
                    false);
    }
    writeCalendar(lang, "programme.ics", c.text("program"), c.eventIds, true);
    for (const auto& [id, e] : c.events) {
      writeEvent(lang, e);
      writeCalendar(lang, eventCalendar(id), utf8(e.smallInfo), {id}, false);
    }
    std::set<int32_t> placesDone;
    for (const Place& place : c.places)
      if (placesDone.insert(place.id).second) writePlace(lang, place);
    writeMap(lang);
    for (int page = 1; page <= 3; ++page) writeHistory(lang, page);
    writeTextPage(lang, "contacts.html", "menu_contacts", "contacts");
    writeTextPage(lang, "about.html", "menu_about", "about");
  }

  void writeHome(int lang) {
    const FestivalContent& c = festival_.languages[lang];
    std::string body = "<section class=\"home\">\n";
    if (hasPicture(126 + lang)) body += picture(126 + lang, "hero");
    body += "<ul class=\"big\">\n";
    const std::pair<const char*, const char*> buttons[] = {
        {"day-18.html", "btn_program"}, {"map.html", "btn_map"}, {"history-1.html", "btn_history"}};
    for (const auto& [href, key] : buttons)
      body += "<li><a href=\"" + std::string(href) + "\">" + htmlLines(c.text(key)) + "</a></li>\n";
    body += "</ul>\n<p class=\"calendar\"><a href=\"programme.ics\">" +
            escapeHtml(kLabels[lang].programmeCalendar) + "</a></p>\n</section>\n";
    writePage(lang, "index.html", "Quellar", "", body);
  }

  std::string dayTabs(const FestivalContent& c, int current) const {
    std::vector<PageLink> tabs;
    for (int day = kFirstDay; day <= kLastDay; ++day)
      tabs.push_back({dayPage(day), dayButton(c, day), day == current, ""});
    return htmlNav("tabs", tabs);
  }

  std::string placeLink(const FestivalContent& c, const Event& e) const {
    const Place* place = c.findPlace(e.placeId);
    if (!place) return "";
    return "<a class=\"place\" href=\"" + placePage(place->id) + "\">" + escapeHtml(utf8(place->name)) +
           "</a>";
  }

  std::string mapLink(const FestivalContent& c, int32_t placeId) const {
    const Place* place = c.findPlace(placeId);
    if (!place || !hasMarker(*place)) return "";
    return "<a class=\"on-map\" href=\"map.html#" + placeAnchor(place->id) + "\">" +
           escapeHtml(c.text("on_map")) + "</a>";
  }

  // One row of a list: the day list's heading (time range and place) or the place list's (date and time).
  std::string eventEntry(int lang, int32_t id, bool dayList, std::set<int32_t>& anchored) const {
    const FestivalContent& c = festival_.languages[lang];
    const Event& e = *c.findEvent(id);
    std::string out = "<li><article class=\"event\"";
    if (anchored.insert(id).second) out += " id=\"event-" + number(id) + "\"";
    out += ">\n<p class=\"when\">";
    if (dayList) {
      if (e.hasTime) out += "<span class=\"time\">" + timeRange(e, " - ") + "</span> ";
      out += placeLink(c, e);
    } else {
      out += "<span class=\"time\">" + escapeHtml(dayLabel(c, e.day)) +
             (e.hasTime ? " " + timeRange(e, " - ") : "") + "</span>";
    }
    out += "</p>\n<h2 class=\"summary\"><a href=\"" + eventPage(id) + "\">" + htmlLines(utf8(e.smallInfo)) +
           "</a></h2>\n";
    if (dayList && !e.fullInfo.empty())
      out += "<div class=\"full\">\n" + htmlParagraphs(utf8(e.fullInfo)) + "</div>\n";
    out += "<p class=\"actions\">";
    if (dayList) out += mapLink(c, e.placeId);
    out += "<a class=\"ics\" href=\"" + eventCalendar(id) + "\">" + escapeHtml(kLabels[lang].addToCalendar) +
           "</a>";
    return out + "</p>\n</article></li>\n";
  }

  std::string eventList(int lang, const std::vector<int32_t>& ids, bool dayList) const {
    if (ids.empty()) return "<p class=\"empty\">" + escapeHtml(kLabels[lang].noEvents) + "</p>\n";
    std::set<int32_t> anchored;
    std::string out = "<ol class=\"events\">\n";
    for (int32_t id : ids) out += eventEntry(lang, id, dayList, anchored);
    return out + "</ol>\n";
  }

  void writeDay(int lang, int day) {
    const FestivalContent& c = festival_.languages[lang];
    std::string body = "<h1>" + escapeHtml(c.text("program")) + "</h1>\n";
    body += dayTabs(c, day);
    body += "<p class=\"calendar\"><a href=\"programme-" + number(day) + ".ics\">" +
            escapeHtml(kLabels[lang].dayCalendar) + "</a> <a href=\"programme.ics\">" +
            escapeHtml(kLabels[lang].programmeCalendar) + "</a></p>\n";
    body += eventList(lang, c.selectEvents(-1, day), true);
    writePage(lang, dayPage(day), dayButton(c, day) + " · " + c.text("program"), "program", body);
  }

  // The event page: the date line as the kiosk's event page forms it, then the long text.
  void writeEvent(int lang, const Event& e) {
    const FestivalContent& c = festival_.languages[lang];
    std::string date = dayLabel(c, e.day) + (e.hasTime ? " " + timeRange(e, "-") : "");
    std::string body = "<article class=\"event-page\">\n<p class=\"date\">" + escapeHtml(date) + "</p>\n";
    body += "<h1>" + htmlLines(utf8(e.smallInfo)) + "</h1>\n";
    std::string where = placeLink(c, e) + mapLink(c, e.placeId);
    if (!where.empty()) body += "<p class=\"where\">" + where + "</p>\n";
    body += "<div class=\"full\">\n" + htmlParagraphs(utf8(e.fullInfo)) + "</div>\n<p class=\"actions\">";
    if (festivalDay(e.day))
      body += "<a href=\"" + dayPage(e.day) + "#event-" + number(e.id) + "\">" +
              escapeHtml(dayButton(c, e.day)) + "</a>";
    body += "<a class=\"ics\" href=\"" + eventCalendar(e.id) + "\">" +
            escapeHtml(kLabels[lang].addToCalendar) + "</a></p>\n</article>\n";
    std::string title = e.smallInfo.empty() ? date : utf8(e.smallInfo);
    writePage(lang, eventPage(e.id), title, "program", body);
  }

  void writePlace(int lang, const Place& place) {
    const FestivalContent& c = festival_.languages[lang];
    std::string body = "<h1>" + escapeHtml(utf8(place.name)) + "</h1>\n";
    std::string onMap = mapLink(c, place.id);
    if (!onMap.empty()) body += "<p class=\"where\">" + onMap + "</p>\n";
    body += eventList(lang, c.selectEvents(place.id, -1), false);
    writePage(lang, placePage(place.id), utf8(place.name), "map", body);
  }

  void writeMap(int lang) {
    const FestivalContent& c = festival_.languages[lang];
    const plat::Picture& map = festival_.map;
    std::string body = "<h1>" + escapeHtml(c.text("map")) + "</h1>\n";
    std::string list;
    std::set<int32_t> done;
    if (!map.pixels.empty()) {
      body += "<div class=\"map\">\n<img src=\"../pictures/map.png\" width=\"" + number(map.width) +
              "\" height=\"" + number(map.height) + "\" alt=\"" + escapeHtml(kLabels[lang].cityMap) + "\">\n";
      for (const Place& place : c.places) {
        if (!hasMarker(place) || !done.insert(place.id).second) continue;
        char position[64];
        std::snprintf(position, sizeof position, "left:%.3f%%;top:%.3f%%", place.x * 100.0 / map.width,
                      place.y * 100.0 / map.height);
        std::string name = escapeHtml(utf8(place.name));
        body += "<a class=\"marker" + std::string(festival_.marker.pixels.empty() ? " dot" : "") +
                "\" id=\"" + placeAnchor(place.id) + "\" href=\"" + placePage(place.id) + "\" style=\"" +
                position + "\" title=\"" + name + "\"><span>" + name + "</span></a>\n";
      }
      body += "</div>\n";
    }
    done.clear();
    for (const Place& place : c.places)
      if (done.insert(place.id).second)
        list += "<li><a href=\"" + placePage(place.id) + "\">" + escapeHtml(utf8(place.name)) + "</a></li>\n";
    if (!list.empty())
      body += "<h2>" + escapeHtml(kLabels[lang].places) + "</h2>\n<ul class=\"places\">\n" + list + "</ul>\n";
    writePage(lang, "map.html", c.text("map"), "map", body);
  }

  void writeHistory(int lang, int page) {
    const FestivalContent& c = festival_.languages[lang];
    std::vector<PageLink> tabs;
    for (int i = 1; i <= 3; ++i)
      tabs.push_back({"history-" + number(i) + ".html", c.text("btn_history" + number(i)), i == page, ""});
    std::string title = c.text("btn_history" + number(page));
    std::string body = "<h1>" + escapeHtml(c.text("history")) + "</h1>\n" + htmlNav("tabs", tabs);
    body += "<article class=\"history\">\n" + htmlParagraphs(utf8(c.history[page - 1])) + "</article>\n";
    writePage(lang, "history-" + number(page) + ".html", title, "history", body);
  }

  // The text on the store's plate, as the kiosk's contacts and about pages show it; the stylesheet
  // stretches the plate behind the text.
  void writeTextPage(int lang, const std::string& name, const std::string& titleKey,
                     const std::string& textKey) {
    const FestivalContent& c = festival_.languages[lang];
    std::string plate = hasPicture(kPlatePicture) ? "plate framed" : "plate";
    std::string body = "<section class=\"card\">\n<h1>" + escapeHtml(c.text(titleKey)) +
                       "</h1>\n<p class=\"" + plate + "\">" + htmlLines(c.text(textKey)) +
                       "</p>\n</section>\n";
    writePage(lang, name, c.text(titleKey), titleKey, body);
  }

  const std::string folder_;
  const Festival& festival_;
  std::vector<Problem>& problems_;
  std::array<std::set<std::string>, 3> pages_;
  std::string zone_;
  bool failed_ = false;
  int pagesWritten_ = 0, calendarsWritten_ = 0;
};

}  // namespace

bool writeSite(const std::string& folder, const Festival& festival, std::vector<Problem>& problems,
               const std::function<void(const std::string&)>& progress) {
  return SiteWriter(folder, festival, problems).write(progress);
}

}  // namespace web
