/*
 * Checks the events file of one language from two sides: the XML tree gives the line and column of
 * each finding, the program's catalogue the values the program works with. Records of the two are
 * paired by index. A record's id is tested first, and its other fields only when the id is well
 * written and new. The ids that pass are kept with their places in the file, and once the
 * languages are read these records are compared with those of the first language that could be
 * read.
 */
#include "tools/lint/events_check.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "content/event_catalog.h"
#include "tools/lint/layout_table.h"
#include "tools/lint/xml_check.h"

namespace lint {
namespace {

// The element's place, or the fallback's when the element is absent.
RecordPlace at(const XmlNode& node, const XmlNode& fallback) {
  // A finding about an absent element thus points at the record that lacks it.
  const XmlNode& n = node.isEmpty() ? fallback : node;
  return {n.line(), n.column()};
}

// A time the program shows as it is written: hours:minutes-hours:minutes, in range.
bool isTimeRange(const char16_t* text) {
  int h1, m1, h2, m2, length = 0;
  std::string s = utf8(text);
  // %n is not counted in the result, so 4 means that the four numbers were read. Each takes at
  // most two digits: "10:00-12:300" scans as 11 of its 12 characters and fails the length test
  // below.
  if (std::sscanf(s.c_str(), "%2d:%2d-%2d:%2d%n", &h1, &m1, &h2, &m2, &length) != 4) return false;
  bool inRange = h1 >= 0 && h1 <= 24 && h2 >= 0 && h2 <= 24 && m1 >= 0 && m1 < 60 && m2 >= 0 && m2 < 60;
  // %2d skips blanks before a number, so "10: 5-12:30" scans to its end; the search for a space is
  // what rejects it.
  return inRange && static_cast<size_t>(length) == s.size() && s.find(' ') == std::string::npos;
}

// An id as it should be written: a decimal number of the 32-bit range, nothing before or after it. The
// program reads any text as a number (no digits as 0, too many as the largest).
bool isPlainId(const char16_t* text) {
  // The comparison adds 1 or 0, which steps over a single leading minus sign.
  const char16_t* c = text + (text[0] == u'-');
  int64_t value = 0;
  size_t digits = 0;
  for (; *c >= u'0' && *c <= u'9'; ++c, ++digits) {
    value = value * 10 + (*c - u'0');
    // The limit is one above INT32_MAX because -2147483648 has that magnitude. Leaving at once
    // also keeps value from overflowing on a long run of digits.
    if (value > int64_t(INT32_MAX) + 1) return false;
  }
  // Refuses text after the number, an empty string and a lone minus sign.
  if (*c || digits == 0) return false;
  // Only a negative number may use the extra magnitude: "-2147483648" passes, "2147483648" does
  // not.
  return text[0] == u'-' || value <= INT32_MAX;
}

// Holds references to most of its arguments, so they must outlive it. run() is meant for one call
// per object: records_ keeps the ids already seen, and a second pass would report them as used
// twice.
class EventsCheck {
 public:
  EventsCheck(const ContentFolder& folder, int language, const DisplayProfile& profile,
              const std::optional<PictureSize>& map, TextMeter& meter, Findings& findings)
      : folder_(folder),
        file_(eventsFile(language)),
        profile_(profile),
        map_(map),
        meter_(meter),
        findings_(findings) {}

  LanguageRecords run() {
    XmlNode top = readContentXml(folder_, file_, findings_);
    // A file without elements has its reason reported already.
    if (top.childCount() == 0 || reportWrappedDeclaration(top, file_, findings_)) return records_;
    XmlNode places = top.findChild(u"PoiList");
    XmlNode events = top.findChild(u"Events");
    if (places.isEmpty())
      findings_.error(file_, "no PoiList element at the outer level: the map has no places");
    if (events.isEmpty())
      findings_.error(file_, "no Events element at the outer level: the programme is empty");
    // A file with just one of the two lists goes on, so that its records are still checked.
    if (places.isEmpty() && events.isEmpty()) return records_;
    // The catalogue reads the n-th child of each list into its n-th record.
    EventCatalog* catalog = EventCatalog::instance();
    catalog->load(folder_.devicePath(file_).c_str());
    for (size_t i = 0; i < catalog->places().size(); ++i)
      checkPlace(catalog->places()[i], places.child(static_cast<int>(i)));
    for (size_t i = 0; i < catalog->events().size(); ++i)
      checkEvent(*catalog, catalog->events()[i], events.child(static_cast<int>(i)));
    // records_ holds copies of the ids and coordinates, so it outlives the catalogue; catalog must
    // not be used after this.
    EventCatalog::destroyInstance();
    // Set only here, so a file that was left early takes no part in the comparison of languages
    // instead of having all its records reported as missing.
    records_.read = true;
    return records_;
  }

