// quellar-web on a small content folder: the site's pages hold every event with its texts escaped, the
// calendars parse with libical with the right events and the same UIDs every run, lines are folded at
// 75 octets on character boundaries; bad content is reported with its place and leaves the old site.
#include <gtest/gtest.h>
#include <libical/ical.h>

#include <filesystem>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "tests/tools/web_fixture.h"
#include "tools/web/contact_links.h"
#include "tools/web/festival_id.h"
#include "tools/web/ical_writer.h"
#include "tools/web/responsive_picture.h"

namespace {

namespace fs = std::filesystem;
using testtools::run;
using testtools::tool;

std::string readText(const std::string& path) {
  std::vector<uint8_t> b = support::readBytes(path);
  return std::string(b.begin(), b.end());
}

struct Calendar {
  int events = 0;
  std::vector<std::string> uids;
  std::map<std::string, icaltimetype> starts;  // by UID
  std::map<std::string, icaltimetype> ends;
  std::map<std::string, int> utcHours;  // of the start, through the calendar's VTIMEZONE
  std::map<std::string, std::string> summaries, locations;
  std::string tzid;
  int errors = 0;
  std::string stamp;  // the first event's DTSTAMP
};

// Parses with libical and gathers what the tests look at; errors counts libical's X-LIC-ERROR marks.
Calendar parseCalendar(const std::string& path) {
  Calendar out;
  std::string text = readText(path);
  icalcomponent* calendar = icalparser_parse_string(text.c_str());
  if (!calendar) {
    out.errors = 1;
    return out;
  }
  // The restrictions of RFC 5545 (required and single properties) add their X-LIC-ERROR marks too.
  icalrestriction_check(calendar);
  out.errors = icalcomponent_count_errors(calendar);
  if (icalcomponent* zone = icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT))
    if (icalproperty* id = icalcomponent_get_first_property(zone, ICAL_TZID_PROPERTY))
      out.tzid = icalproperty_get_tzid(id);
  for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
       e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
    ++out.events;
    std::string uid = icalcomponent_get_uid(e) ? icalcomponent_get_uid(e) : "";
    out.uids.push_back(uid);
    if (out.stamp.empty()) out.stamp = icaltime_as_ical_string(icalcomponent_get_dtstamp(e));
    icaltimetype start = icalcomponent_get_dtstart(e), end = icalcomponent_get_dtend(e);
    if (start.zone) out.utcHours[uid] = icaltime_convert_to_zone(start, icaltimezone_get_utc_timezone()).hour;
    // The zones belong to the calendar, which goes below.
    start.zone = end.zone = nullptr;
    out.starts[uid] = start;
    out.ends[uid] = end;
    out.summaries[uid] = icalcomponent_get_summary(e) ? icalcomponent_get_summary(e) : "";
    out.locations[uid] = icalcomponent_get_location(e) ? icalcomponent_get_location(e) : "";
  }
  icalcomponent_free(calendar);
  return out;
}

