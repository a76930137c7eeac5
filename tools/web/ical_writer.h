// iCalendar files of the programme: one VCALENDAR of VEVENTs with the festival's VTIMEZONE. Text is
// escaped and every line folded at 75 octets without splitting a UTF-8 character.
#pragma once

#include <string>
#include <vector>

namespace web {

// One event as the calendar gives it; texts in UTF-8.
struct CalendarEvent {
  std::string uid;
  int year = 0, month = 6, day = 0;
  bool timed = false;  // false: an all-day event
  int startHour = 0, startMinute = 0;
  bool hasEnd = false;
  int endHour = 0, endMinute = 0;  // the next day when before the start; 24:00 is midnight
  std::string summary, description, location;
  std::string url;  // the event's page; empty when unknown
  bool hasGeo = false;
  double latitude = 0, longitude = 0;
};

// TEXT escaping: backslash, semicolon, comma and line breaks; other control characters are dropped.
std::string escapeText(const std::string& text);
// Folds one content line (without its CRLF) into lines of at most 75 octets, each ending in CRLF.
std::string foldLine(const std::string& line);

// One VEVENT (CRLF lines) of the calendar below, for a calendar put together elsewhere.
std::string eventText(const CalendarEvent& event, const std::string& zoneId, const std::string& stamp);
// The calendar's lines before its events, and the line that ends it.
std::string calendarHead(const std::string& name, const std::string& zoneId, const std::string& zoneText);
constexpr char kCalendarEnd[] = "END:VCALENDAR\r\n";

// The calendar. stamp is the DTSTAMP in UTC (yyyymmddThhmmssZ), zone the VTIMEZONE's TZID and text.
std::string calendarText(const std::string& name, const std::string& zoneId, const std::string& zoneText,
                         const std::string& stamp, const std::vector<CalendarEvent>& events);

}  // namespace web
