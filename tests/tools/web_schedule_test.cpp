// The schedule files of quellar-web against the conference schedule format's documented structure: the
// order of the root's children, the required children of every event, the patterns of every value, ids
// and guids unique, guids the same in every language and run; the JSON twin holds the same events; the
// festival's days, with an event after midnight on its day, and the events without a time or a place.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <regex>
#include <set>

#include "tests/tools/web_fixture.h"

namespace {

using testtools::run;
using testtools::tool;

std::string readText(const std::string& path) {
  std::vector<uint8_t> b = support::readBytes(path);
  return std::string(b.begin(), b.end());
}

bool matches(const std::string& text, const char* pattern) {
  return std::regex_match(text, std::regex(pattern));
}

constexpr char kUuid[] = "[0-9a-f]{8}-[0-9a-f]{4}-5[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}";
constexpr char kDateTime[] = "\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}(:\\d{2})?(Z|[+-]\\d{2}:\\d{2})";
constexpr char kDuration[] = "\\d{1,2}:\\d{2}(:\\d{2})?";

// What the tests compare between the XML and the JSON, and between languages.
struct Seen {
  std::string guid, date, start, duration, room, title, type;
  int day = 0;
};

class WebSchedule : public ::testing::Test {
 protected:
  void SetUp() override {
    content = webfixture::build(folder);
    folder.write("content/festival.conf",
                 webfixture::bytes("year = 2027\ntimezone = Europe/Berlin\nname = Days <&> \"of\" town\n"
                                   "base_url = https://days.example.org/2027\n"));
  }

  // Checks the XML's structure and answers its events by id.
  std::map<int, Seen> checkXml(const std::string& path) {
    std::map<int, Seen> out;
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_file(path.c_str());
    EXPECT_TRUE(parsed) << parsed.description();
    pugi::xml_node schedule = doc.child("schedule");
    std::vector<std::string> order;
    for (pugi::xml_node child : schedule.children()) order.push_back(child.name());
    // generator and url are optional before version; then conference, then the days.
    size_t at = 0;
    while (at < order.size() && (order[at] == "generator" || order[at] == "url")) ++at;
    EXPECT_EQ(order.at(at), "version");
    EXPECT_EQ(order.at(at + 1), "conference");
    for (size_t i = at + 2; i < order.size(); ++i) EXPECT_EQ(order[i], "day") << i;

    pugi::xml_node conference = schedule.child("conference");
    std::map<std::string, int> counts;
    for (pugi::xml_node child : conference.children()) ++counts[child.name()];
    for (const auto& [name, count] : counts) EXPECT_EQ(count, 1) << name;
    EXPECT_STREQ(conference.child_value("title"), "Days <&> \"of\" town");
    EXPECT_TRUE(matches(conference.child_value("acronym"), "[a-z0-9_-]{4,}"));
    EXPECT_TRUE(matches(conference.child_value("start"), "\\d{4}-\\d{2}-\\d{2}"));
    EXPECT_STREQ(conference.child_value("days"), "4");
    EXPECT_TRUE(matches(conference.child_value("timeslot_duration"), kDuration));
    EXPECT_TRUE(matches(conference.child_value("base_url"), "https?://.*"));
    EXPECT_STREQ(conference.child_value("time_zone_name"), "Europe/Berlin");

    std::set<int> indexes;
    std::set<std::string> guids, slugs;
    for (pugi::xml_node day : schedule.children("day")) {
      int index = day.attribute("index").as_int();
      EXPECT_GT(index, 0);
      EXPECT_TRUE(indexes.insert(index).second);
      EXPECT_TRUE(matches(day.attribute("start").value(), kDateTime)) << day.attribute("start").value();
      EXPECT_TRUE(matches(day.attribute("end").value(), kDateTime));
      EXPECT_TRUE(matches(day.attribute("date").value(), "\\d{4}-\\d{2}-\\d{2}"));
      for (pugi::xml_node room : day.children()) {
        EXPECT_STREQ(room.name(), "room");
        EXPECT_STRNE(room.attribute("name").value(), "");
        for (pugi::xml_node event : room.children()) {
          EXPECT_STREQ(event.name(), "event");
          int id = event.attribute("id").as_int();
          SCOPED_TRACE("event " + std::to_string(id));
          EXPECT_GT(id, 0);
          EXPECT_EQ(out.count(id), 0u);
          std::string guid = event.attribute("guid").value();
          EXPECT_TRUE(matches(guid, kUuid)) << guid;
          EXPECT_TRUE(guids.insert(guid).second);
          std::map<std::string, int> children;
          for (pugi::xml_node child : event.children()) ++children[child.name()];
          for (const auto& [name, count] : children) EXPECT_EQ(count, 1) << name;
          for (const char* required :
               {"room", "title", "type", "date", "start", "duration", "abstract", "track"})
            EXPECT_EQ(children[required], 1) << required;
          EXPECT_TRUE(matches(event.child_value("date"), kDateTime));
          EXPECT_TRUE(matches(event.child_value("start"), "\\d{2}:\\d{2}(:\\d{2})?"));
          EXPECT_TRUE(matches(event.child_value("duration"), kDuration));
          std::string slug = event.child_value("slug");
          EXPECT_TRUE(matches(slug, "[a-z0-9_]{4,}-[a-z0-9_-]{4,}")) << slug;
          EXPECT_TRUE(slugs.insert(slug).second);
          EXPECT_TRUE(matches(event.child_value("url"), "https?://.*"));
          EXPECT_STREQ(event.child_value("room"), room.attribute("name").value());
          out[id] = {guid,
                     event.child_value("date"),
                     event.child_value("start"),
                     event.child_value("duration"),
                     event.child_value("room"),
                     event.child_value("title"),
                     event.child_value("type"),
                     index};
        }
      }
    }
    return out;
  }