std::vector<std::string> filesUnder(const std::string& folder, const std::string& extension) {
  std::vector<std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.path().extension() == extension) out.push_back(entry.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

// True when every byte sequence is well-formed UTF-8.
bool validUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// The UID of an event of the fixture's festival of 2027 without base_url.
std::string uid(int id) {
  web::FestivalConf conf;
  conf.year = 2027;
  return web::eventUid(conf, web::festivalUuid(conf), id);
}

class WebTool : public ::testing::Test {
 protected:
  void SetUp() override { content = webfixture::build(folder); }
  testtools::Run publish(const std::string& out) { return run(tool("quellar-web"), {content, out}); }
  support::TempFolder folder;
  std::string content;
};

TEST_F(WebTool, PagesHoldEveryEventWithItsTextsEscaped) {
  folder.write("content/festival.conf",
               webfixture::bytes("# the festival\nyear = 2027\ntimezone = Europe/Berlin\n"));
  const std::string site = folder.host("site");
  testtools::Run r = publish(site);
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("en: 3 places, 5 events"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("festival 2027, time zone Europe/Berlin"), std::string::npos) << r.out;

  for (const std::string& page : filesUnder(site, ".html")) {
    SCOPED_TRACE(page);
    std::string html = readText(page);
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_TRUE(validUtf8(html));
  }
  std::string day = readText(site + "/en/day-18.html");
  EXPECT_NE(day.find("&lt;script&gt;alert(1)&lt;/script&gt; Opening, with drums; en"), std::string::npos)
      << day;
  EXPECT_NE(day.find("&lt;b&gt;Bold&lt;/b&gt; claim."), std::string::npos);
  // The day list's heading: time range, then the place; the placeless event has no map link.
  EXPECT_NE(day.find("<span class=\"time\">10:00 - 12:30</span> <a class=\"place\" "
                     "href=\"place-1.html\">Market &amp; Square</a>"),
            std::string::npos);
  EXPECT_NE(day.find("<span class=\"time\">20:00 - 21:00</span> </p>"), std::string::npos);
  EXPECT_NE(day.find("href=\"map.html#place-1\""), std::string::npos);
  EXPECT_EQ(day.find("Night watch"), std::string::npos);
  // The day tabs read as the day buttons: "%d%s" with the month word.
  EXPECT_NE(day.find("<a href=\"day-18.html\" aria-current=\"page\">18\u202FJune</a>"), std::string::npos);
  // The event page's first line: day, month word, time range without blanks.
  EXPECT_NE(readText(site + "/ru/event-1.html").find("<p class=\"date\">18 \u202Fиюня 10:00-12:30</p>"),
            std::string::npos);
  EXPECT_NE(readText(site + "/ge/event-2.html").find("<p class=\"date\">19 \u202FJuni</p>"),
            std::string::npos);
  // The place list: date and time; the 17th shows only here.
  std::string place = readText(site + "/en/place-2.html");
  EXPECT_NE(place.find("17 \u202FJune 09:05 - 10:30"), std::string::npos) << place;
  EXPECT_NE(place.find("19 \u202FJune</span>"), std::string::npos);
  // Place 3 has x 0: a page, in the list, but no marker.
  std::string map = readText(site + "/en/map.html");
  EXPECT_NE(map.find("id=\"place-1\" href=\"place-1.html\" style=\"left:25.000%;top:26.667%\""),
            std::string::npos)
      << map;
  EXPECT_EQ(map.find("id=\"place-3\""), std::string::npos);
  EXPECT_NE(map.find("<li><a href=\"place-3.html\">Off the map</a></li>"), std::string::npos);
  // Language switch: the same page in every language.
  EXPECT_NE(day.find("<a href=\"../ru/day-18.html\" lang=\"ru\" hreflang=\"ru\">Русский</a>"),
            std::string::npos);
  EXPECT_NE(day.find("<a href=\"../ge/day-18.html\" lang=\"de\" hreflang=\"de\">Deutsch</a>"),
            std::string::npos);
  EXPECT_NE(readText(site + "/en/contacts.html").find("Town hall<br>Market square 1"), std::string::npos);
  EXPECT_NE(
      readText(site + "/ge/history-1.html").find("<p>Die Stadt ist alt.</p>\n<p>Die Mauern sind jünger.</p>"),
      std::string::npos);
}

TEST_F(WebTool, CalendarsParseWithTheirEventsAndStableUids) {
  folder.write("content/festival.conf", webfixture::bytes("year = 2027\ntimezone = Europe/Berlin\n"));
  ASSERT_EQ(publish(folder.host("one")).code, 0);
  ASSERT_EQ(publish(folder.host("two")).code, 0);
  const std::set<std::string> expectedUids = {uid(1), uid(2), uid(3), uid(4), uid(5)};
  for (const char* lang : {"ru", "en", "ge"}) {
    SCOPED_TRACE(lang);
    const std::string one = folder.host("one/") + lang, two = folder.host("two/") + lang;
    Calendar all = parseCalendar(one + "/programme.ics");
    EXPECT_EQ(all.errors, 0);
    EXPECT_EQ(all.events, webfixture::kEventCount);
    EXPECT_EQ(std::set<std::string>(all.uids.begin(), all.uids.end()), expectedUids);
    EXPECT_EQ(all.uids, parseCalendar(two + "/programme.ics").uids);
    EXPECT_EQ(all.tzid, "Europe/Berlin");

    const icaltimetype start = all.starts[uid(1)], end = all.ends[uid(1)];
    EXPECT_EQ(std::string(icaltime_as_ical_string(start)), "20270618T100000");
    EXPECT_EQ(std::string(icaltime_as_ical_string(end)), "20270618T123000");
    // Berlin is two hours ahead of UTC in June: the VTIMEZONE resolves the time.
    ASSERT_EQ(all.utcHours.count(uid(1)), 1u);
    EXPECT_EQ(all.utcHours[uid(1)], 8);
    EXPECT_TRUE(all.starts[uid(2)].is_date);
    EXPECT_EQ(std::string(icaltime_as_ical_string(all.ends[uid(2)])), "20270620");
    EXPECT_EQ(std::string(icaltime_as_ical_string(all.ends[uid(4)])), "20270622T010000");
    EXPECT_EQ(all.locations[uid(2)], "Башня \"Old\"");
    EXPECT_EQ(all.locations[uid(3)], "");
    EXPECT_EQ(all.summaries[uid(1)], "<script>alert(1)</script> Opening, with drums; " + std::string(lang));

    const std::pair<int, int> days[] = {{18, 2}, {19, 1}, {20, 0}, {21, 1}};
    for (auto [day, count] : days) {
      Calendar c = parseCalendar(one + "/programme-" + std::to_string(day) + ".ics");
      EXPECT_EQ(c.errors, 0);
      EXPECT_EQ(c.events, count) << day;
    }
    for (int id = 1; id <= webfixture::kEventCount; ++id) {
      Calendar single = parseCalendar(one + "/event-" + std::to_string(id) + ".ics");
      EXPECT_EQ(single.errors, 0);
      ASSERT_EQ(single.events, 1);
      EXPECT_EQ(single.uids[0], uid(id));
    }
  }
  // Same content, same files: the stamp is the events files' last change, not the clock's.
  fs::file_time_type changed = fs::last_write_time(content + "/data/events.ge");
  time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(changed));
  tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  EXPECT_EQ(parseCalendar(folder.host("one/ru/programme.ics")).stamp, stamp);
  for (const std::string& file : filesUnder(folder.host("one"), ".ics")) {
    std::string other = folder.host("two") + file.substr(folder.host("one").size());
    EXPECT_EQ(readText(file), readText(other)) << file;
  }
}