 private:
  // An id that is missing or given twice; true when the record is to be kept.
  bool uniqueId(int id, const XmlNode& node, const char* kind, std::map<int, RecordPlace>& seen,
                const RecordPlace& place) {
    // This test and the next come before the insertion: the number the program makes of a missing
    // or malformed id must not enter seen, where it could clash with a proper one.
    if (!node.attribute(u"id")) {
      findings_.error(file_, node.line(), node.column(), std::string(kind) + " without an id attribute");
      return false;
    }
    if (!isPlainId(node.attribute(u"id"))) {
      findings_.error(
          file_, node.line(), node.column(),
          std::string(kind) + " id \"" + utf8(node.attribute(u"id")) +
              "\" is not a plain decimal number from -2147483648 to 2147483647: the program reads it as " +
              std::to_string(id));
      return false;
    }
    auto [it, added] = seen.try_emplace(id, place);
    if (!added)
      findings_.error(file_, node.line(), node.column(),
                      std::string(kind) + " id " + std::to_string(id) + " is used twice (first at line " +
                          std::to_string(it->second.line) + "): the program finds only the first");
    return added;
  }

  // The id and coordinates enter records_ before the position and name are tested, so a place with
  // a bad position or no name still counts when the languages are compared.
  void checkPlace(const ::Place& place, const XmlNode& node) {
    RecordPlace here{node.line(), node.column(), place.x, place.y};
    std::string name = "place " + std::to_string(place.id);
    if (!uniqueId(place.id, node, "place", records_.places, here)) return;
    RecordPlace position = at(node.findChild(u"Position"), node);
    // Has to precede the map test, which checks only y for being negative and leaves such an x to
    // this branch.
    if (place.x <= 0) {
      findings_.warning(file_, position.line, position.column,
                        name + " has no position on the map (x is 0 or less): it gets no marker");
    } else if (map_ && (place.x >= map_->width || place.y < 0 || place.y >= map_->height)) {
      // Coordinates run from 0 to the size less one: on a map 1200 wide, x = 1199 lies inside and
      // x = 1200 outside.
      findings_.error(file_, position.line, position.column,
                      name + " at (" + std::to_string(place.x) + ", " + std::to_string(place.y) +
                          ") lies outside the " + std::to_string(map_->width) + "x" +
                          std::to_string(map_->height) + " map");
    }
    RecordPlace title = at(node.findChild(u"Name"), node);
    if (place.name.empty()) {
      findings_.warning(file_, title.line, title.column, name + " has no name: its dialog has no title");
      return;
    }
    // Box and font both come from the profile, so a name that fits on one screen may be reported
    // for another.
    TextBox box = titleBox(profile_);
    FontSpec font = titleFont(profile_);
    std::string why =
        misfit(meter_.measure(font, place.name, box.width, DT_LEFT), box, "the place dialog's title");
    if (!why.empty())
      findings_.warning(
          file_, title.line, title.column,
          "name of " + name + " (\"" + utf8(place.name.c_str()) + "\") " + why + ": the title is cut");
  }

  void checkEvent(const EventCatalog& catalog, const ::Event& event, const XmlNode& node) {
    std::string name = "event " + std::to_string(event.id);
    // x and y stay 0 for an event, so compareIds() sees no move between languages.
    if (!uniqueId(event.id, node, "event", records_.events, {node.line(), node.column()})) return;
    XmlNode date = node.findChild(u"Date");
    RecordPlace day = at(date, node);
    // An absent Date is handled first, so the catalogue's day is judged only when the file gives
    // one.
    if (date.isEmpty()) {
      findings_.warning(file_, day.line, day.column, name + " has no Date: it is in no day's list");
    } else if (event.day < kFirstDay || event.day > kLastDay) {
      findings_.warning(file_, day.line, day.column,
                        name + " is dated " + std::to_string(event.day) +
                            ", not a festival day (18 to 21 June): it is in no day's list");
    }
    XmlNode time = node.findChild(u"Time");
    // A null text passes without a finding; only a time that is written is held to the format.
    if (time.text(0) && !isTimeRange(time.text(0)))
      findings_.warning(
          file_, time.line(), time.column(),
          name + " has the time \"" + utf8(time.text(0)) +
              "\", not hours:minutes-hours:minutes such as 10:00-12:30: the program shows it otherwise");
    // An event with place -1 is not looked up. Other ids are sought in the catalogue and not in
    // records_.places, which lacks the places uniqueId() refused.
    if (event.placeId != -1 && !catalog.findPlace(event.placeId)) {
      RecordPlace poi = at(node.findChild(u"POI"), node);
      findings_.error(
          file_, poi.line, poi.column,
          name + " refers to place " + std::to_string(event.placeId) + ", which the PoiList does not have");
    }
  }

