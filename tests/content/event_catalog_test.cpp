// EventCatalog: places and events from the events file, the integer and time rules, the queries.
#include "content/event_catalog.h"

#include <gtest/gtest.h>

#include "tests/content/content_files.h"

namespace {

// Writes small XML texts to a file, loads them into the EventCatalog singleton and checks the
// records and queries that come out. Tests go through load, which always fills the one shared
// instance, so a reference from an earlier load in the same test shows the newest records.
// TearDown destroys that instance, so no test sees another's data. The expected tables are tied to
// the ids, dates and positions in kFestival, so a change there has to be followed through them.
class EventCatalogTest : public ::testing::Test {
 protected:
  void TearDown() override { EventCatalog::destroyInstance(); }
  EventCatalog& load(const std::string& xml) {
    EventCatalog& catalog = *EventCatalog::instance();
    catalog.load(writeContentFile("events", xml).c_str());
    return catalog;
  }
  static std::vector<int32_t> select(const EventCatalog& catalog, int32_t place, int32_t day) {
    // The 99 is a marker: selectEvents has to replace what the vector holds, and if it appended
    // instead, 99 would lead every list compared below.
    std::vector<int32_t> ids = {99};
    catalog.selectEvents(place, day, ids);
    return ids;
  }
};

// Element order matters here: lookups and selections follow it. The second event 10 tests
// duplicates, the last event has neither id nor place, and an element counts as a place whatever
// its tag, while the XML comment does not.
const char kFestival[] =
    "<Festival>\n"
    " <PoiList>\n"
    "  <Poi id='1'><Position x='100' y='100'/><Name> Square </Name></Poi>\n"
    "  <!-- not a place -->\n"
    "  <POI ID='2'><POSITION X='110' Y='100'/><NAME>Near</NAME></POI>\n"
    "  <poi id='3'><position x='105' y='100'/><name>Nearer</name></poi>\n"
    "  <anything id=' +4x'><Position x='-5'/></anything>\n"
    " </PoiList>\n"
    " <Events>\n"
    "  <Event id='10'><Date>18</Date><Time>10:00-12:30</Time><POI>1</POI>"
    "<SmallInfo>Opening</SmallInfo><FullInfo>Long &amp; full</FullInfo></Event>\n"
    "  <e id='11'><date>19</date><time>10:00</time><poi>-1</poi></e>\n"
    "  <E ID='12'><DATE>18</DATE><TIME>10:00 - 12:30</TIME><POI>2</POI></E>\n"
    "  <e id='13'><Date>17</Date><Time>9.30</Time><POI>1</POI></e>\n"
    "  <e id='10'><Date>22th</Date><Time></Time><POI>1</POI><SmallInfo>Dup</SmallInfo></e>\n"
    "  <e><Date>x</Date><Time> 7:5-8:05x</Time></e>\n"
    " </Events>\n"
    "</Festival>\n";

TEST_F(EventCatalogTest, ReadsPlacesAndEventsWhateverTheirLetterCase) {
  EventCatalog& catalog = load(kFestival);
  ASSERT_EQ(catalog.places().size(), 4u);
  const Place& first = catalog.places()[0];
  EXPECT_EQ(first.id, 1);
  EXPECT_EQ(first.x, 100);
  EXPECT_EQ(first.y, 100);
  EXPECT_EQ(first.name, u"Square");
  ASSERT_NE(catalog.findPlace(2), nullptr);
  EXPECT_EQ(catalog.findPlace(2)->name, u"Near");
  const Place* odd = catalog.findPlace(4);  // " +4x" reads as 4; missing y and name keep their defaults
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->x, -5);
  EXPECT_EQ(odd->y, -1);
  EXPECT_EQ(odd->name, u"");

  // The end time is read only when the dash follows the minutes directly: "10:00-12:30" ends at
  // 12:30, but "10:00 - 12:30" of event 12 leaves the end at 0:00. "9.30" gives hour 9 and minute
  // 0, as only a colon leads to minutes. The event without an id is found under -1, and its date
  // "x" reads as day 0.
  const struct {
    int32_t id;
    int32_t day, startHour, startMinute, endHour, endMinute;
    bool hasTime;
    int32_t placeId;
  } expected[] = {
      {10, 18, 10, 0, 12, 30, true, 1}, {11, 19, 10, 0, 0, 0, true, -1}, {12, 18, 10, 0, 0, 0, true, 2},
      {13, 17, 9, 0, 0, 0, true, 1},    {-1, 0, 7, 5, 8, 5, true, -1},
  };
  for (const auto& e : expected) {
    const Event* event = catalog.findEvent(e.id);
    ASSERT_NE(event, nullptr) << e.id;
    EXPECT_EQ(event->day, e.day) << e.id;
    EXPECT_EQ(event->startHour, e.startHour) << e.id;
    EXPECT_EQ(event->startMinute, e.startMinute) << e.id;
    EXPECT_EQ(event->endHour, e.endHour) << e.id;
    EXPECT_EQ(event->endMinute, e.endMinute) << e.id;
    EXPECT_EQ(event->hasTime, e.hasTime) << e.id;
    EXPECT_EQ(event->placeId, e.placeId) << e.id;
  }
  ASSERT_NE(catalog.findEvent(10), nullptr);
  EXPECT_EQ(catalog.findEvent(10)->smallInfo, u"Opening");  // the first of two with the same id
  EXPECT_EQ(catalog.findEvent(10)->fullInfo, u"Long & full");
  EXPECT_EQ(catalog.findEvent(11)->fullInfo, u"");  // found above
  EXPECT_EQ(catalog.findEvent(42), nullptr);
  EXPECT_EQ(catalog.findPlace(42), nullptr);
}

