/*
 * Loads one language's texts, events and history pages into a FestivalContent that stands on its
 * own. Each XML file is first parsed for faults and goes to the program's reader only if it
 * passes. Those readers are shared instances: each is loaded, its answers are copied out, and it
 * is destroyed before the function returns. The lookups in FestivalContent then work on the
 * copies, and eventTimes turns an event's clock times into minutes.
 */
#include "tools/web/festival_content.h"

#include <filesystem>
#include <fstream>
#include <set>

#include "content/string_table.h"
#include "platform/formats/code_page.h"
#include "platform/system/paths.h"
#include "xml/xml_reader.h"

namespace web {
namespace {

// Every key the program asks the string table for.
constexpr const char* kKeys[] = {
    "history",       "program",      "map",          "language", "rus",         "eng",         "ger",
    "menu_contacts", "menu_about",   "exit",         "menu",     "btn_history", "btn_program", "btn_map",
    "btn_history1",  "btn_history2", "btn_history3", "june",     "on_map",      "contacts",    "about"};

constexpr uintmax_t kMaxHistoryBytes = 16 << 20;

// There is no default case, so compilers that check switches over enums can warn when a new error
// has no text; the last return covers values outside the list.
const char* xmlErrorText(XmlError error) {
  switch (error) {
    case XmlErrorNone:
      return "no error";
    case XmlErrorUnclosedElement:
      return "an element is not closed, or closed by another name's end tag";
    case XmlErrorNoElement:
      return "the outermost level holds no element";
    case XmlErrorEmptyFile:
      return "the file is empty";
    case XmlErrorBadTagName:
      return "\"<\" is not followed by a name";
    case XmlErrorBadEndTag:
      return "\"</\" is not followed by a name and \">\"";
    case XmlErrorUnmatchedEndTag:
      return "an end tag matches no open element";
    case XmlErrorUnclosedRawSection:
      return "a comment, CDATA, DOCTYPE or PRE section is not closed";
    case XmlErrorBadTagToken:
      return "unexpected text inside a tag";
    case XmlErrorNoText:
      return "no text to read";
    case XmlErrorCannotOpen:
      return "cannot open the file";
    case XmlErrorBadEntity:
      return "an unknown entity or a malformed character reference";
    case XmlErrorCannotDecode:
      return "the text cannot be decoded, or the file is too large";
    case XmlErrorTooDeep:
      return "elements nest too deeply";
  }
  return "cannot read the file";
}

// Parses the file once for its faults; the readers parse it again for their records.
bool checkXml(const std::string& path, std::vector<Problem>& problems) {
  XmlParseResult result;
  XmlReader::parseFile(plat::devicePath(path).c_str(), &result);
  if (result.error == XmlErrorNone) return true;
  problems.push_back(error(path, result.line, result.column, xmlErrorText(result.error)));
  return false;
}

// A UTF-16 little-endian file; a leading byte-order mark is dropped, an odd last byte is a character.
bool readHistory(const std::string& path, std::u16string& text, std::vector<Problem>& problems) {
  std::error_code ec;
  uintmax_t size = std::filesystem::file_size(path, ec);
  std::ifstream in(path, std::ios::binary);
  // A page that cannot be opened is a warning, while one that is too large is an error below; in
  // both cases text stays as the caller passed it.
  if (ec || !in) {
    problems.push_back(warning(path, "missing: the history page is left empty"));
    return false;
  }
  if (size > kMaxHistoryBytes) {
    problems.push_back(error(path, 0, 0, "larger than 16 MiB"));
    return false;
  }
  std::string bytes(size, '\0');
  in.read(bytes.data(), std::streamsize(size));
  text.clear();
  for (size_t i = 0; i < bytes.size(); i += 2) {
    // Going through unsigned char keeps bytes from 0x80 up from being sign-extended and spilling
    // into the other half.
    char16_t low = static_cast<unsigned char>(bytes[i]);
    char16_t high = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    // The bytes 16 04 become 0x0416, whatever the byte order of the machine.
    text += char16_t(low | high << 8);
  }
  if (!text.empty() && text.front() == u'\uFEFF') text.erase(0, 1);
  return true;
}

void readTexts(const std::string& path, FestivalContent& content) {
  StringTable* table = StringTable::instance();
  table->load(plat::devicePath(path).c_str());
  for (const char* key : kKeys) {
    std::u16string wide = plat::utf8ToUtf16(key);
    // A key asked for elsewhere but absent from kKeys never gets into texts, and
    // FestivalContent::text then shows the key itself.
    content.texts[key] = utf8(table->lookup(wide.c_str()));
  }
  // Destroyed only now that content holds its own UTF-8 copies.
  StringTable::destroyInstance();
}

void readCatalogue(const std::string& path, FestivalContent& content, std::vector<Problem>& problems) {
  EventCatalog* catalog = EventCatalog::instance();
  catalog->load(plat::devicePath(path).c_str());
  content.places = catalog->places();
  // -1 leaves a criterion open, so this takes events of every place and day.
  catalog->selectEvents(-1, -1, content.eventIds);
  // The lists ask the catalogue for their events; so does the site, for the same rows in the same order.
  for (int day = kFirstDay; day <= kLastDay; ++day)
    catalog->selectEvents(-1, day, content.selections[{-1, day}]);
  for (const Place& place : content.places)
    catalog->selectEvents(place.id, -1, content.selections[{place.id, -1}]);
  // Records of one id would share one page of the site.
  std::set<int32_t> placeIds;
  // insert reports false in second when the id is already in the set, so each repeat gives one
  // problem, and the place stays in content.places.
  for (const Place& place : content.places)
    if (!placeIds.insert(place.id).second)
      problems.push_back(error(path, 0, 0,
                               "two places have the id " + std::to_string(place.id) +
                                   ": both would be the page place-" + std::to_string(place.id) + ".html"));
  // eventIds may hold an id twice, but the record is stored once: a repeat is reported and skipped
  // before the lookup.
  for (int32_t id : content.eventIds) {
    if (content.events.count(id)) {
      problems.push_back(error(path, 0, 0,
                               "two events have the id " + std::to_string(id) +
                                   ": both would be the page event-" + std::to_string(id) + ".html"));
      continue;
    }
    const Event* event = catalog->findEvent(id);
    content.events[id] = *event;
    // A placeId of -1 means the event names no place, so it is not looked up. An event with an
    // unknown place is kept, and code that asks findPlace for it must expect null.
    if (event->placeId != -1 && !catalog->findPlace(event->placeId))
      problems.push_back(warning(
          path, "event " + std::to_string(id) + ": no place has the id " + std::to_string(event->placeId)));
  }
  EventCatalog::destroyInstance();
}

}  // namespace

std::string utf8(const std::u16string& text) {
  return plat::utf16ToUtf8(text);
}

// For an unknown key the result refers to the argument itself, so copy it if the key is a
// temporary and the text is needed beyond the expression.
const std::string& FestivalContent::text(const std::string& key) const {
  auto found = texts.find(key);
  return found == texts.end() ? key : found->second;
}

const Event* FestivalContent::findEvent(int32_t id) const {
  auto found = events.find(id);
  return found == events.end() ? nullptr : &found->second;
}

const Place* FestivalContent::findPlace(int32_t id) const {
  for (const Place& place : places)
    if (place.id == id) return &place;
  return nullptr;
}

// Answers exist for the pairs readCatalogue stored: (-1, day) for the days 18 to 21 and (place,
// -1). Other pairs, such as a place together with a day, give the empty list, which is static so
// that the reference stays valid.
const std::vector<int32_t>& FestivalContent::selectEvents(int32_t placeId, int32_t day) const {
  static const std::vector<int32_t> none;
  auto found = selections.find({placeId, day});
  return found == selections.end() ? none : found->second;
}

namespace {

// 24:00 is accepted only as an end; 24:01 never is.
bool validTime(int hour, int minute, bool end) {
  return minute >= 0 && minute <= 59 && hour >= 0 && (hour <= 23 || (end && hour == 24 && minute == 0));
}

}  // namespace

EventTimes eventTimes(const Event& e) {
  EventTimes t;
  t.timed = e.hasTime && validTime(e.startHour, e.startMinute, false);
  if (!t.timed) return t;
  t.start = e.startHour * 60 + e.startMinute;
  t.end = e.endHour * 60 + e.endMinute;
  // Compared before the next line moves the end to the next day. When hasEnd is false, end may
  // hold a meaningless number and must not be used.
  t.hasEnd = validTime(e.endHour, e.endMinute, true) && t.end != t.start;
  // 22:00 to 02:00 is 1320 and 120, so the end becomes 1560. An end of 00:00 after a start of
  // 20:00 becomes 1440, the same as 24:00.
  if (t.end < t.start) t.end += 24 * 60;
  return t;
}

// language is an index into kLanguages, 0 to 2, and is not checked. A rejected file leaves its
// part empty while the others are still read, so the caller has to look at problems to know
// whether the content is whole.
FestivalContent readFestivalContent(const std::string& folder, int language, std::vector<Problem>& problems) {
  FestivalContent content;
  content.language = language;
  const std::string code = kLanguages[language].file, data = folder + "/data/";
  if (checkXml(data + "lang." + code, problems)) readTexts(data + "lang." + code, content);
  if (checkXml(data + "events." + code, problems)) readCatalogue(data + "events." + code, content, problems);
  for (int page = 0; page < 3; ++page)
    readHistory(data + "history" + std::to_string(page + 1) + "." + code, content.history[page], problems);
  return content;
}

}  // namespace web
