// festival.conf and the time zone: the year of the next festival by the date, and the VTIMEZONE that the
// database gives for a zone with summer time and for one without.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_folder.h"
#include "tools/web/festival_conf.h"
#include "tools/web/time_zone.h"

namespace {

// Checks the reading of festival.conf and the time zone functions by direct calls, without running
// the tool. The tests share no fixture: those that need a file write it into a TempFolder of their
// own and hand its path to readFestivalConf, which fills a FestivalConf and a list of problems.
// Accepted and refused values stand in tables, so a new rule usually means a new row.
TEST(WebFestivalConf, NextFestivalYearByTheDate) {
  const struct {
    int year, month, day, expected;
  } cases[] = {{2026, 1, 1, 2026},
               {2026, 6, 18, 2026},
               {2026, 6, 21, 2026},
               {2026, 6, 22, 2027},
               {2026, 12, 18, 2027}};
  // The year turns over between 21 and 22 June: the 21st still belongs to 2026, the 22nd already
  // gives 2027.
  for (const auto& c : cases)
    EXPECT_EQ(web::nextFestivalYear(c.year, c.month, c.day), c.expected) << c.month << "/" << c.day;
}

TEST(WebFestivalConf, BaseUrlsAbsoluteHttpOnly) {
  for (const char* url : {"https://example.org", "http://example.org/days/",
                          "https://a-b.example.org:8080/x_y~z/", "https://example.org/a%20b/(c)/"})
    EXPECT_TRUE(web::absoluteWebUrl(url)) << url;
  // Query and fragment are refused because page paths are appended to this address.
  for (const char* url : {"", "example.org", "//example.org/", "ftp://example.org/", "https://", "https:///x",
                          "https://ex ample.org/", "https://example.org/<script>", "https://example.org/?q=1",
                          "https://example.org/#top", "https://user@example.org/",
                          "https://example.org:http/", "javascript:alert(1)", "https://.example.org/"})
    EXPECT_FALSE(web::absoluteWebUrl(url)) << url;
}

TEST(WebFestivalConf, NameBaseUrlAndGeographicReference) {
  support::TempFolder folder;
  const std::string path = folder.host("festival.conf");
  // The unnamed stream closes at the end of the statement, so the file is complete before it is
  // read.
  std::ofstream(path) << "name = Days <of> town\nname.ru = Дни\nbase_url = https://days.example.org:8443/x\n"
                         "map_point = 100 200 55.8 37.5\nmap_point = 300 600 55.6 37.9\n";
  web::FestivalConf conf;
  std::vector<web::Problem> problems;
  ASSERT_TRUE(web::readFestivalConf(path, conf, problems));
  // Language 0 has its own name.ru; language 1 has none and falls back to the plain name.
  EXPECT_EQ(conf.nameIn(0), "Дни");
  EXPECT_EQ(conf.nameIn(1), "Days <of> town");
  // The missing final slash is added; host() leaves out scheme, port and path.
  EXPECT_EQ(conf.baseUrl, "https://days.example.org:8443/x/");
  EXPECT_EQ(conf.host(), "days.example.org");
  ASSERT_TRUE(conf.geo.known());
  // Latitude follows the row, longitude the column, also beyond the two points.
  web::GeoPosition middle = conf.geo.position(200, 400), outside = conf.geo.position(500, 0);
  // 400 rows span -0.2 degrees, so row 400, halfway from 200 to 600, gives 55.7, and row 0 gives
  // 55.9. Longitude grows 0.002 a column: 37.5 + 400 * 0.002 = 38.3 at column 500.
  EXPECT_DOUBLE_EQ(middle.latitude, 55.7);
  EXPECT_DOUBLE_EQ(middle.longitude, 37.7);
  EXPECT_DOUBLE_EQ(outside.latitude, 55.9);
  EXPECT_DOUBLE_EQ(outside.longitude, 38.3);
}

TEST(WebFestivalConf, BadMapPointsWithTheirPlace) {
  // Places are line:column from 1, the column being where the value starts: 13 after "map_point =
  // ". Two points sharing a row or column leave one axis without a scale.
  const struct {
    const char* text;
    const char* problem;
  } cases[] = {
      {"map_point = 1 2 3\n", ":1:13: expected \"X Y LATITUDE LONGITUDE\""},
      {"map_point = 1 2 91 0\n", ":1:13: the latitude is -90 to 90"},
      {"map_point = 1 2 x 0\n", ":1:13: \"x\" is not a number"},
      {"map_point = -1 2 1 0\n", ":1:13: the pixel's x and y are 0 or more"},
      {"\nmap_point = 1 2 3 4\n", ":2:13: one map_point alone"},
      {"map_point = 1 2 3 4\nmap_point = 1 5 6 7\n", ":2:13: this map_point shares a row or a column"},
      {"map_point = 1 2 3 4\nmap_point = 5 6 7 8\nmap_point = 9 10 11 12\n", ":3:13: a third map_point"},
      {"name =\n", ":1:7: the festival's name is empty"},
  };
  support::TempFolder folder;
  const std::string path = folder.host("festival.conf");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Opening truncates the file, so no text of the previous case remains.
    std::ofstream(path) << c.text;
    web::FestivalConf conf;
    std::vector<web::Problem> problems;
    EXPECT_FALSE(web::readFestivalConf(path, conf, problems));
    // One mistake gives exactly one problem; the assertion also guards problems[0] below.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(web::formatProblem(problems[0]).find(path + c.problem), std::string::npos)
        << web::formatProblem(problems[0]);
  }
}

TEST(WebFestivalConf, TimeZonesOfTheDatabaseOnly) {
  EXPECT_TRUE(web::knownTimeZone("Europe/Moscow"));
  EXPECT_TRUE(web::knownTimeZone("UTC"));
  // Some of these would reach a real file if simply joined to the database's folder, so existence
  // alone is not enough.
  for (const char* name :
       {"", "Europe/Nowhere", "../zoneinfo/UTC", "/etc/passwd", "Europe//Moscow", "Europe/", "a b"})
    EXPECT_FALSE(web::knownTimeZone(name)) << name;
}

TEST(WebFestivalConf, VtimezoneWithAndWithoutSummerTime) {
  const char* before = getenv("TZ");
  // Copied, because a change of the environment may invalidate getenv's pointer.
  const std::string zoneBefore = before ? before : "(none)";
  std::string berlin = web::vtimezone("Europe/Berlin", 2027);
  EXPECT_NE(berlin.find("TZID:Europe/Berlin\r\n"), std::string::npos);
  // DTSTART is the local time before the change: 02:00 at +0100 and, in October, 03:00 at +0200
  // are both 01:00 UTC.
  EXPECT_NE(
      berlin.find("BEGIN:DAYLIGHT\r\nDTSTART:20270328T020000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
                  "TZNAME:CEST\r\nEND:DAYLIGHT\r\n"),
      std::string::npos)
      << berlin;
  EXPECT_NE(
      berlin.find("BEGIN:STANDARD\r\nDTSTART:20271031T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"),
      std::string::npos);
  std::string moscow = web::vtimezone("Europe/Moscow", 2027);
  // Without a change of offset, one STANDARD part with equal offsets covers the year.
  EXPECT_NE(
      moscow.find("BEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:+0300\r\nTZOFFSETTO:+0300\r\n"),
      std::string::npos)
      << moscow;
  EXPECT_EQ(moscow.find("DAYLIGHT"), std::string::npos);
  // The zone is the tool's for the call only: local time is as it was.
  const char* after = getenv("TZ");
  EXPECT_EQ(after ? after : "(none)", zoneBefore);
}

}  // namespace
