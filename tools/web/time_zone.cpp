/*
 * Turns the C library's own zone rules into calendar text by switching the process's TZ for the
 * length of a call. The public functions that need local time hold a ZoneScope first, since the
 * offset lookups beneath them take no zone and read whatever TZ is set. A VTIMEZONE is built by
 * scanning a span of UTC days for offset changes, then printing each as one part. TZ is shared by
 * the whole process, so other threads must not use local time or the environment meanwhile.
 */
#include "tools/web/time_zone.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

namespace web {
namespace {

std::string zoneFolder() {
  const char* folder = std::getenv("TZDIR");
  return folder && *folder ? folder : "/usr/share/zoneinfo";
}

bool zoneCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '+';
}

// While alive, the C library's local time is that of one zone; the previous TZ comes back after.
class ZoneScope {
 public:
  explicit ZoneScope(const std::string& name) {
    const char* old = std::getenv("TZ");
    hadOld_ = old != nullptr;
    // Copied because setenv may invalidate the pointer getenv gave.
    if (old) old_ = old;
    setenv("TZ", name.c_str(), 1);
    tzset();
  }
  ~ZoneScope() {
    if (hadOld_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  bool hadOld_ = false;
  std::string old_;
};

struct Offset {
  long seconds = 0;
  bool daylight = false;
  std::string name;
  // The name is left out, so a new abbreviation alone is no change.
  bool operator==(const Offset& o) const { return seconds == o.seconds && daylight == o.daylight; }
};

Offset offsetAt(time_t t) {
  tm local{};
  localtime_r(&t, &local);
  return Offset{local.tm_gmtoff, local.tm_isdst > 0, local.tm_zone ? local.tm_zone : ""};
}

time_t utcMidnight(int year, int month, int day) {
  tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  return timegm(&t);
}

struct Change {
  time_t at;  // the first second of the new offset
  Offset from, to;
};

// Every change of offset in [begin, end), found day by day and then to the second.
std::vector<Change> changesBetween(time_t begin, time_t end) {
  std::vector<Change> out;
  Offset current = offsetAt(begin);
  for (time_t day = begin + 86400; day <= end; day += 86400) {
    Offset next = offsetAt(day);
    if (next == current) continue;
    // Halving keeps low on the current offset and high off it, so when they are one second apart
    // high is the change itself; a day takes about 17 steps.
    time_t low = day - 86400, high = day;  // low has the old offset, high the new one
    while (high - low > 1) {
      time_t middle = low + (high - low) / 2;
      (offsetAt(middle) == current ? low : high) = middle;
    }
    out.push_back({high, current, offsetAt(high)});
    current = next;
  }
  return out;
}

// The sign is printed apart so that division works on a positive number: -12600 gives "-0330". Odd
// seconds are appended over the terminator at index 5: 9017 gives "+023017".
std::string offsetText(long seconds) {
  char text[48];
  long magnitude = seconds < 0 ? -seconds : seconds;
  std::snprintf(text, sizeof text, "%c%02ld%02ld", seconds < 0 ? '-' : '+', magnitude / 3600,
                magnitude / 60 % 60);
  if (magnitude % 60) std::snprintf(text + 5, sizeof text - 5, "%02ld", magnitude % 60);
  return text;
}

// Shifts the time by the offset and reads it as UTC, so TZ plays no role. For an onset the offset
// is the old one, as iCalendar wants: 01:00 UTC leaving +0100 is written as 02:00.
std::string localText(time_t utc, long offset) {
  time_t local = utc + offset;
  tm t{};
  gmtime_r(&local, &t);
  char text[64];
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

std::string part(const std::string& onset, const Offset& from, const Offset& to) {
  const char* kind = to.daylight ? "DAYLIGHT" : "STANDARD";
  std::string out = std::string("BEGIN:") + kind + "\r\n";
  out += "DTSTART:" + onset + "\r\n";
  out += "TZOFFSETFROM:" + offsetText(from.seconds) + "\r\n";
  out += "TZOFFSETTO:" + offsetText(to.seconds) + "\r\n";
  if (!to.name.empty()) out += "TZNAME:" + to.name + "\r\n";
  return out + "END:" + kind + "\r\n";
}

}  // namespace

bool knownTimeZone(const std::string& name) {
  if (name.empty() || name.size() > 64 || name.front() == '/' || name.back() == '/') return false;
  for (size_t i = 0; i < name.size(); ++i) {
    // The leading slash was refused above, so i - 1 is never read at index 0.
    bool separator = name[i] == '/' && name[i - 1] != '/';
    if (!zoneCharacter(name[i]) && !separator) return false;
  }
  std::error_code ec;
  return std::filesystem::is_regular_file(zoneFolder() + "/" + name, ec);
}

std::string vtimezone(const std::string& name, int year) {
  ZoneScope zone(name);
  // Starting in the previous July catches an autumn change that still governs January of year.
  time_t begin = utcMidnight(year - 1, 7, 1), end = utcMidnight(year + 1, 1, 1);
  std::vector<Change> changes = changesBetween(begin, end);
  std::string out = "BEGIN:VTIMEZONE\r\nTZID:" + name + "\r\n";
  if (changes.empty()) {
    Offset only = offsetAt(begin);
    only.daylight = false;
    out += part("19700101T000000", only, only);
  }
  for (const Change& c : changes) out += part(localText(c.at, c.from.seconds), c.from, c.to);
  return out + "END:VTIMEZONE\r\n";
}

std::string isoLocalTime(const std::string& zone, int year, int month, int day, int minutes) {
  ZoneScope scope(zone);
  tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  // May exceed 59, as mktime carries it over: 1500 becomes 01:00 the next day.
  t.tm_min = minutes;
  // Negative lets mktime work out whether daylight time holds.
  t.tm_isdst = -1;
  time_t at = mktime(&t);
  localtime_r(&at, &t);
  long offset = t.tm_gmtoff, magnitude = offset < 0 ? -offset : offset;
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:00%c%02ld:%02ld", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, offset < 0 ? '-' : '+', magnitude / 3600,
                magnitude / 60 % 60);
  return text;
}

}  // namespace web
