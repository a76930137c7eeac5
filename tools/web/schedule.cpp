/*
 * Turns one language's content into a Schedule and writes that as XML or JSON. buildSchedule does
 * the selecting, ordering and deriving; scheduleXml and scheduleJson just walk the result, so both
 * show the same events in the same order. A Schedule holds plain text, and escaping is left to the
 * writers, through escapeHtml for XML and jsonString for JSON. Days are days of June, and times
 * are minutes from midnight until clock or isoLocalTime formats them.
 */
#include "tools/web/schedule.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "tools/web/festival_id.h"
#include "tools/web/html_page.h"
#include "tools/web/json_text.h"
#include "tools/web/time_zone.h"

namespace web {
namespace {

// The room of the events without a place, per language.
constexpr const char* kWholeTown[3] = {"Весь город", "All over town", "Überall in der Stadt"};

// Hours are not wrapped at 24, so this serves for durations too: 90 gives "01:30" and 1440 gives
// "24:00".
std::string clock(int minutes) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
  return text;
}

std::string dateText(int year, int day) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-06-%02d", year, day);
  return text;
}

// The lower-case letters and digits of the festival's English name, then its year: the same in every
// language, and of the characters the format allows.
std::string acronym(const FestivalConf& conf) {
  std::string out;
  // Bytes outside ASCII letters and digits are dropped, so spaces and accented letters leave no
  // trace.
  for (char c : conf.nameIn(1)) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
    if (out.size() == 40) break;
  }
  // "Summer Fest" in 2027 gives "summerfest-2027". A name without a usable character gives
  // "festival-2027", so the part before the year is not empty.
  return (out.empty() ? "festival" : out) + "-" + std::to_string(conf.year);
}

// Line breaks of a title become spaces.
std::string oneLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    bool lineBreak = c == '\r' || c == '\n';
    // A break after a space adds nothing, so CR LF or several breaks in a row become one space:
    // "A\r\n\r\nB" gives "A B".
    if (lineBreak && !out.empty() && out.back() == ' ') continue;
    out += lineBreak ? ' ' : c;
  }
  return out;
}

// The text up to its first empty line.
std::string firstParagraph(const std::string& text) {
  size_t end = std::string::npos;
  // npos is the largest size_t, so min picks the earliest gap of the three kinds and leaves npos,
  // the whole text, when there is none. CR LF needs its own pattern, as its breaks contain no two
  // equal characters in a row.
  for (const char* gap : {"\r\n\r\n", "\n\n", "\r\r"}) end = std::min(end, text.find(gap));
  return text.substr(0, end);
}

// Derives one event's entry. festival and slugStart are the same for the whole schedule and are
// passed in so that they are worked out once.
ScheduleEvent scheduleEvent(const FestivalConf& conf, const FestivalContent& content,
                            const std::string& festival, const std::string& slugStart, const Event& e,
                            const std::string& room) {
  EventTimes times = eventTimes(e);
  ScheduleEvent out;
  out.id = e.id;
  // Depends on the festival and the event's id, not on the language or the texts, so editing a
  // title does not change it.
  out.guid = eventUuid(festival, e.id);
  // An all-day event is put at midnight, which also sorts it to the front of its room.
  out.date = isoLocalTime(conf.timeZone, conf.year, 6, e.day, times.timed ? times.start : 0);
  out.start = clock(times.timed ? times.start : 0);
  // An all-day event lasts "24:00" and a timed one without an end "0:00". The end has to count on
  // past midnight: 22:00 to 02:00 is 1320 to 1560, which gives "04:00".
  out.duration = !times.timed ? "24:00" : times.hasEnd ? clock(times.end - times.start) : "0:00";
  out.room = room;
  out.slug = slugStart + "-event-" + std::to_string(e.id);
  out.title = oneLine(utf8(e.smallInfo));
  out.type = times.timed ? "event" : "all-day";
  out.language = kLanguages[content.language].web;
  std::string full = utf8(e.fullInfo);
  out.abstract = firstParagraph(full);
  out.description = full;
  if (!conf.baseUrl.empty())
    out.url = conf.baseUrl + kLanguages[content.language].file + "/event-" + std::to_string(e.id) + ".html";
  return out;
}

}  // namespace