TEST_F(WebTool, CalendarLinesAreFoldedOnCharacterBoundaries) {
  ASSERT_EQ(publish(folder.host("site")).code, 0);
  for (const std::string& file : filesUnder(folder.host("site"), ".ics")) {
    SCOPED_TRACE(file);
    std::string text = readText(file);
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find("\r\n", at);
      ASSERT_NE(end, std::string::npos);
      std::string line = text.substr(at, end - at);
      EXPECT_LE(line.size(), 75u) << line;
      EXPECT_TRUE(validUtf8(line)) << line;
      EXPECT_EQ(line.find('\n'), std::string::npos);
      at = end + 2;
    }
  }
  // The long Cyrillic text needs folding: it comes back whole through libical.
  std::string text = readText(folder.host("site/ru/event-1.ics"));
  EXPECT_NE(text.find("\r\n "), std::string::npos);
  EXPECT_NE(text.find("SUMMARY:<script>alert(1)</script> Opening\\, with drums\\; ru"), std::string::npos);
}

// Every calendar of the demo festival parses, the whole programme with every event once.
TEST(WebDemoCalendars, EveryFileParses) {
  const std::string demo = std::string(QUELLAR_BINARY_DIR) + "/demo/vga";
  ASSERT_TRUE(fs::exists(demo + "/resources.dat")) << "no demo content built in " << demo;
  support::TempFolder folder;
  ASSERT_EQ(run(tool("quellar-web"), {demo, folder.host("site")}).code, 0);
  std::vector<std::string> files = filesUnder(folder.host("site"), ".ics");
  ASSERT_GT(files.size(), 3u * 5);
  for (const std::string& file : files) EXPECT_EQ(parseCalendar(file).errors, 0) << file;
  Calendar all = parseCalendar(folder.host("site/en/programme.ics"));
  EXPECT_GT(all.events, 20);
  EXPECT_EQ(std::set<std::string>(all.uids.begin(), all.uids.end()).size(), all.uids.size());
  EXPECT_EQ(all.events + 4 + 1, int(filesUnder(folder.host("site/en"), ".ics").size()));
}

