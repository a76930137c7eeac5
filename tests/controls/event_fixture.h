// A small festival for the list tests: places and events in the catalogue, two texts in the string
// table, both read from files written for the test.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "content/event_catalog.h"
#include "content/string_table.h"

namespace controltest {

// Writes the file beside the test binary, named after the running test, and answers its path.
inline std::u16string writeTestFile(const std::string& name, const std::string& bytes) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string path = std::string(QUELLAR_BINARY_DIR) + "/controls_test_" + test->test_suite_name() + "_" +
                     test->name() + "_" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return std::u16string(path.begin(), path.end());
}

// Event 10: 09:05 to 11:00 at place 1 "P", with a page; 11: no time, no place, a page; 12: at place 2,
// no page; 13: day 19 at place 1, 09:05 to 11:00.
constexpr char kFestival[] =
    "<Festival><PoiList>"
    "<Poi id='1'><Position x='10' y='10'/><Name>P</Name></Poi>"
    "<Poi id='2'><Position x='20' y='10'/><Name>Square</Name></Poi>"
    "</PoiList><Events>"
    "<Event id='10'><Date>18</Date><Time>9:05-11:00</Time><POI>1</POI>"
    "<SmallInfo>Opening</SmallInfo><FullInfo>The opening.</FullInfo></Event>"
    "<Event id='11'><Date>18</Date><POI>-1</POI><SmallInfo>Walk</SmallInfo><FullInfo>A "
    "walk.</FullInfo></Event>"
    "<Event id='12'><Date>18</Date><Time>12:00-13:00</Time><POI>2</POI><SmallInfo>Lunch</SmallInfo></Event>"
    "<Event id='13'><Date>19</Date><Time>9:05-11:00</Time><POI>1</POI><FullInfo>Again.</FullInfo></Event>"
    "</Events></Festival>";

inline void loadFestival(const char* events = kFestival) {
  EventCatalog::instance()->load(writeTestFile("events", events).c_str());
  StringTable::instance()->load(
      writeTestFile("lang", "<Lang><june>June</june><on_map>on the map</on_map></Lang>").c_str());
}

inline void unloadFestival() {
  StringTable::destroyInstance();
  EventCatalog::destroyInstance();
}

}  // namespace controltest