  const ContentFolder& folder_;
  std::string file_;
  const DisplayProfile& profile_;
  // Empty when there is no map size to test against; places are then not checked against its
  // edges.
  const std::optional<PictureSize>& map_;
  TextMeter& meter_;
  Findings& findings_;
  LanguageRecords records_;
};

// "place 4 is", "places 4, 7 and 9 are", "events 1, 2, 3, ... (40 in all) are".
std::string missingIds(const std::vector<int>& ids, const char* kind) {
  constexpr size_t kListed = 8;
  std::string out = std::string(kind) + (ids.size() == 1 ? " " : "s ");
  for (size_t i = 0; i < ids.size() && i < kListed; ++i) {
    // Compares with the full count, not with kListed: the last of 3 ids is joined by " and ",
    // while the eighth of 40 gets a comma because the list goes on with dots.
    if (i > 0) out += i + 1 == ids.size() ? " and " : ", ";
    out += std::to_string(ids[i]);
  }
  if (ids.size() > kListed) out += ", ... (" + std::to_string(ids.size()) + " in all)";
  return out + (ids.size() == 1 ? " is" : " are");
}

// Compares one kind of record of a language with the first language's.
void compareIds(const std::map<int, RecordPlace>& base, const std::map<int, RecordPlace>& other,
                const char* kind, const std::string& baseFile, const std::string& file, Findings& findings) {
  // Missing ids have no line in this file, so they share one finding for the whole file, in
  // ascending order as the map yields them. Extra ids are reported one by one at their own places.
  std::vector<int> missing;
  for (const auto& [id, place] : base)
    if (!other.contains(id)) missing.push_back(id);
  if (!missing.empty()) findings.error(file, missingIds(missing, kind) + " of " + baseFile + " missing");
  for (const auto& [id, place] : other) {
    auto it = base.find(id);
    if (it == base.end()) {
      findings.error(file, place.line, place.column,
                     std::string(kind) + " " + std::to_string(id) + " is not in " + baseFile);
    } else if (it->second.x != place.x || it->second.y != place.y) {
      findings.warning(file, place.line, place.column,
                       std::string(kind) + " " + std::to_string(id) + " stands at (" +
                           std::to_string(place.x) + ", " + std::to_string(place.y) + "), in " + baseFile +
                           " at (" + std::to_string(it->second.x) + ", " + std::to_string(it->second.y) +
                           "): its marker moves when the language changes");
    }
  }
}

}  // namespace

LanguageRecords checkEventsFile(const ContentFolder& folder, int language, const DisplayProfile& profile,
                                const std::optional<PictureSize>& map, TextMeter& meter, Findings& findings) {
  // A new object for each call keeps the ids of one language from counting as duplicates in the
  // next.
  return EventsCheck(folder, language, profile, map, meter, findings).run();
}

void compareLanguages(const LanguageRecords (&records)[kLanguages], Findings& findings) {
  // Ends as the index of the first language read. If language 0 was not read, language 1 becomes
  // the base and only language 2 is compared with it; if none was, base reaches kLanguages and the
  // loop below does not run.
  int base = 0;
  while (base < kLanguages && !records[base].read) ++base;
  for (int language = base + 1; language < kLanguages; ++language) {
    if (!records[language].read) continue;
    compareIds(records[base].places, records[language].places, "place", eventsFile(base),
               eventsFile(language), findings);
    compareIds(records[base].events, records[language].events, "event", eventsFile(base),
               eventsFile(language), findings);
  }
}

}  // namespace lint
