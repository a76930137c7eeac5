// festival.conf and the time zone: the year of the next festival by the date, and the VTIMEZONE that the
// database gives for a zone with summer time and for one without.
#include <gtest/gtest.h>

#include "tools/web/festival_conf.h"
#include "tools/web/time_zone.h"

namespace {

TEST(WebFestivalConf, NextFestivalYearByTheDate) {
  const struct {
    int year, month, day, expected;
  } cases[] = {{2026, 1, 1, 2026},
               {2026, 6, 18, 2026},
               {2026, 6, 21, 2026},
               {2026, 6, 22, 2027},
               {2026, 12, 18, 2027}};
  for (const auto& c : cases)
    EXPECT_EQ(web::nextFestivalYear(c.year, c.month, c.day), c.expected) << c.month << "/" << c.day;
}

TEST(WebFestivalConf, TimeZonesOfTheDatabaseOnly) {
  EXPECT_TRUE(web::knownTimeZone("Europe/Moscow"));
  EXPECT_TRUE(web::knownTimeZone("UTC"));
  for (const char* name :
       {"", "Europe/Nowhere", "../zoneinfo/UTC", "/etc/passwd", "Europe//Moscow", "Europe/", "a b"})
    EXPECT_FALSE(web::knownTimeZone(name)) << name;
}

TEST(WebFestivalConf, VtimezoneWithAndWithoutSummerTime) {
  const char* before = getenv("TZ");
  const std::string zoneBefore = before ? before : "(none)";
  std::string berlin = web::vtimezone("Europe/Berlin", 2027);
  EXPECT_NE(berlin.find("TZID:Europe/Berlin\r\n"), std::string::npos);
  EXPECT_NE(
      berlin.find("BEGIN:DAYLIGHT\r\nDTSTART:20270328T020000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
                  "TZNAME:CEST\r\nEND:DAYLIGHT\r\n"),
      std::string::npos)
      << berlin;
  EXPECT_NE(
      berlin.find("BEGIN:STANDARD\r\nDTSTART:20271031T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"),
      std::string::npos);
  std::string moscow = web::vtimezone("Europe/Moscow", 2027);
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
