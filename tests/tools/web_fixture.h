// A small content folder for the web tool's tests: pictures packed with quellar-pack, a map made with
// quellar-map, and the language, events and history files of the three languages. The events hold
// markup in their texts, times and none, places and none, a day outside the festival and one past
// midnight, so every way an event is shown is there.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/content_folder.h"
#include "tests/support/picture_files.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/tool_run.h"

namespace webfixture {

// A picture of w x h in one colour (blue, green, red) with magenta corners, as the store's pictures
// drawn over others have.
inline plat::Picture framed(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
  plat::Picture p;
  p.width = w, p.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool corner = (x < 2 || x >= w - 2) && (y < 2 || y >= h - 2);
      p.pixels.insert(p.pixels.end(),
                      {corner ? uint8_t(0xFF) : b, corner ? uint8_t(0) : g, corner ? uint8_t(0xFF) : r});
    }
  return p;
}

inline std::vector<uint8_t> bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// UTF-16 little endian with its mark, as the history pages are stored.
inline std::vector<uint8_t> utf16File(const std::u16string& text) {
  std::vector<uint8_t> out = {0xFF, 0xFE};
  for (char16_t c : text) out.insert(out.end(), {uint8_t(c & 0xFF), uint8_t(c >> 8)});
  return out;
}

struct Language {
  const char* code;
  const char* name;  // rus, eng or ger: the language's own name
  const char* nameKey;
  const char* june;  // with a narrow no-break space before it, for the day buttons' "%d%s"
  const char* program;
  std::u16string history;
};

inline std::string languageFile(const Language& l) {
  return "\xEF\xBB\xBF<lang>\n"
         "<" +
         std::string(l.nameKey) + ">" + l.name + "</" + l.nameKey +
         ">\n"
         "<program>" +
         l.program + "</program><map>Map " + l.code +
         "</map><history>History</history>\n"
         "<menu_contacts>Contacts</menu_contacts><menu_about>About</menu_about>\n"
         "<btn_program>" +
         l.program +
         "</btn_program><btn_map>Map</btn_map><btn_history>History</btn_history>\n"
         "<btn_history1>Founding</btn_history1><btn_history2>Walls</btn_history2><btn_history3>Today</"
         "btn_history3>\n"
         "<june>" +
         l.june +
         "</june><on_map>on the map</on_map>\n"
         "<contacts>Town hall\\nMarket square 1</contacts><about>Quellar &amp; friends</about>\n"
         "</lang>\n";
}

// Events of the fixture: id, what the test looks for.
constexpr int kTimedEvent = 1;       // 10:00-12:30 on the 18th at place 1, markup in its texts
constexpr int kAllDayEvent = 2;      // no time, 19th, place 2
constexpr int kPlacelessEvent = 3;   // 20:00-21:00 on the 18th, no place
constexpr int kMidnightEvent = 4;    // 23:00-01:00 on the 21st at place 1
constexpr int kOutsideDayEvent = 5;  // 17th: only in its place's list
constexpr int kEventCount = 5;

inline std::string eventsFile(const Language& l) {
  std::string june = l.june;
  return "\xEF\xBB\xBF<festival><PoiList>\n"
         "<poi id=\"1\"><Position x=\"100\" y=\"80\"/><Name>Market &amp; Square</Name></poi>\n"
         "<poi id=\"2\"><Position x=\"300\" y=\"200\"/><Name>Башня \"Old\"</Name></poi>\n"
         "<poi id=\"3\"><Position x=\"0\" y=\"0\"/><Name>Off the map</Name></poi>\n"
         "</PoiList><Events>\n"
         "<event id=\"1\"><Date>18</Date><Time>10:00-12:30</Time><POI>1</POI>"
         "<SmallInfo>&lt;script&gt;alert(1)&lt;/script&gt; Opening, with drums; " +
         std::string(l.code) +
         "</SmallInfo>"
         "<FullInfo>&lt;b&gt;Bold&lt;/b&gt; claim. Длинный текст о празднике, который идёт четыре дня и "
         "собирает весь город на площади перед ратушей, с музыкой и танцами до ночи.</FullInfo></event>\n"
         "<event id=\"2\"><Date>19</Date><POI>2</POI><SmallInfo>All day at the tower</SmallInfo>"
         "<FullInfo>Open from dawn.</FullInfo></event>\n"
         "<event "
         "id=\"3\"><Date>18</Date><Time>20:00-21:00</Time><POI>-1</POI><SmallInfo>Everywhere</SmallInfo>"
         "</event>\n"
         "<event id=\"4\"><Date>21</Date><Time>23:00-01:00</Time><POI>1</POI><SmallInfo>Night "
         "watch</SmallInfo>"
         "<FullInfo>Until one.</FullInfo></event>\n"
         "<event "
         "id=\"5\"><Date>17</Date><Time>9:05-10:30</Time><POI>2</POI><SmallInfo>Eve</SmallInfo></event>\n"
         "</Events></festival>\n";
}

inline const std::vector<Language>& languages() {
  static const std::vector<Language> all = {
      {"ru", "Русский", "rus", "\u202Fиюня", "Программа",
       u"Город основан давно.\r\n\r\nСтены построены позже."},
      {"en", "English", "eng", "\u202FJune", "Programme",
       u"The town was founded long ago.\r\n\r\nThe walls came later."},
      {"ge", "Deutsch", "ger", "\u202FJuni", "Programm",
       u"Die Stadt ist alt.\r\n\r\nDie Mauern sind jünger."},
  };
  return all;
}

// Writes the whole content folder into folder/content and answers its path; the tools must be built.
inline std::string build(const support::TempFolder& folder) {
  namespace fs = std::filesystem;
  const std::string content = folder.host("content"), pictures = folder.host("pictures");
  fs::create_directories(content + "/data");
  fs::create_directories(pictures);
  struct Shown {
    int id;
    plat::Picture picture;
  } shown[] = {{102, framed(120, 90, 90, 140, 190)}, {116, framed(200, 40, 60, 90, 130)},
               {120, framed(160, 60, 80, 110, 150)}, {123, framed(15, 15, 66, 55, 152)},
               {126, framed(240, 80, 40, 60, 120)},  {127, framed(240, 80, 60, 120, 40)},
               {128, framed(240, 80, 120, 60, 40)}};
  for (const Shown& s : shown)
    folder.write("pictures/" + std::to_string(s.id) + ".png", testpics::png(s.picture));
  std::string error;
  support::packPictures(pictures, content, error);
  folder.write("map.png", testpics::png(testpics::pattern(400, 300)));
  support::convertMap(folder.host("map.png"), content, error);
  for (const Language& l : languages()) {
    std::vector<uint8_t> history = utf16File(l.history);
    std::string page(history.begin(), history.end());
    support::writeLanguageFiles(content, {l.code, languageFile(l), eventsFile(l), {page, page, page}});
  }
  return content;
}

}  // namespace webfixture