  std::map<int, Seen> readJson(const std::string& path) {
    std::map<int, Seen> out;
    nlohmann::json json = nlohmann::json::parse(readText(path));
    const nlohmann::json& conference = json["schedule"]["conference"];
    EXPECT_EQ(conference["title"], "Days <&> \"of\" town");
    EXPECT_EQ(conference["daysCount"], 4);
    for (const nlohmann::json& day : conference["days"])
      for (const auto& [room, events] : day["rooms"].items())
        for (const nlohmann::json& e : events) {
          EXPECT_EQ(e["room"], room);
          out[e["id"].get<int>()] = {e["guid"], e["date"],  e["start"], e["duration"],
                                     e["room"], e["title"], e["type"],  day["index"].get<int>()};
        }
    return out;
  }

  support::TempFolder folder;
  std::string content;
};

TEST_F(WebSchedule, FollowsTheFormatInEveryLanguage) {
  ASSERT_EQ(run(tool("quellar-web"), {content, folder.host("one")}).code, 0);
  ASSERT_EQ(run(tool("quellar-web"), {content, folder.host("two")}).code, 0);
  std::map<std::string, std::map<int, Seen>> languages;
  for (const char* lang : {"ru", "en", "ge"}) {
    SCOPED_TRACE(lang);
    const std::string one = folder.host("one/") + lang;
    std::map<int, Seen> xml = checkXml(one + "/schedule.xml"), json = readJson(one + "/schedule.json");
    // Event 5 is on the 17th, outside the festival's days.
    EXPECT_EQ(xml.size(), 4u);
    ASSERT_EQ(json.size(), xml.size());
    for (const auto& [id, e] : xml) {
      SCOPED_TRACE(id);
      const Seen& j = json[id];
      EXPECT_EQ(std::tie(j.guid, j.date, j.start, j.duration, j.room, j.title, j.day),
                std::tie(e.guid, e.date, e.start, e.duration, e.room, e.title, e.day));
    }
    EXPECT_EQ(readText(one + "/schedule.xml"), readText(folder.host("two/") + lang + "/schedule.xml"));
    languages[lang] = xml;
  }
  const std::map<int, Seen>& en = languages["en"];
  for (const auto& [id, e] : en) {
    EXPECT_EQ(languages["ru"][id].guid, e.guid);
    EXPECT_EQ(languages["ge"][id].guid, e.guid);
  }
  // The opening: Berlin's summer offset; the markup of its title arrives as text.
  EXPECT_EQ(en.at(1).date, "2027-06-18T10:00:00+02:00");
  EXPECT_EQ(en.at(1).duration, "02:30");
  EXPECT_EQ(en.at(1).title, "<script>alert(1)</script> Opening, with drums; en");
  EXPECT_EQ(en.at(1).room, "Market & Square");
  // No time: the whole day. No place: the whole town's room.
  EXPECT_EQ(std::tie(en.at(2).start, en.at(2).duration, en.at(2).type),
            std::make_tuple(std::string("00:00"), std::string("24:00"), std::string("all-day")));
  EXPECT_EQ(en.at(3).room, "All over town");
  // After midnight: on the 21st, two hours long, the day reaching into the 22nd.
  EXPECT_EQ(std::tie(en.at(4).day, en.at(4).start, en.at(4).duration),
            std::make_tuple(4, std::string("23:00"), std::string("02:00")));
  EXPECT_NE(readText(folder.host("one/en/schedule.xml"))
                .find("<day index=\"4\" date=\"2027-06-21\" start=\"2027-06-21T00:00:00+02:00\" "
                      "end=\"2027-06-22T01:00:00+02:00\">"),
            std::string::npos);
}

// Another festival, or the same in another year, gets other guids.
TEST_F(WebSchedule, GuidsBelongToTheFestivalAndItsYear) {
  ASSERT_EQ(run(tool("quellar-web"), {content, folder.host("one")}).code, 0);
  std::string first = checkXml(folder.host("one/en/schedule.xml")).at(1).guid;
  folder.write("content/festival.conf",
               webfixture::bytes("year = 2028\nbase_url = https://days.example.org/2027\nname = x\n"));
  ASSERT_EQ(run(tool("quellar-web"), {content, folder.host("two")}).code, 0);
  pugi::xml_document doc;
  doc.load_file(folder.host("two/en/schedule.xml").c_str());
  std::string other = doc.select_node("//event[@id='1']").node().attribute("guid").value();
  EXPECT_TRUE(matches(other, kUuid));
  EXPECT_NE(other, first);
}

}  // namespace