TEST(WebCalendarText, EscapingAndFolding) {
  EXPECT_EQ(web::escapeText("a,b;c\\d\r\ne\nf\x01g"), "a\\,b\\;c\\\\d\\ne\\nfg");
  std::string line(74, 'a');
  line += "\xD0\xB6\xD0\xB6";  // two two-octet letters: the first would straddle octet 75
  std::string folded = web::foldLine(line);
  EXPECT_EQ(folded, std::string(74, 'a') + "\r\n \xD0\xB6\xD0\xB6\r\n");
  EXPECT_EQ(web::foldLine(std::string(75, 'b')), std::string(75, 'b') + "\r\n");
  std::string twoFolds = web::foldLine(std::string(75 + 74 + 1, 'c'));
  EXPECT_EQ(twoFolds, std::string(75, 'c') + "\r\n " + std::string(74, 'c') + "\r\n c\r\n");
}

TEST_F(WebTool, DefaultsWithoutFestivalConf) {
  testtools::Run r = publish(folder.host("site"));
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("time zone Europe/Moscow (no festival.conf: the defaults)"), std::string::npos)
      << r.out;
  std::string text = readText(folder.host("site/en/event-1.ics"));
  EXPECT_NE(text.find("DTSTART;TZID=Europe/Moscow:"), std::string::npos);
  EXPECT_NE(text.find("TZOFFSETTO:+0300"), std::string::npos);
}

TEST_F(WebTool, BadContentIsReportedWithItsPlaceAndLeavesTheOldSite) {
  const std::string site = folder.host("site");
  ASSERT_EQ(publish(site).code, 0);
  const std::string before = readText(site + "/en/day-18.html");
  struct Case {
    const char* file;
    const char* text;
    const char* message;
  } cases[] = {
      {"data/events.en",
       "<festival>\n<Events>\n  <event id=\"1\"><Date>18</Date></event>\n</Evnts>\n</festival>\n",
       "data/events.en:4:"},
      {"data/lang.ge", "<lang><june>Juni &bogus;</june></lang>", "data/lang.ge:1:"},
      {"data/events.en",
       "<f><PoiList/><Events><e id=\"3\"><Date>18</Date></e><e id=\"3\"><Date>19</Date></e></Events></f>",
       "data/events.en: two events have the id 3: both would be the page event-3.html"},
      {"data/events.en", "<f><PoiList><p id=\"x\"/><p id=\"0\"/></PoiList><Events/></f>",
       "data/events.en: two places have the id 0: both would be the page place-0.html"},
      {"festival.conf", "year = 2027\ncolour = red\n", "festival.conf:2:1: unknown key \"colour\""},
      {"festival.conf", "timezone =  ../../etc/passwd\n", "festival.conf:1:13: unknown time zone"},
      {"festival.conf", "year = 20x7\n", "festival.conf:1:8: the year \"20x7\""},
      {"festival.conf", "base_url = ftp://example.org/\n", "festival.conf:1:12: the base_url"},
      {"festival.conf", "map_point = 10 20 55 37\n map_point = 30 20 56 38\n",
       "festival.conf:2:14: this map_point shares a row or a column"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<uint8_t> old = support::readBytes(content + "/" + c.file);
    folder.write(std::string("content/") + c.file, webfixture::bytes(c.text));
    testtools::Run r = publish(site);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find(content + "/" + c.message), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("nothing written"), std::string::npos);
    EXPECT_EQ(readText(site + "/en/day-18.html"), before);
    if (old.empty())
      fs::remove(content + "/" + c.file);
    else
      folder.write(std::string("content/") + c.file, old);
  }
  // A missing history page is a warning: the site is written with the page empty.
  fs::remove(content + "/data/history2.en");
  testtools::Run r = publish(site);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("history2.en: warning: missing"), std::string::npos) << r.out;
}