TEST_F(EventCatalogTest, SelectsEventsByPlaceAndDayInFileOrder) {
  EventCatalog& catalog = load(kFestival);
  // A place of -1 matches every place: event 10 is at place 1 and event 12 at place 2.
  EXPECT_EQ(select(catalog, -1, 18), (std::vector<int32_t>{10, 12}));
  EXPECT_EQ(select(catalog, -1, 19), (std::vector<int32_t>{11}));
  EXPECT_EQ(select(catalog, -1, 21), (std::vector<int32_t>{}));
  // A day of -1 matches every day. Both events with id 10 are listed, although findEvent answers
  // only the first of them.
  EXPECT_EQ(select(catalog, 1, -1), (std::vector<int32_t>{10, 13, 10}));
  EXPECT_EQ(select(catalog, 1, 17), (std::vector<int32_t>{13}));
  EXPECT_EQ(select(catalog, -1, -1).size(), 6u);
}

TEST_F(EventCatalogTest, FindsTheFirstPlaceWithinTheRadius) {
  EventCatalog& catalog = load(kFestival);
  // The distance must be strictly below the radius: 19 matches within 20, and radius 0 finds
  // nothing even on the place itself. In the last row place 4 at (-5, -1) is 1,999,999,995 away on
  // x and 1,999,999,999 on y, each below the radius, so only both axes taken together rule it out.
  const struct {
    int32_t x, y, radius, id;
  } cases[] = {
      {108, 100, 20, 1},     // places 2 and 3 are nearer, but 1 comes first in the file
      {120, 100, 20, 2},     // 20 from place 1: not within
      {130, 100, 20, -100},  // 20 from place 2, 25 from place 3
      {100, 119, 20, 1},
      {100, 100, 0, -100},
      {-2'000'000'000, -2'000'000'000, 2'000'000'000, -100},  // far away: no overflow into a match
  };
  for (const auto& c : cases) {
    const Place* place = catalog.findPlaceNear(c.x, c.y, c.radius);
    // A null answer becomes -100, an id that no place in kFestival has.
    EXPECT_EQ(place ? place->id : -100, c.id) << c.x << "," << c.y << " r" << c.radius;
  }
}

TEST_F(EventCatalogTest, TopNodeLayoutsAndBadFiles) {
  // With a declaration, the lists are found beside it but not inside a following outer element,
  // hence 0 and 0 in the third row. A bare ampersand loses the whole document, while a missing end
  // tag keeps what was read before it.
  const struct {
    const char* xml;
    size_t places, events;
  } cases[] = {
      {"<PoiList><p id='1'/></PoiList><Events><e id='1'/><e id='2'/></Events>", 1, 2},
      {"<?xml version='1.0'?><PoiList><p/></PoiList><Events><e/></Events>", 1, 1},
      {"<?xml version='1.0'?><F><PoiList><p/></PoiList><Events><e/></Events></F>", 0, 0},
      {"<F><Events><e/></Events></F>", 0, 1},
      {"<F><PoiList><p/></PoiList></F>", 1, 0},
      {"<F><PoiList><p>AT&T</p></PoiList></F>", 0, 0},
      {"<F><Events><e><Date>18</Date></F>", 0, 1},
      {"", 0, 0},
  };
  for (const auto& c : cases) {
    EventCatalog& catalog = load(c.xml);
    std::vector<int32_t> all;
    // Both wildcards together list every event, which gives the count.
    catalog.selectEvents(-1, -1, all);
    EXPECT_EQ(catalog.places().size(), c.places) << c.xml;
    EXPECT_EQ(all.size(), c.events) << c.xml;
  }
}

TEST_F(EventCatalogTest, ReloadReplacesEveryRecord) {
  EventCatalog& catalog = load(kFestival);
  load("<F><PoiList><p id='1'><Name>Platz</Name></p></PoiList><Events/></F>");
  ASSERT_NE(catalog.findPlace(1), nullptr);
  EXPECT_EQ(catalog.findPlace(1)->name, u"Platz");
  EXPECT_EQ(catalog.findPlace(2), nullptr);
  EXPECT_EQ(catalog.findEvent(10), nullptr);
  // A file that cannot be opened must also clear the catalog, not leave the previous places
  // standing.
  catalog.load(u"\\no\\such\\events.ge");
  EXPECT_TRUE(catalog.places().empty());
}

}  // namespace
