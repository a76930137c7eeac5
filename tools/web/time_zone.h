// The festival's time zone as an iCalendar VTIMEZONE, taken from the system's time zone database: the
// offsets and changes that hold around the festival's year, so every event time in it resolves.
#pragma once

#include <string>

namespace web {

// Whether name is a zone of the database (a plain "Area/City" name, never a path outside it).
bool knownTimeZone(const std::string& name);

// The VTIMEZONE component (CRLF lines) for name, with the changes from the middle of the year before
// to the end of year; a zone without changes gets one STANDARD part.
std::string vtimezone(const std::string& name, int year);

// The local time minutes after midnight of year-month-day in zone (minutes may pass the day's end), as
// ISO 8601 with the zone's offset then: "2027-06-18T10:00:00+03:00".
std::string isoLocalTime(const std::string& zone, int year, int month, int day, int minutes);

}  // namespace web