// A content file reached through a link that leaves the content folder is not published; one that stays
// inside is read as any file.
TEST_F(WebTool, RefusesContentLinkedFromOutsideTheFolder) {
  folder.write("secret.txt", webfixture::bytes("not for the site"));
  fs::remove(content + "/data/history1.en");
  fs::create_symlink(folder.host("secret.txt"), content + "/data/history1.en");
  testtools::Run r = publish(folder.host("site"));
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find(content + "/data/history1.en: a link to " + folder.host("secret.txt") +
                       ", outside the content folder: not read"),
            std::string::npos)
      << r.out;
  EXPECT_FALSE(fs::exists(folder.host("site")));
  fs::remove(content + "/data/history1.en");
  fs::create_symlink("history2.en", content + "/data/history1.en");
  EXPECT_EQ(publish(folder.host("site")).code, 0);
}

// A map the program cannot show (one side beyond its bitmaps) gives the places-only map page, as a
// broken map file does.
TEST_F(WebTool, AnExtremeMapGivesThePlacesOnlyMapPage) {
  std::vector<uint8_t> map = {0x01, 0x40, 0, 0, 1, 0, 0, 0};  // 16385 x 1
  map.resize(map.size() + 16385 * 3, 0x80);
  folder.write("content/data.map", map);
  testtools::Run r = publish(folder.host("site"));
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(
      r.out.find("data.map: warning: missing, not a map file, or wider or taller than the program shows "
                 "(16384 pixels): the map page lists the places only"),
      std::string::npos)
      << r.out;
  EXPECT_FALSE(fs::exists(folder.host("site/pictures/map.png")));
  EXPECT_NE(readText(folder.host("site/en/map.html")).find("place-1.html"), std::string::npos);
}

// Times and days the kiosk shows as they stand but a calendar cannot hold: a start that is no time of day
// makes an all-day event, a day that is no date of June leaves the calendars; both are warned about.
TEST_F(WebTool, TimesAndDaysACalendarCannotHold) {
  folder.write("content/data/events.en",
               webfixture::bytes(
                   "<f><PoiList/><Events>\n"
                   "<e id=\"7\"><Date>19</Date><Time>25:61-26:00</Time><SmallInfo>Late</SmallInfo></e>\n"
                   "<e id=\"8\"><Date>31</Date><Time>10:00-11:00</Time><SmallInfo>Never</SmallInfo></e>\n"
                   "<e id=\"9\"><Date>20</Date><Time>10:00-10:00</Time><SmallInfo>Instant</SmallInfo></e>\n"
                   "</Events></f>\n"));
  folder.write("content/festival.conf", webfixture::bytes("year = 2027\n"));
  testtools::Run r = publish(folder.host("site"));
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("events.en: warning: event 7: the start 25:61-26:00 is no time of day"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("events.en: warning: event 8: day 31 is no date in June"), std::string::npos);
  Calendar all = parseCalendar(folder.host("site/en/programme.ics"));
  EXPECT_EQ(all.errors, 0);
  EXPECT_EQ(all.events, 2);
  EXPECT_TRUE(all.starts[uid(7)].is_date);
  // An end at the start gives no DTEND: an event of no duration.
  std::string instant = readText(folder.host("site/en/event-9.ics"));
  EXPECT_NE(instant.find("DTSTART;TZID=Europe/Moscow:20270620T100000"), std::string::npos);
  EXPECT_EQ(instant.find("DTEND"), std::string::npos);
  // The page shows the times as the kiosk does.
  EXPECT_NE(readText(folder.host("site/en/day-19.html")).find("25:61 - 26:00"), std::string::npos);
}

