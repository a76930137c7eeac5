// The schedule files of quellar-web against the conference schedule format's documented structure: the
// order of the root's children, the required children of every event, the patterns of every value, ids
// and guids unique, guids the same in every language and run; the JSON twin holds the same events; the
// festival's days, with an event after midnight on its day, and the events without a time or a place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <set>

#include "tests/tools/web_fixture.h"

namespace {

using testtools::run;
using testtools::tool;

std::string readText(const std::string& path) {
  std::vector<uint8_t> b = support::readBytes(path);
  return std::string(b.begin(), b.end());
}

// Whether text has one of the shapes: in a shape, 9 is a digit, f a lower-case hex digit, and any other
// character itself.
bool shaped(const std::string& text, std::initializer_list<const char*> shapes) {
  for (std::string shape : shapes) {
    bool same = shape.size() == text.size();
    for (size_t i = 0; same && i < text.size(); ++i) {
      char c = text[i];
      same = shape[i] == '9'   ? std::isdigit(static_cast<unsigned char>(c)) != 0
             : shape[i] == 'f' ? std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f')
                               : c == shape[i];
    }
    if (same) return true;
  }
  return false;
}

// At least four characters, each a lower-case letter, a digit or one of extra.
bool lowerWord(const std::string& text, const char* extra) {
  return text.size() >= 4 && std::all_of(text.begin(), text.end(), [&](char c) {
           return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || std::strchr(extra, c);
         });
}

// A version 5 UUID, as the format's guids are here.
bool uuid5(const std::string& text) {
  return shaped(text, {"ffffffff-ffff-5fff-ffff-ffffffffffff"}) && std::strchr("89ab", text[19]);
}
bool dateTime(const std::string& text) {
  return shaped(text, {"9999-99-99T99:99:99+99:99", "9999-99-99T99:99:99-99:99", "9999-99-99T99:99:99Z",
                       "9999-99-99T99:99+99:99", "9999-99-99T99:99-99:99", "9999-99-99T99:99Z"});
}
bool duration(const std::string& text) {
  return shaped(text, {"9:99", "99:99", "9:99:99", "99:99:99"});
}
bool webUrl(const std::string& text) {
  return text.starts_with("http://") || text.starts_with("https://");
}
// 4 or more of a-z 0-9 _, a hyphen, then 4 or more of a-z 0-9 _ -.
bool slug(const std::string& text) {
  size_t hyphen = text.find('-');
  return hyphen != std::string::npos && lowerWord(text.substr(0, hyphen), "_") &&
         lowerWord(text.substr(hyphen + 1), "_-");
}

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
    EXPECT_TRUE(lowerWord(conference.child_value("acronym"), "_-"));
    EXPECT_TRUE(shaped(conference.child_value("start"), {"9999-99-99"}));
    EXPECT_STREQ(conference.child_value("days"), "4");
    EXPECT_TRUE(duration(conference.child_value("timeslot_duration")));
    EXPECT_TRUE(webUrl(conference.child_value("base_url")));
    EXPECT_STREQ(conference.child_value("time_zone_name"), "Europe/Berlin");

    std::set<int> indexes;
    std::set<std::string> guids, slugs;
    for (pugi::xml_node day : schedule.children("day")) {
      int index = day.attribute("index").as_int();
      EXPECT_GT(index, 0);
      EXPECT_TRUE(indexes.insert(index).second);
      EXPECT_TRUE(dateTime(day.attribute("start").value())) << day.attribute("start").value();
      EXPECT_TRUE(dateTime(day.attribute("end").value()));
      EXPECT_TRUE(shaped(day.attribute("date").value(), {"9999-99-99"}));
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
          EXPECT_TRUE(uuid5(guid)) << guid;
          EXPECT_TRUE(guids.insert(guid).second);
          std::map<std::string, int> children;
          for (pugi::xml_node child : event.children()) ++children[child.name()];
          for (const auto& [name, count] : children) EXPECT_EQ(count, 1) << name;
          for (const char* required :
               {"room", "title", "type", "date", "start", "duration", "abstract", "track"})
            EXPECT_EQ(children[required], 1) << required;
          EXPECT_TRUE(dateTime(event.child_value("date")));
          EXPECT_TRUE(shaped(event.child_value("start"), {"99:99", "99:99:99"}));
          EXPECT_TRUE(duration(event.child_value("duration")));
          std::string text = event.child_value("slug");
          EXPECT_TRUE(slug(text)) << text;
          EXPECT_TRUE(slugs.insert(text).second);
          EXPECT_TRUE(webUrl(event.child_value("url")));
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
  EXPECT_TRUE(uuid5(other));
  EXPECT_NE(other, first);
}

}  // namespace
