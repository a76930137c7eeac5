/*
 * Writes a festival's static site: shared files at the root, then a folder per language with its
 * pages, calendars and schedule. The SiteWriter constructor first works out what later steps look
 * up, the page names of all languages above all; write() then runs the steps in order. A page
 * method composes its body as a string and passes it to writePage, which adds the frame and head
 * and stores it through writeFile. Pictures are encoded on a work pool meanwhile and awaited at
 * the end. A failed file does not stop the run: it sets failed_, and the first failure becomes a
 * problem.
 */
#include "tools/web/site_writer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/system/work_pool.h"
#include "tools/web/contact_links.h"
#include "tools/web/favourites_script.h"
#include "tools/web/festival_id.h"
#include "tools/web/html_page.h"
#include "tools/web/ical_writer.h"
#include "tools/web/json_text.h"
#include "tools/web/responsive_picture.h"
#include "tools/web/schedule.h"
#include "tools/web/site_meta.h"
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
  const char* myProgramme;
  const char* myProgrammeEmpty;
  const char* myProgrammeNoScript;
  const char* myProgrammeCalendar;
  const char* scheduleForApps;
};
// The rows are in the order of kLanguages, and the values are matched to the fields by position.
// All fields have the same type, so a field added in the middle of Labels without its text in all
// three rows shifts the later labels without a compile error.
constexpr Labels kLabels[3] = {
    {"Календарь дня (.ics)", "Вся программа (.ics)", "В календарь (.ics)", "Места",
     "В этот день событий нет.", "Карта города", "Моя программа",
     "Здесь пока пусто: отметьте звёздочкой (☆) события программы.",
     "Моя программа хранится в этом браузере и требует JavaScript; вся программа — по дням.",
     "Моя программа в календарь (.ics)", "Расписание для приложений (.xml)"},
    {"This day's calendar (.ics)", "The whole programme (.ics)", "Add to calendar (.ics)", "Places",
     "No events on this day.", "City map", "My programme",
     "Nothing here yet: star (☆) the events of the programme you want to see.",
     "My programme is kept in this browser and needs JavaScript; the whole programme is by day.",
     "My programme for your calendar (.ics)", "The schedule for apps (.xml)"},
    {"Kalender des Tages (.ics)", "Das ganze Programm (.ics)", "In den Kalender (.ics)", "Orte",
     "An diesem Tag gibt es keine Veranstaltungen.", "Stadtplan", "Mein Programm",
     "Noch leer: Markieren Sie Veranstaltungen des Programms mit dem Stern (☆).",
     "Mein Programm wird in diesem Browser gespeichert und braucht JavaScript; das ganze Programm steht "
     "nach Tagen.",
     "Mein Programm für den Kalender (.ics)", "Der Zeitplan für Apps (.xml)"},
};

// Shared by collectPages, frame and writeMyProgramme, so that the page's file name, its link and
// its entry in the page set agree.
constexpr char kMyProgrammePage[] = "my-programme.html";
// The width the map is shown at: the page's column, as the stylesheet lays it out (60rem less padding).
constexpr char kMapSizes[] = "(max-width: 60rem) calc(100vw - 2rem), 58rem";

// The precision pads with zeros and cuts nothing off: 7 gives "07" and 123 gives "123".
std::string twoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2d", value);
  return text;
}

// Writes the numbers as they are, without checking that they form a time of day; callers test
// hasTime first. With " - " as the dash, 9:05 to 10:30 gives "09:05 - 10:30".
std::string timeRange(const Event& e, const char* dash) {
  return twoDigits(e.startHour) + ":" + twoDigits(e.startMinute) + dash + twoDigits(e.endHour) + ":" +
         twoDigits(e.endMinute);
}

std::string number(int value) {
  return std::to_string(value);
}

// Links, file names and the page set all take their names from this helper and the ones below, so
// a change of pattern stays consistent.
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
// The id of a marker on map.html and the fragment that mapLink points to; both have to come from
// here.
std::string placeAnchor(int32_t id) {
  return "place-" + number(id);
}

// Day pages exist for these days alone, so a link to a day page needs this test first.
bool festivalDay(int day) {
  return day >= kFirstDay && day <= kLastDay;
}

// Serves one run. It keeps references to the festival and the problem list, so both must outlive
// it, and the festival must not change while pool jobs read its pictures. The members that record
// results are touched by the calling thread alone.
class SiteWriter {
 public:
  SiteWriter(const std::string& folder, const Festival& festival, std::vector<Problem>& problems)
      : folder_(folder), festival_(festival), problems_(problems) {
    // The page sets of all three languages have to be complete before the first page is written,
    // because the frame of a page in one language looks up whether the others have it too.
    for (int lang = 0; lang < 3; ++lang) collectPages(lang);
    zone_ = vtimezone(festival.conf.timeZone, festival.conf.year);
    festivalId_ = festivalUuid(festival.conf);
  }