TEST_F(WebTool, UsageAndFoldersItWillNotReplace) {
  EXPECT_EQ(run(tool("quellar-web"), {}).code, 2);
  EXPECT_EQ(run(tool("quellar-web"), {content}).code, 2);
  EXPECT_EQ(run(tool("quellar-web"), {"-x", content}).code, 2);
  EXPECT_EQ(run(tool("quellar-web"), {"--help"}).code, 0);
  EXPECT_EQ(publish(folder.host("missing/..")).code, 1);
  EXPECT_EQ(run(tool("quellar-web"), {folder.host("nowhere"), folder.host("site")}).code, 1);
  // A folder of other files is never replaced by a site.
  fs::create_directories(folder.host("mine"));
  folder.write("mine/letter.txt", webfixture::bytes("keep me"));
  testtools::Run r = publish(folder.host("mine"));
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("is not an earlier output of quellar-web"), std::string::npos) << r.out;
  EXPECT_EQ(readText(folder.host("mine/letter.txt")), "keep me");
  // Nor is an earlier site to which a file was added: it is named, and stays.
  ASSERT_EQ(publish(folder.host("site")).code, 0);
  folder.write("site/en/notes.txt", webfixture::bytes("mine"));
  r = publish(folder.host("site"));
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("site: holds en/notes.txt, which quellar-web did not write"), std::string::npos)
      << r.out;
  EXPECT_EQ(readText(folder.host("site/en/notes.txt")), "mine");
}

}  // namespace

namespace {

// What search engines, link previews and screen readers read: the festival's name as every page's <h1>
// and in its title, the page in the other languages, and with base_url the sitemap, robots.txt, canonical
// addresses, Open Graph tags; the event pages' schema.org data, markup in it escaped.
TEST_F(WebTool, PagesForSearchEnginesAndScreenReaders) {
  folder.write("content/festival.conf",
               webfixture::bytes("year = 2027\ntimezone = Europe/Berlin\nname = Days <&> town\n"
                                 "base_url = https://days.example.org/2027\n"
                                 "map_point = 0 0 56 37\nmap_point = 400 300 55 38\n"));
  const std::string site = folder.host("site");
  testtools::Run r = publish(site);
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.find("no base_url"), std::string::npos);
  for (const std::string& page : filesUnder(site, ".html")) {
    SCOPED_TRACE(page);
    std::string html = readText(page);
    size_t h1 = html.find("<h1");
    ASSERT_NE(h1, std::string::npos);
    EXPECT_EQ(html.find("<h1", h1 + 1), std::string::npos);
    EXPECT_NE(html.find("Days &lt;&amp;&gt; town</a></h1>", h1), std::string::npos);
    EXPECT_NE(html.find("<link rel=\"canonical\" href=\"https://days.example.org/2027/"), std::string::npos);
  }
  std::string day = readText(site + "/en/day-18.html");
  EXPECT_NE(day.find("<title>18\u202FJune · Programme · Days &lt;&amp;&gt; town</title>"), std::string::npos);
  EXPECT_NE(readText(site + "/en/index.html").find("<title>Days &lt;&amp;&gt; town</title>"),
            std::string::npos);
  EXPECT_NE(
      day.find(
          "<link rel=\"alternate\" hreflang=\"de\" href=\"https://days.example.org/2027/ge/day-18.html\">"),
      std::string::npos);
  EXPECT_NE(day.find("<meta property=\"og:url\" content=\"https://days.example.org/2027/en/day-18.html\">"),
            std::string::npos);
  EXPECT_NE(readText(site + "/robots.txt").find("Sitemap: https://days.example.org/2027/sitemap.xml"),
            std::string::npos);
  std::string sitemap = readText(site + "/sitemap.xml");
  EXPECT_NE(sitemap.find("<url><loc>https://days.example.org/2027/ru/event-4.html</loc>\n  <xhtml:link "
                         "rel=\"alternate\" hreflang=\"ru\""),
            std::string::npos);
  size_t urls = 0;
  for (size_t at = sitemap.find("<url>"); at != std::string::npos; at = sitemap.find("<url>", at + 1)) ++urls;
  EXPECT_EQ(urls, filesUnder(site, ".html").size() - 1);  // every page but the root's choice of language