// Goes through the days in order and groups each day's events by room. What depends on the whole
// day, its end and the order within rooms, is settled after the day's events are in.
Schedule buildSchedule(const FestivalConf& conf, const FestivalContent& content, const std::string& version) {
  Schedule s;
  s.version = version;
  s.title = conf.nameIn(content.language);
  s.acronym = acronym(conf);
  s.start = dateText(conf.year, kFirstDay);
  s.end = dateText(conf.year, kLastDay);
  s.daysCount = kLastDay - kFirstDay + 1;
  s.timeZone = conf.timeZone;
  if (!conf.baseUrl.empty()) s.baseUrl = conf.baseUrl + kLanguages[content.language].file + "/";
  const std::string festival = festivalUuid(conf);
  std::string slugStart = s.acronym;
  // Hyphens separate the parts of a slug, so the acronym's own becomes an underscore:
  // "summerfest_2027-event-12".
  std::replace(slugStart.begin(), slugStart.end(), '-', '_');

  // The ids already in the schedule, over all days. An event selected on several days is entered
  // on the first of them, so its id and guid appear once.
  std::set<int32_t> placed;
  for (int day = kFirstDay; day <= kLastDay; ++day) {
    ScheduleDay d;
    d.index = day - kFirstDay + 1;
    d.date = dateText(conf.year, day);
    d.start = isoLocalTime(conf.timeZone, conf.year, 6, day, 0);
    // Midnight at the end of the day, moved later below by events that run past it.
    int dayEnd = 24 * 60;
    // Rooms in the order of the places, the whole town's last; events in a room by their start.
    std::map<size_t, ScheduleRoom> rooms;
    // The sort key first given to each room name. Places that share a name thus share one room; as
    // separate rooms they would repeat a key in the JSON object of rooms.
    std::map<std::string, size_t> roomOrder;
    for (int32_t id : content.selectEvents(-1, day)) {
      const Event& e = *content.findEvent(id);
      // The id is tested before the insertion, so an event with an id of 0 or less does not count
      // as placed and shows up in leftOut.
      if (id <= 0 || !placed.insert(id).second) continue;
      const Place* place = content.findPlace(e.placeId);
      std::string name = place ? utf8(place->name) : kWholeTown[content.language];
      // The place's index in content.places, which findPlace must point into. Events without a
      // place get the index after the last and so sort behind the rest.
      size_t order = place ? size_t(place - content.places.data()) : content.places.size();
      // emplace keeps an existing entry: if "Park" was first met as place 2, an event at another
      // "Park", place 5, also gets 2.
      order = roomOrder.emplace(name, order).first->second;
      rooms[order].name = name;
      rooms[order].events.push_back(scheduleEvent(conf, content, festival, slugStart, e, name));
      EventTimes times = eventTimes(e);
      // An end at 1560 moves the day's end to 02:00 of the next date.
      if (times.hasEnd) dayEnd = std::max(dayEnd, times.end);
    }
    d.end = isoLocalTime(conf.timeZone, conf.year, 6, day, dayEnd);
    for (auto& [order, room] : rooms) {
      // Comparing text works because clock pads to two digits: "09:30" is before "10:00". The
      // stable sort keeps events with equal starts in the order they were selected.
      std::stable_sort(room.events.begin(), room.events.end(),
                       [](const ScheduleEvent& a, const ScheduleEvent& b) { return a.start < b.start; });
      // Collects the names over all days in order of first appearance, without repeats. It has to
      // read the name before the room is moved away below.
      if (std::find(s.rooms.begin(), s.rooms.end(), room.name) == s.rooms.end()) s.rooms.push_back(room.name);
      d.rooms.push_back(std::move(room));
    }
    s.days.push_back(std::move(d));
  }
  // Events that found no day, because of their date or their id: 40 events with 37 placed leave 3.
  s.leftOut = int(content.events.size() - placed.size());
  return s;
}

// --- XML

namespace {

// Escapes the text but not the name, which must be a valid element name. Empty text gives a
// self-closing element, so the element is still present.
std::string element(const std::string& name, const std::string& text, const char* indent) {
  if (text.empty()) return std::string(indent) + "<" + name + "/>\n";
  return std::string(indent) + "<" + name + ">" + escapeHtml(text) + "</" + name + ">\n";
}

std::string eventXml(const ScheduleEvent& e) {
  const char* in = "        ";
  std::string out = "      <event id=\"" + std::to_string(e.id) + "\" guid=\"" + e.guid + "\">\n";
  out += element("date", e.date, in) + element("start", e.start, in) + element("duration", e.duration, in);
  out += element("room", e.room, in) + element("slug", e.slug, in) + element("title", e.title, in);
  out += element("subtitle", "", in) + element("track", e.track, in) + element("type", e.type, in);
  out += element("language", e.language, in) + element("abstract", e.abstract, in);
  out += element("description", e.description, in);
  // Without a base URL the event has no address, and both elements are left out; the JSON keeps
  // its keys, with null and an empty list.
  if (!e.url.empty()) {
    out += element("url", e.url, in);
    out += std::string(in) + "<links><link href=\"" + escapeHtml(e.url) + "\">" + escapeHtml(e.title) +
           "</link></links>\n";
  }
  out += element("persons", "", in);
  return out + "      </event>\n";
}

}  // namespace