  // folder_ has to exist already, as just its subfolders are created here. The result is false as
  // soon as one text file or picture could not be written, though the remaining steps still run.
  bool write(const std::function<void(const std::string&)>& progress) {
    writeFile("style.css", siteStylesheet());
    writeFile("favourites.js", favouritesScript());
    writePictures();
    writeRootIndex();
    // A sitemap holds absolute addresses, so without a base address neither it nor the robots.txt
    // that names it is written.
    if (!festival_.conf.baseUrl.empty()) {
      writeFile("sitemap.xml", sitemapXml(festival_.conf.baseUrl, folders(), hreflangs(), pages_));
      writeFile("robots.txt", robotsTxt(festival_.conf.baseUrl));
    }
    for (int lang = 0; lang < 3; ++lang) {
      // The counters start again for each language, since the progress line below reports one
      // language at a time.
      pagesWritten_ = calendarsWritten_ = 0;
      writeLanguage(lang);
      const FestivalContent& c = festival_.languages[lang];
      progress(std::string(kLanguages[lang].file) + ": " + number(int(c.places.size())) + " places, " +
               number(int(c.events.size())) + " events, " + number(pagesWritten_) + " pages, " +
               number(calendarsWritten_) + " calendars, the schedule (" + number(scheduleLeftOut_) +
               " events on no festival day left out)");
    }
    // Has to come before the result is read: a picture that fails on the pool sets failed_ no
    // earlier than here.
    finishPictures();
    return !failed_;
  }

 private:
  // --- files

  void writeFile(const std::string& relative, const std::string& text) {
    // Binary mode keeps the line ends as they are in text. The folder of the file must exist; a
    // failed create_directory shows up here as a file that cannot be opened.
    std::ofstream out(folder_ + "/" + relative, std::ios::binary | std::ios::trunc);
    // The flush brings errors of the last buffered bytes, such as a full disk, to light here; the
    // destructor would close the file without telling.
    if (out.write(text.data(), std::streamsize(text.size())) && out.flush()) return;
    // Just the first failure is reported, so a full disk does not fill the list with a message for
    // each file.
    if (!failed_) problems_.push_back(error(folder_ + "/" + relative, 0, 0, "cannot write the file"));
    failed_ = true;
  }

  void writePage(int lang, const std::string& name, const std::string& title, const std::string& section,
                 const std::string& body, const OpenGraph& graph = {}, const std::string& head = "") {
    // name should be one that collectPages knows, or the frame finds no counterpart in any
    // language. The home page passes an empty title, and its Open Graph title then becomes the
    // festival's name.
    PageFrame f = frame(lang, name, title, section);
    f.head = openGraph(lang, name, f.title.empty() ? f.festival : f.title, graph) + head;
    writeFile(std::string(kLanguages[lang].file) + "/" + name, htmlPage(f, body));
    ++pagesWritten_;
  }

  static std::array<const char*, 3> folders() {
    return {kLanguages[0].file, kLanguages[1].file, kLanguages[2].file};
  }
  static std::array<const char*, 3> hreflangs() {
    return {kLanguages[0].web, kLanguages[1].web, kLanguages[2].web};
  }

  // The page's address when the site's is known; empty without base_url.
  std::string pageUrl(int lang, const std::string& page) const {
    // The base address has to end in a slash, since the language folder is appended to it
    // directly.
    const std::string& base = festival_.conf.baseUrl;
    return base.empty() ? "" : base + kLanguages[lang].file + "/" + page;
  }

  // The Open Graph tags of a page, when its address is known: graph's type and description, its title,
  // the festival, the language and the title picture of the language.
  std::string openGraph(int lang, const std::string& page, const std::string& title, OpenGraph graph) const {
    if (festival_.conf.baseUrl.empty()) return "";
    static const char* locales[] = {"ru_RU", "en_GB", "de_DE"};
    graph.title = title;
    graph.siteName = festival_.conf.nameIn(lang);
    graph.url = pageUrl(lang, page);
    graph.locale = locales[lang];
    // The title pictures have consecutive ids in language order: language 0 uses 126 and language
    // 2 uses 128. Without the picture the image stays empty and openGraphTags leaves its tag out.
    if (hasPicture(126 + lang))
      graph.image = festival_.conf.baseUrl + "pictures/" + number(126 + lang) + ".png";
    return openGraphTags(graph);
  }

