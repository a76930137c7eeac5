// The demo's texts as the program reads them: every XML file parses, every language has every key, the
// three languages share their places and events, and the history pages are UTF-16 with a mark.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "content/event_catalog.h"
#include "content/string_table.h"
#include "tests/demo/demo_content.h"
#include "xml/xml_reader.h"

namespace {

using demotest::contentFolder;
using demotest::devicePath;

// The profile picks the content folder and the name must carry its language ending, so "vga" and
// "events.en" give the vga folder's /data/events.en.
std::string dataFile(const std::string& profile, const std::string& name) {
  return contentFolder(profile) + "/data/" + name;
}

// Tries two files for every pairing of profile and language. The parser's own result supplies the
// place of a fault, so a failure prints file:line:column. An empty top node fails too, as a file
// can be free of errors and still yield nothing to read.
TEST(DemoTexts, EveryXmlFileParses) {
  for (const char* profile : demotest::kProfiles) {
    for (const char* lang : demotest::kLanguages) {
      // Each stem ends in its dot, so adding the language completes the name: "lang." and "en"
      // make "lang.en".
      for (std::string name : {"lang.", "events."}) {
        std::string file = dataFile(profile, name + lang);
        XmlParseResult result;
        XmlNode top = XmlReader::parseFile(devicePath(file).c_str(), &result);
        EXPECT_EQ(result.error, XmlErrorNone) << file << ":" << result.line << ":" << result.column;
        EXPECT_FALSE(top.isEmpty()) << file;
      }
    }
  }
}

// Every language is loaded into a table of its own: the instance is destroyed at the end of each
// round, so a key missing from one language cannot be answered by the texts of the one before.
TEST(DemoTexts, EachLanguageHasEveryKey) {
  const char16_t* keys[] = {
      u"history",     u"program",       u"map",          u"language",     u"rus",          u"eng",
      u"ger",         u"menu_contacts", u"menu_about",   u"exit",         u"menu",         u"btn_history",
      u"btn_program", u"btn_map",       u"btn_history1", u"btn_history2", u"btn_history3", u"june",
      u"on_map",      u"contacts",      u"about"};
  for (const char* lang : demotest::kLanguages) {
    StringTable* table = StringTable::instance();
    table->load(devicePath(dataFile("vga", std::string("lang.") + lang)).c_str());
    for (const char16_t* key : keys) {
      LPCWSTR value = table->lookup(key);
      // This compares addresses, not text: a lookup that hands back the key it was given counts as
      // a missing entry. A text that merely reads the same as its key still passes.
      EXPECT_NE(value, key) << lang << " lacks a key";
      EXPECT_NE(value[0], u'\0') << lang << " has an empty key";
    }
    // The month follows the day on the day buttons ("%d%s"): a narrow no-break space keeps them apart,
    // where a plain blank would be trimmed away.
    EXPECT_EQ(table->lookup(u"june")[0], u'\u202F') << lang;
    StringTable::destroyInstance();
  }
}

// What must agree between the languages: ids, days, times and places.
using EventKey = std::tuple<int, int, bool, int, int, int, int, int>;

// The part of a catalogue that must not depend on the language, copied by value so that it
// outlives the catalogue it was read from. The vectors compare element by element, so the order of
// places and events counts as well as their contents.
struct Catalogue {
  std::vector<std::tuple<int, int, int>> places;
  std::vector<EventKey> events;
};

// Loads one file into the shared catalogue, copies out what is compared and destroys the instance
// again. That lets a test hold two files side by side although the program has a single catalogue.
Catalogue readCatalogue(const std::string& file) {
  EventCatalog* catalog = EventCatalog::instance();
  catalog->load(devicePath(file).c_str());
  Catalogue c;
  for (const Place& p : catalog->places()) c.places.emplace_back(p.id, p.x, p.y);
  std::vector<int32_t> ids;
  // With -1 for both arguments neither filter applies; the second one is the day.
  catalog->selectEvents(-1, -1, ids);
  for (int32_t id : ids) {
    const Event* e = catalog->findEvent(id);
    c.events.emplace_back(e->id, e->day, e->hasTime, e->startHour, e->startMinute, e->endHour, e->endMinute,
                          e->placeId);
    // Checked here rather than put into the key, because the short text has to exist in each
    // language but naturally differs between them.
    EXPECT_FALSE(e->smallInfo.empty()) << file << " event " << id;
  }
  EventCatalog::destroyInstance();
  return c;
}

// Russian is the reference for the other two. The comparison stays within one profile because
// place positions are scaled to the profile's map, so the same place has different coordinates on
// another screen.
TEST(DemoTexts, LanguagesShareTheirPlacesAndEvents) {
  for (const char* profile : demotest::kProfiles) {
    Catalogue russian = readCatalogue(dataFile(profile, "events.ru"));
    for (const char* lang : {"en", "ge"}) {
      Catalogue other = readCatalogue(dataFile(profile, std::string("events.") + lang));
      EXPECT_EQ(other.places, russian.places) << profile << " " << lang;
      EXPECT_EQ(other.events, russian.events) << profile << " " << lang;
    }
  }
}

// One pass over the four days counts the unusual kinds of event, and the minimums are checked
// afterwards. Only the English vga file is read: ids, times and places carry over to the other
// languages through the comparison test, but the counts of paragraphs and missing pages hold for
// this file alone.
TEST(DemoTexts, TheProgrammeHasTheVarietyOfARealFestival) {
  EventCatalog* catalog = EventCatalog::instance();
  catalog->load(devicePath(dataFile("vga", "events.en")).c_str());
  EXPECT_GE(catalog->places().size(), 12u);
  std::set<int> placeIds, eventIds;
  // insert reports false in second when the id is already there, so a duplicate place fails. The
  // set is also what the events' place ids are checked against below.
  for (const Place& p : catalog->places()) EXPECT_TRUE(placeIds.insert(p.id).second) << "place " << p.id;
  int untimed = 0, placeless = 0, bare = 0, paragraphs = 0, pageless = 0, nineOFive = 0;
  std::vector<int32_t> ids;
  for (int day = 18; day <= 21; ++day) {
    // The same vector serves every day, and it must then hold that day's ids alone: one left over
    // from an earlier day would fail the duplicate check below.
    catalog->selectEvents(-1, day, ids);
    EXPECT_GE(ids.size(), 15u) << "day " << day;
    // A day opening with neither time nor place shows an empty heading band first.
    const Event* first = ids.empty() ? nullptr : catalog->findEvent(ids.front());
    // On an empty day first is null, so the check fails instead of reading through it.
    EXPECT_TRUE(first && (first->hasTime || first->placeId != -1)) << "day " << day;
    for (int32_t id : ids) {
      const Event* e = catalog->findEvent(id);
      EXPECT_TRUE(eventIds.insert(id).second) << "event " << id;
      EXPECT_TRUE(e->placeId == -1 || placeIds.count(e->placeId)) << "event " << id;
      // Each condition adds 0 or 1. The kinds overlap: an event with neither time nor place raises
      // untimed, placeless and bare together.
      untimed += !e->hasTime;
      placeless += e->placeId == -1;
      bare += !e->hasTime && e->placeId == -1;
      paragraphs += e->fullInfo.find(u"\r\n\r\n") != std::u16string::npos;
      pageless += e->fullInfo.empty();
      nineOFive += e->hasTime && e->startHour == 9 && e->startMinute == 5;
      // Both times become minutes of the day, so 9:05 is 545. The end must be later on the same
      // day: 22:00 to 1:00 would compare 1320 with 60 and fail.
      EXPECT_TRUE(!e->hasTime || e->startHour * 60 + e->startMinute < e->endHour * 60 + e->endMinute) << id;
    }
  }
  EXPECT_GE(eventIds.size(), 75u);
  ids.clear();
  catalog->selectEvents(-1, -1, ids);
  // The unfiltered selection is compared with the ids gathered from days 18 to 21. An event on day
  // 17 would be counted only in the first and make the sizes differ.
  EXPECT_EQ(ids.size(), eventIds.size()) << "every event lies on a festival day";
  EXPECT_GE(untimed, 3);
  EXPECT_GE(placeless, 2);
  EXPECT_EQ(bare, 1) << "one event with neither time nor place";
  EXPECT_GE(paragraphs, 5);
  EXPECT_GE(pageless, 3);
  EXPECT_GE(nineOFive, 1);
  EventCatalog::destroyInstance();
}

TEST(DemoTexts, HistoryPagesAreUtf16WithAByteOrderMark) {
  for (const char* lang : demotest::kLanguages) {
    for (int page = 1; page <= 3; ++page) {
      std::string file = dataFile("qvga", "history" + std::to_string(page) + "." + lang);
      std::string bytes = demotest::readBytes(file);
      // Stops the test here, since the length computed below would wrap around for an empty file.
      ASSERT_GT(bytes.size(), 1000u) << file;
      EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE") << file;
      EXPECT_EQ(bytes.size() % 2, 0u) << file;
      // One unit fewer than the file holds, for the mark: 1002 bytes give 500 characters, the
      // first from bytes 2 and 3. The low byte comes first, so 2F 04 becomes 0x042F; the casts to
      // uint8_t keep bytes above 7F from turning negative.
      std::u16string text(bytes.size() / 2 - 1, u'\0');
      for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(uint8_t(bytes[2 + 2 * i]) | uint8_t(bytes[3 + 2 * i]) << 8);
      // Paragraphs end in CR LF; no line feed stands alone, since the text view breaks lines at CR.
      EXPECT_NE(text.find(u"\r\n\r\n"), std::u16string::npos) << file;
      // The test for i > 0 keeps a line feed at the very start from reading before the text; it
      // counts as standing alone.
      for (size_t i = 0; i < text.size(); ++i)
        EXPECT_TRUE(text[i] != u'\n' || (i > 0 && text[i - 1] == u'\r')) << file << " at " << i;
    }
  }
}

}  // namespace