  // The calendars: the page's address, the place's position, UIDs in the festival's domain, its name.
  std::string calendar = readText(site + "/en/event-1.ics");
  icalcomponent* parsed = icalparser_parse_string(calendar.c_str());
  ASSERT_NE(parsed, nullptr);
  EXPECT_EQ(icalcomponent_count_errors(parsed), 0);
  icalproperty* name = icalcomponent_get_first_property(parsed, ICAL_X_PROPERTY);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(icalproperty_get_x_name(name), "X-WR-CALNAME");
  EXPECT_STREQ(icalproperty_get_x(name), "Days <&> town");
  icalcomponent* event = icalcomponent_get_first_component(parsed, ICAL_VEVENT_COMPONENT);
  ASSERT_NE(event, nullptr);
  web::FestivalConf conf;
  conf.year = 2027, conf.name = "Days <&> town", conf.baseUrl = "https://days.example.org/2027/";
  const std::string uid = web::eventUid(conf, web::festivalUuid(conf), 1);
  EXPECT_TRUE(uid.ends_with("@days.example.org")) << uid;
  EXPECT_STREQ(icalcomponent_get_uid(event), uid.c_str());
  icalproperty* url = icalcomponent_get_first_property(event, ICAL_URL_PROPERTY);
  ASSERT_NE(url, nullptr);
  EXPECT_STREQ(icalproperty_get_url(url), "https://days.example.org/2027/en/event-1.html");
  icalproperty* geo = icalcomponent_get_first_property(event, ICAL_GEO_PROPERTY);
  ASSERT_NE(geo, nullptr);
  EXPECT_NEAR(icalproperty_get_geo(geo).lat, 56 - 80.0 / 300, 1e-6);
  EXPECT_NEAR(icalproperty_get_geo(geo).lon, 37.25, 1e-6);
  icalcomponent_free(parsed);
  // The placeless event has no position.
  EXPECT_EQ(readText(site + "/en/event-3.ics").find("GEO:"), std::string::npos);

  // The event's data: the script element holds no markup of the text, and the JSON reads back.
  std::string page = readText(site + "/en/event-1.html");
  size_t begin = page.find("<script type=\"application/ld+json\">"), end = page.find("</script>", begin);
  ASSERT_NE(begin, std::string::npos);
  std::string json = page.substr(begin + 35, end - begin - 35);
  EXPECT_EQ(json.find('<'), std::string::npos) << json;
  nlohmann::json data = nlohmann::json::parse(json);
  EXPECT_EQ(data["@type"], "Event");
  EXPECT_EQ(data["name"], "<script>alert(1)</script> Opening, with drums; en");
  EXPECT_EQ(data["startDate"], "2027-06-18T10:00:00+02:00");
  EXPECT_EQ(data["endDate"], "2027-06-18T12:30:00+02:00");
  EXPECT_EQ(data["inLanguage"], "en");
  EXPECT_EQ(data["url"], "https://days.example.org/2027/en/event-1.html");
  EXPECT_EQ(data["location"]["name"], "Market & Square");
  // Place 1 is at (100, 80) of the 400 x 300 map.
  EXPECT_NEAR(data["location"]["geo"]["latitude"].get<double>(), 56 - 80.0 / 300, 1e-6);
  EXPECT_NEAR(data["location"]["geo"]["longitude"].get<double>(), 37.25, 1e-6);
  // A day without a time: the date alone.
  EXPECT_NE(readText(site + "/en/event-2.html").find("\"startDate\": \"2027-06-19\""), std::string::npos);
}