  // Every id must belong to an event of this language, because the result of findEvent is used
  // without a test. report is true for the whole programme alone: the same event also passes
  // through here for its day and for its own calendar, and would otherwise be warned about several
  // times.
  void writeCalendar(int lang, const std::string& name, const std::vector<int32_t>& ids, bool report) {
    const FestivalContent& c = festival_.languages[lang];
    std::vector<CalendarEvent> events;
    std::set<int32_t> seen;
    for (int32_t id : ids) {
      if (!seen.insert(id).second) continue;  // one UID once: the lists show the first record anyway
      CalendarEvent e;
      if (calendarEvent(c, *c.findEvent(id), e, report)) events.push_back(e);
    }
    // The file is written even when no event was accepted, because pages link to it regardless.
    writeFile(
        std::string(kLanguages[lang].file) + "/" + name,
        calendarText(festival_.conf.nameIn(lang), festival_.conf.timeZone, zone_, festival_.stamp, events));
    ++calendarsWritten_;
  }

  // --- pictures

  bool hasPicture(int id) const { return festival_.pictures.count(id) != 0; }

  // Call hasPicture first: at() throws for an id the festival lacks. The address goes up one
  // folder because pages lie in their language's folder, and the stated size lets a browser
  // reserve the space before the picture arrives.
  std::string picture(int id, const std::string& className, const std::string& alt = "") const {
    const plat::Picture& p = festival_.pictures.at(id);
    return "<img class=\"" + className + "\" src=\"../pictures/" + number(id) + ".png\" width=\"" +
           number(p.width) + "\" height=\"" + number(p.height) + "\" alt=\"" + escapeHtml(alt) + "\">\n";
  }

  // A place has a marker where the map view draws one: x above 0, and inside the picture.
  bool hasMarker(const Place& place) const {
    // The same test decides on drawing the marker, on the link to it and on the geographic
    // position, so mapLink does not point to a place the map leaves unmarked. The limits differ on
    // purpose of the rule above: (0, 10) has no marker, (10, 0) has one.
    const plat::Picture& map = festival_.map;
    return !map.pixels.empty() && place.x > 0 && place.x < map.width && place.y >= 0 && place.y < map.height;
  }

  // Every picture is encoded on the pool while the pages are written; write() waits for them.
  void writePictures() {
    // The error code keeps create_directory from throwing. A folder that exists already is no
    // error, and a real failure shows when the pictures cannot be written.
    std::error_code ec;
    std::filesystem::create_directory(folder_ + "/pictures", ec);
    // The jobs run after this loop has moved on, so they capture a reference to the picture in the
    // festival's own container. The loop variable must stay a reference; a copy would be gone by
    // the time a job reads it.
    for (const auto& entry : festival_.pictures) {
      const plat::Picture& p = entry.second;
      writePicture("pictures/" + number(entry.first) + ".png",
                   [&p](const std::string& path) { return writePng(path, p, true); });
    }
    if (festival_.map.pixels.empty()) return;
    // The markers are drawn on a copy, so festival_.map stays as it was. All drawing has to be
    // done before the first map job is queued, since the jobs read markedMap_ from other threads
    // without a lock.
    markedMap_ = festival_.map;
    // Places keep their ids across languages, so the markers of the first language serve all three.
    if (!festival_.marker.pixels.empty())
      for (const Place& place : festival_.languages[0].places)
        if (hasMarker(place)) drawMarker(markedMap_, festival_.marker, place.x, place.y);
    // writeMap calls responsiveCopies with the same name and width, which is how the page and
    // these files agree on names. width is captured by value because copy ends with its turn of
    // the loop.
    for (const PictureCopy& copy : responsiveCopies("map", markedMap_.width))
      writePicture("pictures/" + copy.file, [this, width = copy.width](const std::string& path) {
        // The copy at full width is encoded straight from the marked map; just the others are
        // scaled first.
        const plat::Picture& map = markedMap_;
        return writeJpeg(path, width == map.width ? map : scaledPicture(map, width), kJpegQuality);
      });
  }

  // Queues write for the file at relative; a failure names the file.
  void writePicture(const std::string& relative, std::function<bool(const std::string& path)> write) {
    // The path and the function are moved into the job, which may run after this call has
    // returned. A job passes a failure on through the string it is given and leaves failed_ and
    // problems_ alone, so those need no lock.
    pictures_.run([path = folder_ + "/" + relative, write = std::move(write)](std::string& failed) {
      if (write(path)) return true;
      failed = path;
      return false;
    });
  }

