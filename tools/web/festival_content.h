// One language's content, read through the program's own readers (the string table and the event
// catalogue over the XML reader) so that the site shows what the kiosk shows, plus the history texts.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "content/event_catalog.h"
#include "tools/web/problem.h"

namespace web {

// The three languages in the program's order: file code, and the code the web knows them by.
struct LanguageCode {
  const char* file;  // "ru", "en", "ge"
  const char* web;   // "ru", "en", "de"
};
constexpr std::array<LanguageCode, 3> kLanguages = {{{"ru", "ru"}, {"en", "en"}, {"ge", "de"}}};

// The festival days, of June.
constexpr int kFirstDay = 18, kLastDay = 21;

struct FestivalContent {
  int language = 0;
  std::map<std::string, std::string> texts;  // the string table's answers, UTF-8
  std::vector<Place> places;                 // in file order
  std::vector<int32_t> eventIds;             // every event in file order, as the lists select them
  std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> selections;  // by (place, day)
  std::map<int32_t, Event> events;        // the record each id finds: the first of that id
  std::array<std::u16string, 3> history;  // the three history pages

  // The string table's text for key: its value, else the key itself, as the program shows it.
  const std::string& text(const std::string& key) const;
  const Event* findEvent(int32_t id) const;
  const Place* findPlace(int32_t id) const;
  // The catalogue's selection for a festival day (place -1) or a place (day -1), in file order.
  const std::vector<int32_t>& selectEvents(int32_t placeId, int32_t day) const;
};

// An event's times as the calendars and the schedule take them, in minutes after the midnight of its
// day: timed when the start is a time of day, with an end when that is one too (24:00 included) and
// differs from the start. An end before the start is on the next day, and so past 24:00 here.
struct EventTimes {
  bool timed = false;
  int start = 0;
  bool hasEnd = false;
  int end = 0;
};
EventTimes eventTimes(const Event& e);

// Reads data/lang.XX, data/events.XX and data/historyN.XX of the content folder. Files the readers
// reject are errors with their line and column; missing history pages and dangling places are warnings.
FestivalContent readFestivalContent(const std::string& folder, int language, std::vector<Problem>& problems);

// UTF-8 of a wide string from the content.
std::string utf8(const std::u16string& text);

}  // namespace web