// Without base_url nothing needs the site's address: no sitemap, no canonical links; said once.
TEST_F(WebTool, WithoutBaseUrlNothingNeedsTheAddress) {
  testtools::Run r = publish(folder.host("site"));
  ASSERT_EQ(r.code, 0) << r.out;
  size_t said = r.out.find("no base_url in festival.conf");
  ASSERT_NE(said, std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("no base_url", said + 1), std::string::npos);
  EXPECT_NE(r.out.find("no map_point pair"), std::string::npos);
  EXPECT_FALSE(fs::exists(folder.host("site/sitemap.xml")));
  EXPECT_FALSE(fs::exists(folder.host("site/robots.txt")));
  std::string page = readText(folder.host("site/en/event-1.html"));
  EXPECT_EQ(page.find("rel=\"canonical\""), std::string::npos);
  EXPECT_EQ(page.find("og:"), std::string::npos);
  EXPECT_EQ(page.find("\"url\""), std::string::npos);
  EXPECT_EQ(page.find("\"geo\""), std::string::npos);
  EXPECT_NE(page.find("<link rel=\"alternate\" hreflang=\"ru\" href=\"../ru/event-1.html\">"),
            std::string::npos);
  EXPECT_NE(page.find("<h1 class=\"brand\"><a href=\"index.html\">Quellar</a></h1>"), std::string::npos);
}

}  // namespace

namespace {

TEST(WebContactLinks, PhoneNumbersAndAddressesBecomeLinks) {
  const struct {
    const char* text;
    const char* html;
  } cases[] = {
      {"Information: +44 0000 000000\ndaily",
       "Information: <a href=\"tel:+440000000000\">+44 0000 000000</a><br>daily"},
      {"Write to info@days.example.org.",
       "Write to <a href=\"mailto:info@days.example.org\">info@days.example.org</a>."},
      {"<b>Desk</b> 8 (495) 123-45-67",
       "&lt;b&gt;Desk&lt;/b&gt; <a href=\"tel:84951234567\">8 (495) 123-45-67</a>"},
      {"18\u201321 June 2027, 1 Market Square, 10:00-12:30",
       "18\u201321 June 2027, 1 Market Square, 10:00-12:30"},
      {"1613-2027 and 2027-06-18", "1613-2027 and 2027-06-18"},
      {"a@b and @example.org", "a@b and @example.org"},
      {"desk1234567890@example.org",
       "<a href=\"mailto:desk1234567890@example.org\">desk1234567890@example.org</a>"},
      {"mail\"><script>@x.org", "mail&quot;&gt;&lt;script&gt;@x.org"},
  };
  for (const auto& c : cases) EXPECT_EQ(web::htmlContactLines(c.text), c.html) << c.text;
}

}  // namespace

namespace {

// The map's copies: the smaller widths below its own, then the full size; scaling averages the pixels.
TEST(WebResponsivePicture, CopiesAndScaling) {
  const struct {
    int width;
    std::vector<int> copies;
  } cases[] = {{2400, {480, 960, 2400}}, {700, {480, 700}}, {480, {480}}, {400, {400}}};
  for (const auto& c : cases) {
    std::vector<int> widths;
    for (const web::PictureCopy& copy : web::responsiveCopies("map", c.width)) widths.push_back(copy.width);
    EXPECT_EQ(widths, c.copies) << c.width;
  }
  EXPECT_EQ(web::responsiveCopies("map", 700)[0].file, "map-480.jpg");
  EXPECT_EQ(web::responsiveCopies("map", 700)[1].file, "map.jpg");
  plat::Picture picture;
  picture.width = 4, picture.height = 2;
  picture.pixels = {0, 0, 0, 100, 100, 100, 10, 20, 30, 30, 40, 50,
                    0, 0, 0, 100, 100, 100, 10, 20, 30, 30, 40, 50};
  plat::Picture half = web::scaledPicture(picture, 2);
  EXPECT_EQ(half.width, 2);
  EXPECT_EQ(half.height, 1);
  EXPECT_EQ(half.pixels, (std::vector<uint8_t>{50, 50, 50, 20, 30, 40}));
  std::string img =
      web::responsiveImg("../pictures/", web::responsiveCopies("map", 700), 700, 500, "100vw", "A \"map\"");
  EXPECT_EQ(img,
            "<img src=\"../pictures/map-480.jpg\" srcset=\"../pictures/map-480.jpg 480w, ../pictures/map.jpg "
            "700w\" "
            "sizes=\"100vw\" width=\"700\" height=\"500\" alt=\"A &quot;map&quot;\">\n");
}

}  // namespace