  // Waits for the pictures; the first of them that failed, in the order they were queued, is the one told.
  void finishPictures() {
    std::string failed;
    if (pictures_.drain(failed)) return;
    // When a text file has failed already, the picture adds no second problem, but the run still
    // counts as failed.
    if (!failed_) problems_.push_back(error(failed, 0, 0, "cannot write the picture"));
    failed_ = true;
  }

  // --- the frame of a page

  void collectPages(int lang) {
    // Has to name what writeLanguage writes through writePage. A page left out here would be
    // absent from the sitemap and from the alternates, and its language links would lead to the
    // home pages. Events and places are taken per language, as the lists can differ.
    std::set<std::string>& pages = pages_[lang];
    for (const char* name : {"index.html", kMyProgrammePage, "map.html", "contacts.html", "about.html",
                             "history-1.html", "history-2.html", "history-3.html"})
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
    f.festival = festival_.conf.nameIn(lang);
    f.title = title;
    f.canonical = pageUrl(lang, page);
    f.stylesheet = "../style.css";
    f.home = "index.html";
    // The second value serves twice, as the key of the link's text and as the name that callers
    // pass as section. Event pages pass "program" and place pages "map", which marks the section
    // they belong to. The programme link relies on day 18 being a festival day.
    const std::pair<const char*, const char*> sections[] = {{"day-18.html", "program"},
                                                            {"map.html", "map"},
                                                            {"history-1.html", "history"},
                                                            {"contacts.html", "menu_contacts"},
                                                            {"about.html", "menu_about"}};
    for (const auto& [href, key] : sections) f.sections.push_back({href, c.text(key), section == key, ""});
    // This page passes an empty section and is recognised by its file name instead.
    f.sections.push_back({kMyProgrammePage, kLabels[lang].myProgramme, page == kMyProgrammePage, ""});
    f.script = "../favourites.js";
    for (int other = 0; other < 3; ++other) {
      // A language that lacks the page, for example an event it does not list, gets a link to its
      // home page, so the language switch does not lead nowhere.
      std::string target = pages_[other].count(page) ? page : "index.html";
      f.languages.push_back({"../" + std::string(kLanguages[other].file) + "/" + target, languageName(other),
                             other == lang, kLanguages[other].web});
      if (!pages_[other].count(page)) continue;
      std::string href = festival_.conf.baseUrl.empty() ? f.languages.back().href : pageUrl(other, page);
      f.alternates.push_back({href, "", false, kLanguages[other].web});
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
    // Returns before out is touched. Day 31 is refused as well, since June has 30 days.
    if (e.day < 1 || e.day > 30) {
      if (report)
        problems_.push_back(
            warning(file, which + "day " + number(e.day) + " is no date in June: left out of the calendars"));
      return false;
    }
    // The UID is made without the language, so the same event has one UID in all three languages
    // and in each calendar that holds it.
    out.uid = eventUid(festival_.conf, festivalId_, e.id);
    out.url = pageUrl(c.language, eventPage(e.id));
    out.year = festival_.conf.year;
    out.day = e.day;
    // eventTimes decides whether the given hours and minutes form a usable start and end. An event
    // whose start is refused is kept as an all-day event, not dropped.
    EventTimes times = eventTimes(e);
    out.timed = times.timed;
    if (e.hasTime && !out.timed && report)
      problems_.push_back(
          warning(file, which + "the start " + timeRange(e, "-") + " is no time of day: an all-day event"));
    // The raw numbers are copied even for an all-day event, so a reader of out has to look at
    // timed and hasEnd before using them.
    out.startHour = e.startHour;
    out.startMinute = e.startMinute;
    out.hasEnd = times.hasEnd;
    out.endHour = e.endHour;
    out.endMinute = e.endMinute;
    out.summary = utf8(e.smallInfo);
    out.description = utf8(e.fullInfo);
    // An unknown place leaves the location as it was, and hasGeo is set to true here but not to
    // false. Callers therefore pass a newly made CalendarEvent.
    if (const Place* place = c.findPlace(e.placeId)) {
      out.location = utf8(place->name);
      // The position is worked out from the pixel on the map, so it needs both the map's known
      // geography and a point that lies on the picture.
      if (festival_.conf.geo.known() && hasMarker(*place)) {
        GeoPosition at = festival_.conf.geo.position(place->x, place->y);
        out.hasGeo = true, out.latitude = at.latitude, out.longitude = at.longitude;
      }
    }
    return true;
  }

  // --- pages

  void writeRootIndex() {
    std::string body = "<section class=\"choose\">\n<ul class=\"big\">\n";
    for (int lang = 0; lang < 3; ++lang)
      body += "<li><a href=\"" + std::string(kLanguages[lang].file) + "/index.html\" lang=\"" +
              kLanguages[lang].web + "\" hreflang=\"" + kLanguages[lang].web + "\">" +
              escapeHtml(languageName(lang)) + "</a></li>\n";
    body += "</ul>\n</section>\n";
    // Filled in by hand and not through frame(), because this page lies at the root: its paths
    // have no "../", and it has no sections or counterparts in other languages.
    PageFrame f;
    f.lang = kLanguages[0].web;
    f.festival = festival_.conf.name;
    f.stylesheet = "style.css";
    if (!festival_.conf.baseUrl.empty()) f.canonical = festival_.conf.baseUrl;
    // Without a base address pageUrl returns an empty text, and the relative path from the root
    // takes its place.
    for (int lang = 0; lang < 3; ++lang)
      f.alternates.push_back({pageUrl(lang, "index.html").empty()
                                  ? std::string(kLanguages[lang].file) + "/index.html"
                                  : pageUrl(lang, "index.html"),
                              "", false, kLanguages[lang].web});
    f.home = "index.html";
    writeFile("index.html", htmlPage(f, body));
  }

  void writeLanguage(int lang) {
    // Has to come before the first file of the language, since writeFile creates no folders.
    std::error_code ec;
    std::filesystem::create_directory(folder_ + "/" + kLanguages[lang].file, ec);
    const FestivalContent& c = festival_.languages[lang];
    writeHome(lang);
    for (int day = kFirstDay; day <= kLastDay; ++day) {
      writeDay(lang, day);
      writeCalendar(lang, "programme-" + number(day) + ".ics", c.selectEvents(-1, day), false);
    }
    // The one call with report set: it goes through all listed events, so the warnings of an event
    // appear once per language.
    writeCalendar(lang, "programme.ics", c.eventIds, true);
    // An event whose day is no date in June still gets its page and its calendar file, though that
    // calendar is empty; the link on the page would break without it.
    for (const auto& [id, e] : c.events) {
      writeEvent(lang, e);
      writeCalendar(lang, eventCalendar(id), {id}, false);
    }
    // The file name depends on the id alone, so a second record with the same id would overwrite
    // the first one's page. The first record wins.
    std::set<int32_t> placesDone;
    for (const Place& place : c.places)
      if (placesDone.insert(place.id).second) writePlace(lang, place);
    writeMap(lang);
    for (int page = 1; page <= 3; ++page) writeHistory(lang, page);
    writeTextPage(lang, "contacts.html", "menu_contacts", "contacts");
    writeTextPage(lang, "about.html", "menu_about", "about");
    writeSchedule(lang);
    writeMyProgramme(lang);
  }

  // The starred events: listed by the script from the data of every event, which the page embeds with
  // each one's calendar entry; without the script, a word on what the page needs.
  void writeMyProgramme(int lang) {
    const FestivalContent& c = festival_.languages[lang];
    const Labels& labels = kLabels[lang];
    std::string events;
    // An id listed twice appears once in the data, as in the calendars.
    std::set<int32_t> seen;
    for (int32_t id : c.eventIds) {
      if (!seen.insert(id).second) continue;
      const Event& e = *c.findEvent(id);
      CalendarEvent entry;
      // An event without a date in June keeps its row with an empty calendar entry, so it can
      // still be listed and opened.
      std::string vevent =
          calendarEvent(c, e, entry, false) ? eventText(entry, festival_.conf.timeZone, festival_.stamp) : "";
      std::string when = dayLabel(c, e.day) + (e.hasTime ? " " + timeRange(e, " - ") : "");
      if (const Place* place = c.findPlace(e.placeId)) when += " · " + utf8(place->name);
      // The separator is written before each object except the first, because JSON allows no comma
      // after the last one.
      events += std::string(events.empty() ? "" : ",\n") + "{\"id\": " + number(id) +
                ", \"title\": " + jsonString(utf8(e.smallInfo)) + ", \"when\": " + jsonString(when) +
                ", \"page\": " + jsonString(eventPage(id)) + ", \"vevent\": " + jsonString(vevent) + "}";
    }
    // The head and end of a calendar are stored once and each event brings its own entry; together
    // they are the pieces of a complete .ics text. The strings go through jsonString, as the block
    // sits inside a script element.
    std::string data = "{\"head\": " +
                       jsonString(calendarHead(festival_.conf.nameIn(lang), festival_.conf.timeZone, zone_)) +
                       ", \"end\": " + jsonString(kCalendarEnd) +
                       ", \"calendarLabel\": " + jsonString(labels.myProgrammeCalendar) +
                       ",\n\"events\": [\n" + events + "]}";
    std::string body = "<h2>" + escapeHtml(labels.myProgramme) + "</h2>\n<noscript><p class=\"empty\">" +
                       escapeHtml(labels.myProgrammeNoScript) + " <a href=\"day-18.html\">" +
                       escapeHtml(c.text("program")) + "</a></p></noscript>\n";
    // The hidden attribute keeps this line out of sight when no script runs, where the noscript
    // text above speaks instead.
    body += "<p class=\"empty\" id=\"my-programme-empty\" hidden>" + escapeHtml(labels.myProgrammeEmpty) +
            "</p>\n";
    body += "<div id=\"my-programme\"></div>\n<script type=\"application/json\" id=\"programme-data\">\n" +
            data + "\n</script>\n";
    writePage(lang, kMyProgrammePage, labels.myProgramme, "", body);
  }

  void writeSchedule(int lang) {
    Schedule schedule = buildSchedule(festival_.conf, festival_.languages[lang], festival_.stamp);
    const std::string folder = std::string(kLanguages[lang].file) + "/";
    writeFile(folder + "schedule.xml", scheduleXml(schedule));
    writeFile(folder + "schedule.json", scheduleJson(schedule));
    // Kept for the progress line, which write() composes after writeLanguage has returned.
    scheduleLeftOut_ = schedule.leftOut;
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
    // The empty title makes writePage fall back to the festival's name, and the empty section
    // leaves all sections unmarked.
    writePage(lang, "index.html", "", "", body);
  }

  std::string dayTabs(const FestivalContent& c, int current) const {
    std::vector<PageLink> tabs;
    for (int day = kFirstDay; day <= kLastDay; ++day)
      tabs.push_back({dayPage(day), dayButton(c, day), day == current, ""});
    return htmlNav("tabs", tabs);
  }

  std::string placeLink(const FestivalContent& c, const Event& e) const {
    // An event may name a place that this language does not list; the empty result lets callers
    // append it without a test.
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
    std::string out = "<li><article class=\"event\" data-event=\"" + number(id) + "\"";
    // A list may hold the same id twice, but an id attribute must be unique within a page. insert
    // reports whether the id is new, so just the first entry becomes the target of links such as
    // day-18.html#event-5.
    if (anchored.insert(id).second) out += " id=\"event-" + number(id) + "\"";
    out += ">\n<p class=\"when\">";
    if (dayList) {
      if (e.hasTime) out += "<span class=\"time\">" + timeRange(e, " - ") + "</span> ";
      out += placeLink(c, e);
    } else {
      out += "<span class=\"time\">" + escapeHtml(dayLabel(c, e.day)) +
             (e.hasTime ? " " + timeRange(e, " - ") : "") + "</span>";
    }
    out += "</p>\n<h3 class=\"summary\"><a href=\"" + eventPage(id) + "\">" + htmlLines(utf8(e.smallInfo)) +
           "</a></h3>\n";
    // The long text is shown in day lists alone; a place's list stays short and leads to the event
    // page for it.
    if (dayList && !e.fullInfo.empty())
      out += "<div class=\"full\">\n" + htmlParagraphs(utf8(e.fullInfo)) + "</div>\n";
    out += "<p class=\"actions\">";
    // A place page has its map link once at the top, so its entries do not repeat it.
    if (dayList) out += mapLink(c, e.placeId);
    out += "<a class=\"ics\" href=\"" + eventCalendar(id) + "\">" + escapeHtml(kLabels[lang].addToCalendar) +
           "</a>";
    return out + "</p>\n</article></li>\n";
  }

  std::string eventList(int lang, const std::vector<int32_t>& ids, bool dayList) const {
    if (ids.empty()) return "<p class=\"empty\">" + escapeHtml(kLabels[lang].noEvents) + "</p>\n";
    // Shared by all entries of this one list, which is what makes the anchors unique on the page.
    std::set<int32_t> anchored;
    std::string out = "<ol class=\"events\">\n";
    for (int32_t id : ids) out += eventEntry(lang, id, dayList, anchored);
    return out + "</ol>\n";
  }

  void writeDay(int lang, int day) {
    const FestivalContent& c = festival_.languages[lang];
    std::string body = "<h2>" + escapeHtml(c.text("program")) + "</h2>\n";
    body += dayTabs(c, day);
    body += "<p class=\"calendar\"><a href=\"programme-" + number(day) + ".ics\">" +
            escapeHtml(kLabels[lang].dayCalendar) + "</a> <a href=\"programme.ics\">" +
            escapeHtml(kLabels[lang].programmeCalendar) +
            "</a> <a href=\"schedule.xml\" type=\"application/xml\">" +
            escapeHtml(kLabels[lang].scheduleForApps) + "</a></p>\n";
    body += eventList(lang, c.selectEvents(-1, day), true);
    writePage(lang, dayPage(day), dayButton(c, day) + " · " + c.text("program"), "program", body);
  }

  // The event page: the date line as the kiosk's event page forms it, then the long text.
  void writeEvent(int lang, const Event& e) {
    const FestivalContent& c = festival_.languages[lang];
    std::string date = dayLabel(c, e.day) + (e.hasTime ? " " + timeRange(e, "-") : "");
    std::string body = "<article class=\"event-page\" data-event=\"" + number(e.id) +
                       "\">\n<p class=\"date\">" + escapeHtml(date) + "</p>\n";
    body += "<h2>" + htmlLines(utf8(e.smallInfo)) + "</h2>\n";
    // Either link can be empty, and the paragraph is left out when both are.
    std::string where = placeLink(c, e) + mapLink(c, e.placeId);
    if (!where.empty()) body += "<p class=\"where\">" + where + "</p>\n";
    body += "<div class=\"full\">\n" + htmlParagraphs(utf8(e.fullInfo)) + "</div>\n<p class=\"actions\">";
    // An event on another day of June has a page of its own but no day page, so the link back is
    // left out. The fragment has to match the id that eventEntry writes.
    if (festivalDay(e.day))
      body += "<a href=\"" + dayPage(e.day) + "#event-" + number(e.id) + "\">" +
              escapeHtml(dayButton(c, e.day)) + "</a>";
    body += "<a class=\"ics\" href=\"" + eventCalendar(e.id) + "\">" +
            escapeHtml(kLabels[lang].addToCalendar) + "</a></p>\n</article>\n";
    // An event without a short text is titled by its date line, so the page title is not empty.
    std::string title = e.smallInfo.empty() ? date : utf8(e.smallInfo);
    OpenGraph graph;
    // Takes the first line of the long text. Without a line break find returns npos, and substr
    // then takes the whole text.
    graph.description = utf8(e.fullInfo).substr(0, utf8(e.fullInfo).find('\n'));
    writePage(lang, eventPage(e.id), title, "program", body, graph, eventData(lang, e));
  }

  // The event's schema.org data; none for a day that is no date of June.
  std::string eventData(int lang, const Event& e) const {
    // The same limits as in calendarEvent, so an event has structured data exactly when it has a
    // calendar entry.
    if (e.day < 1 || e.day > 30) return "";
    const FestivalContent& c = festival_.languages[lang];
    const FestivalConf& conf = festival_.conf;
    EventTimes times = eventTimes(e);
    EventData data;
    data.name = utf8(e.smallInfo);
    if (times.timed) {
      data.startDate = isoLocalTime(conf.timeZone, conf.year, 6, e.day, times.start);
      if (times.hasEnd) data.endDate = isoLocalTime(conf.timeZone, conf.year, 6, e.day, times.end);
    } else {
      // The first ten characters are the date, YYYY-MM-DD, without the time and zone. An all-day
      // event starts and ends on that same date.
      data.startDate = data.endDate = isoLocalTime(conf.timeZone, conf.year, 6, e.day, 0).substr(0, 10);
    }
    if (const Place* place = c.findPlace(e.placeId)) {
      data.placeName = utf8(place->name);
      if (conf.geo.known() && hasMarker(*place)) data.geo = conf.geo.position(place->x, place->y);
    }
    data.description = utf8(e.fullInfo).substr(0, utf8(e.fullInfo).find('\n'));
    data.language = kLanguages[lang].web;
    data.url = pageUrl(lang, eventPage(e.id));
    return eventJsonLd(data);
  }

  void writePlace(int lang, const Place& place) {
    const FestivalContent& c = festival_.languages[lang];
    std::string body = "<h2>" + escapeHtml(utf8(place.name)) + "</h2>\n";
    std::string onMap = mapLink(c, place.id);
    if (!onMap.empty()) body += "<p class=\"where\">" + onMap + "</p>\n";
    // The day is given as -1 here, just as the day lists give -1 for the place: the list is chosen
    // by place and not by day.
    body += eventList(lang, c.selectEvents(place.id, -1), false);
    writePage(lang, placePage(place.id), utf8(place.name), "map", body);
  }

  void writeMap(int lang) {
    const FestivalContent& c = festival_.languages[lang];
    const plat::Picture& map = festival_.map;
    std::string body = "<h2>" + escapeHtml(c.text("map")) + "</h2>\n";
    std::string list;
    std::set<int32_t> done;
    if (!map.pixels.empty()) {
      // The unmarked map has the same size as markedMap_, so these names and widths match the
      // files that writePictures queued.
      body +=
          "<div class=\"map\">\n" + responsiveImg("../pictures/", responsiveCopies("map", map.width),
                                                  map.width, map.height, kMapSizes, kLabels[lang].cityMap);
      for (const Place& place : c.places) {
        // The order of the two tests matters: a record without a marker does not use up its id, so
        // a later record with the same id can still supply one.
        if (!hasMarker(place) || !done.insert(place.id).second) continue;
        char position[64];
        // Percentages keep the link on its place at whatever size the picture is shown: x 200 on a
        // map 800 wide gives left:25.000%. The doubled percent sign prints a single one.
        std::snprintf(position, sizeof position, "left:%.3f%%;top:%.3f%%", place.x * 100.0 / map.width,
                      place.y * 100.0 / map.height);
        std::string name = escapeHtml(utf8(place.name));
        // With a marker picture the marker is already part of the map and the link over it is
        // transparent; without one the class dot lets the stylesheet draw a point. The name inside
        // the span is hidden from view but still gives the link a text.
        body += "<a class=\"marker" + std::string(festival_.marker.pixels.empty() ? " dot" : "") +
                "\" id=\"" + placeAnchor(place.id) + "\" href=\"" + placePage(place.id) + "\" style=\"" +
                position + "\" title=\"" + name + "\"><span>" + name + "</span></a>\n";
      }
      body += "</div>\n";
    }
    // The list below names places without a marker too, so the ids used up by the markers must be
    // forgotten first.
    done.clear();
    for (const Place& place : c.places)
      if (done.insert(place.id).second)
        list += "<li><a href=\"" + placePage(place.id) + "\">" + escapeHtml(utf8(place.name)) + "</a></li>\n";
    if (!list.empty())
      body += "<h3>" + escapeHtml(kLabels[lang].places) + "</h3>\n<ul class=\"places\">\n" + list + "</ul>\n";
    writePage(lang, "map.html", c.text("map"), "map", body);
  }

  void writeHistory(int lang, int page) {
    const FestivalContent& c = festival_.languages[lang];
    std::vector<PageLink> tabs;
    // Pages count from 1 to 3 in file names and text keys, while c.history counts from 0, hence
    // page - 1 below.
    for (int i = 1; i <= 3; ++i)
      tabs.push_back({"history-" + number(i) + ".html", c.text("btn_history" + number(i)), i == page, ""});
    std::string title = c.text("btn_history" + number(page));
    std::string body = "<h2>" + escapeHtml(c.text("history")) + "</h2>\n" + htmlNav("tabs", tabs);
    body += "<article class=\"history\">\n" + htmlParagraphs(utf8(c.history[page - 1])) + "</article>\n";
    writePage(lang, "history-" + number(page) + ".html", title, "history", body);
  }

  // The text on the store's plate, as the kiosk's contacts and about pages show it; the stylesheet
  // stretches the plate behind the text.
  void writeTextPage(int lang, const std::string& name, const std::string& titleKey,
                     const std::string& textKey) {
    const FestivalContent& c = festival_.languages[lang];
    // framed makes the stylesheet load the plate's picture, so it is set just when that picture is
    // among those written.
    std::string plate = hasPicture(kPlatePicture) ? "plate framed" : "plate";
    std::string body = "<section class=\"card\">\n<h2>" + escapeHtml(c.text(titleKey)) +
                       "</h2>\n<p class=\"" + plate + "\">" + htmlContactLines(c.text(textKey)) +
                       "</p>\n</section>\n";
    writePage(lang, name, c.text(titleKey), titleKey, body);
  }

  const std::string folder_;
  const Festival& festival_;
  std::vector<Problem>& problems_;
  // Filled by the constructor and not changed afterwards.
  std::array<std::set<std::string>, 3> pages_;
  std::string zone_;
  std::string festivalId_;
  bool failed_ = false;
  int pagesWritten_ = 0, calendarsWritten_ = 0, scheduleLeftOut_ = 0;
  plat::Picture markedMap_;  // the map with its places marked, while its copies are written
  plat::WorkPool pictures_;  // after what its jobs read, so that it ends first
};

}  // namespace

// The writer is a temporary that lives until write() has returned, so its references to the
// arguments stay valid. progress is called once per language without a test and must hold a
// function. problems may gain warnings even when the result is true.
bool writeSite(const std::string& folder, const Festival& festival, std::vector<Problem>& problems,
               const std::function<void(const std::string&)>& progress) {
  return SiteWriter(folder, festival, problems).write(progress);
}

}  // namespace web