std::string scheduleXml(const Schedule& s) {
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<schedule>\n";
  out += "  <generator name=\"quellar-web\"/>\n";
  out += element("version", s.version, "  ");
  out += "  <conference>\n";
  const char* in = "    ";
  out += element("title", s.title, in) + element("acronym", s.acronym, in) + element("start", s.start, in);
  out += element("end", s.end, in) + element("days", std::to_string(s.daysCount), in);
  out += element("timeslot_duration", s.timeslot, in) + element("time_zone_name", s.timeZone, in);
  if (!s.baseUrl.empty()) out += element("base_url", s.baseUrl, in);
  out += "  </conference>\n";
  for (const ScheduleDay& d : s.days) {
    // These attributes are dates, times and numbers made by buildSchedule and contain nothing to
    // escape.
    out += "  <day index=\"" + std::to_string(d.index) + "\" date=\"" + d.date + "\" start=\"" + d.start +
           "\" end=\"" + d.end + "\">\n";
    for (const ScheduleRoom& r : d.rooms) {
      out += "    <room name=\"" + escapeHtml(r.name) + "\">\n";
      for (const ScheduleEvent& e : r.events) out += eventXml(e);
      out += "    </room>\n";
    }
    out += "  </day>\n";
  }
  return out + "</schedule>\n";
}

// --- JSON

namespace {

std::string field(const char* name, const std::string& text) {
  return jsonString(name) + ": " + jsonString(text);
}

std::string eventJson(const ScheduleEvent& e) {
  std::string out = "{\"id\": " + std::to_string(e.id) + ", " + field("guid", e.guid) + ", ";
  out += field("date", e.date) + ", " + field("start", e.start) + ", " + field("duration", e.duration) + ", ";
  out += field("room", e.room) + ", " + field("slug", e.slug) + ", ";
  // null, not "", marks an event without an address. The std::string gives both branches of the
  // conditional the same type.
  out += "\"url\": " + (e.url.empty() ? std::string("null") : jsonString(e.url)) + ", ";
  out += field("title", e.title) + ", " + field("subtitle", "") + ", " + field("track", e.track) + ", ";
  out += field("type", e.type) + ", " + field("language", e.language) + ", ";
  out += field("abstract", e.abstract) + ", " + field("description", e.description) + ", ";
  out += "\"persons\": [], \"links\": [";
  if (!e.url.empty()) out += "{" + field("url", e.url) + ", " + field("title", e.title) + "}";
  return out + "], \"attachments\": []}";
}

}  // namespace

std::string scheduleJson(const Schedule& s) {
  std::string out = "{\"schedule\": {\n  " + field("version", s.version) + ",\n";
  if (!s.baseUrl.empty()) out += "  " + field("base_url", s.baseUrl) + ",\n";
  out += "  \"conference\": {\n    " + field("acronym", s.acronym) + ",\n    " + field("title", s.title) +
         ",\n    " + field("start", s.start) + ",\n    " + field("end", s.end) +
         ",\n    \"daysCount\": " + std::to_string(s.daysCount) + ",\n    " +
         field("timeslot_duration", s.timeslot) + ",\n    " + field("time_zone_name", s.timeZone) +
         ",\n    \"rooms\": [";
  // The separator goes before each item except the first, so no trailing comma arises, which JSON
  // forbids; the loops below do the same.
  for (size_t i = 0; i < s.rooms.size(); ++i) out += (i ? ", {" : "{") + field("name", s.rooms[i]) + "}";
  out += "],\n    \"days\": [";
  for (size_t i = 0; i < s.days.size(); ++i) {
    const ScheduleDay& d = s.days[i];
    // std::string is needed because two character pointers cannot be added.
    out += std::string(i ? ",\n" : "\n") + "      {\"index\": " + std::to_string(d.index) + ", " +
           field("date", d.date) + ", " + field("day_start", d.start) + ", " + field("day_end", d.end) +
           ", \"rooms\": {";
    // In JSON the rooms of a day are an object keyed by name, not a list, which relies on
    // buildSchedule keeping names unique within a day.
    for (size_t r = 0; r < d.rooms.size(); ++r) {
      out += std::string(r ? ",\n" : "\n") + "        " + jsonString(d.rooms[r].name) + ": [";
      for (size_t n = 0; n < d.rooms[r].events.size(); ++n)
        out += std::string(n ? ",\n" : "\n") + "          " + eventJson(d.rooms[r].events[n]);
      out += "]";
    }
    out += "}}";
  }
  // Closes, in turn, the list of days, the conference, the schedule and the outer object.
  return out + "]\n  }\n}}\n";
}

}  // namespace web
