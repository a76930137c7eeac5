/*
 * Turns events into iCalendar content lines. Properties are joined as name and value and passed to
 * foldLine, which supplies the CRLF; free text goes through escapeText first, because a raw line
 * break would end the property early. calendarText is calendarHead, one eventText per event and
 * kCalendarEnd, so a caller can also assemble a calendar from those parts. zoneText is appended
 * without folding and must come as finished CRLF lines.
 */
#include "tools/web/ical_writer.h"

#include <cstdio>
#include <ctime>

namespace web {
namespace {

// UTF-8 bytes of the form 10xxxxxx continue a character, so a line must not be cut in front of
// one.
bool continuationByte(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

std::string dateText(int year, int month, int day) {
  char text[48];
  std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
  return text;
}

// The date days after year-month-day, through the C library's calendar.
std::string dateAfter(int year, int month, int day, int days) {
  // timegm brings an out-of-range day into the calendar: 30 June plus 1 is passed as 31 June and
  // comes back as 1 July. Working in UTC keeps daylight saving changes out of it.
  tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day + days;
  time_t at = timegm(&t);
  gmtime_r(&at, &t);
  return dateText(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

std::string timeText(int hour, int minute) {
  char text[48];
  std::snprintf(text, sizeof text, "T%02d%02d00", hour, minute);
  return text;
}

std::string property(const std::string& name, const std::string& value) {
  return foldLine(name + ":" + value);
}

}  // namespace

std::string escapeText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\\n";
    } else if (c == '\\' || c == ';' || c == ',') {
      out += '\\';
      out += c;
    } else if ((static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) || c == '\t') {
      out += c;
    }
  }
  return out;
}

std::string foldLine(const std::string& line) {
  constexpr size_t kOctets = 75;
  std::string out;
  size_t at = 0, room = kOctets;
  // A rest that just fits is not folded, and a longer one guarantees that line[cut] exists. 160
  // ASCII octets become pieces of 75, 74 and 11.
  while (line.size() - at > room) {
    size_t cut = at + room;
    while (cut > at && continuationByte(static_cast<unsigned char>(line[cut]))) --cut;
    if (cut == at) cut = at + room;  // not UTF-8: cut anywhere rather than loop
    out.append(line, at, cut - at);
    out += "\r\n ";
    at = cut;
    room = kOctets - 1;  // the leading blank of a continuation counts
  }
  out.append(line, at, std::string::npos);
  return out + "\r\n";
}

std::string eventText(const CalendarEvent& e, const std::string& zoneId, const std::string& stamp) {
  std::string out = "BEGIN:VEVENT\r\n";
  out += property("UID", e.uid);
  out += property("DTSTAMP", stamp);
  if (!e.timed) {
    out += property("DTSTART;VALUE=DATE", dateText(e.year, e.month, e.day));
    // DTEND is exclusive, so an all-day event on the 21st ends on the 22nd.
    out += property("DTEND;VALUE=DATE", dateAfter(e.year, e.month, e.day, 1));
  } else {
    const std::string zone = ";TZID=" + zoneId;
    out +=
        property("DTSTART" + zone, dateText(e.year, e.month, e.day) + timeText(e.startHour, e.startMinute));
    if (e.hasEnd) {
      int endMinutes = e.endHour * 60 + e.endMinute, startMinutes = e.startHour * 60 + e.startMinute;
      // An end before the start belongs to the next day: 22:00 to 02:00 compares 120 with 1320 and
      // adds a day. 24:00 is also written as the next day at hour 0, since iCalendar hours stop at
      // 23.
      int days = endMinutes < startMinutes || endMinutes == 24 * 60 ? 1 : 0;
      int hour = endMinutes == 24 * 60 ? 0 : e.endHour;
      out += property("DTEND" + zone, dateAfter(e.year, e.month, e.day, days) + timeText(hour, e.endMinute));
    }
  }
  if (!e.summary.empty()) out += property("SUMMARY", escapeText(e.summary));
  if (!e.location.empty()) out += property("LOCATION", escapeText(e.location));
  if (!e.description.empty()) out += property("DESCRIPTION", escapeText(e.description));
  // URL holds a URI, not TEXT, so a comma or semicolon in it must not get a backslash.
  if (!e.url.empty()) out += property("URL", e.url);
  if (e.hasGeo) {
    char geo[64];
    // Latitude comes first; the semicolon separates the two numbers and so is not escaped.
    std::snprintf(geo, sizeof geo, "%.6f;%.6f", e.latitude, e.longitude);
    out += property("GEO", geo);
  }
  return out + "END:VEVENT\r\n";
}

std::string calendarHead(const std::string& name, const std::string& zoneId, const std::string& zoneText) {
  std::string out =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quellar//quellar-web//EN\r\n"
      "CALSCALE:GREGORIAN\r\n";
  if (!name.empty()) out += property("X-WR-CALNAME", escapeText(name));
  out += property("X-WR-TIMEZONE", zoneId);
  return out + zoneText;
}

std::string calendarText(const std::string& name, const std::string& zoneId, const std::string& zoneText,
                         const std::string& stamp, const std::vector<CalendarEvent>& events) {
  std::string out = calendarHead(name, zoneId, zoneText);
  for (const CalendarEvent& e : events) out += eventText(e, zoneId, stamp);
  return out + kCalendarEnd;
}

}  // namespace web
