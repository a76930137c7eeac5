// A small festival content folder for the lint tests, made the way organisers make one: pictures
// packed with quellar-pack, a map converted with quellar-map, language and events files in UTF-8 with
// its mark, history pages in UTF-16. Made for the qvga screen (240x320 at 96 dpi), it lints clean;
// each test breaks one thing in it.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/content_folder.h"
#include "tests/support/picture_files.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/tool_run.h"

namespace testlint {

// Every picture the program shows, sized for 240x320 at 96 dpi (268 px between the bars).
inline const std::map<int, std::pair<int, int>>& pictureSizes() {
  static const std::map<int, std::pair<int, int>> sizes = {
      {102, {100, 100}}, {104, {240, 168}}, {105, {240, 268}}, {106, {240, 268}}, {107, {60, 60}},
      {108, {200, 50}},  {109, {200, 50}},  {112, {200, 60}},  {113, {200, 60}},  {114, {56, 40}},
      {115, {56, 40}},   {116, {100, 30}},  {117, {60, 20}},   {118, {60, 20}},   {119, {9, 9}},
      {120, {240, 268}}, {122, {5, 5}},     {123, {9, 9}},     {124, {24, 20}},   {125, {24, 20}},
      {126, {240, 100}}, {127, {240, 100}}, {128, {240, 100}}, {129, {240, 168}}, {130, {240, 100}},
      {131, {240, 100}}, {132, {240, 100}}};
  return sizes;
}

inline std::string languageText(const std::string& code) {
  std::string month = code == "ru" ? " июня" : code == "en" ? " June" : " Juni";
  return "\xEF\xBB\xBF<Strings>\n"
         "<history>History</history>\n<program>Programme</program>\n<map>Map</map>\n"
         "<language>Language</language>\n<rus>Russian</rus>\n<eng>English</eng>\n<ger>German</ger>\n"
         "<menu_contacts>Contacts</menu_contacts>\n<menu_about>About</menu_about>\n<exit>Exit</exit>\n"
         "<menu>Menu</menu>\n<btn_history>History</btn_history>\n<btn_program>Programme</btn_program>\n"
         "<btn_map>Map</btn_map>\n<btn_history1>Founding</btn_history1>\n<btn_history2>Fairs</btn_history2>\n"
         "<btn_history3>Festival</btn_history3>\n<june>" +
         month +
         "</june>\n<on_map>on the map</on_map>\n"
         "<contacts>Town Hall\\nMarket Square 1</contacts>\n<about>Quellar\\nfestival guide</about>\n"
         "</Strings>\n";
}

// Places 1 and 2 on a 300x200 map; events 10 to 12 on three days.
inline std::string eventsText() {
  return "\xEF\xBB\xBF<Festival>\n"
         "<PoiList>\n"
         "  <Place id=\"1\"><Position x=\"40\" y=\"50\"/><Name>Square</Name></Place>\n"
         "  <Place id=\"2\"><Position x=\"200\" y=\"120\"/><Name>Old mill</Name></Place>\n"
         "</PoiList>\n"
         "<Events>\n"
         "  <Event id=\"10\"><Date>18</Date><Time>10:00-12:00</Time><POI>1</POI>"
         "<SmallInfo>Opening</SmallInfo><FullInfo>The mayor opens the festival.</FullInfo></Event>\n"
         "  <Event id=\"11\"><Date>19</Date><Time>14:00-15:30</Time><POI>2</POI>"
         "<SmallInfo>Mill tour</SmallInfo><FullInfo>A walk through the mill.</FullInfo></Event>\n"
         "  <Event id=\"12\"><Date>21</Date><POI>-1</POI><SmallInfo>Fireworks</SmallInfo></Event>\n"
         "</Events>\n"
         "</Festival>\n";
}

// UTF-16 little-endian with its mark, as the history pages are kept.
inline std::vector<uint8_t> utf16(const std::u16string& text) {
  std::vector<uint8_t> bytes = {0xFF, 0xFE};
  for (char16_t c : text) bytes.insert(bytes.end(), {uint8_t(c & 0xFF), uint8_t(c >> 8)});
  return bytes;
}

class Festival {
 public:
  Festival() {
    std::filesystem::create_directories(folder_.host("content"));
    for (const auto& [id, size] : pictureSizes()) addPicture(id, size.first, size.second);
    pack();
    folder_.write("map.png", testpics::png(testpics::pattern(300, 200)));
    std::string error;
    made_ = made_ && support::convertMap(folder_.host("map.png"), dir(), error);
    for (std::string code : {"ru", "en", "ge"}) {
      support::LanguageFiles files{code, languageText(code), eventsText(), {}};
      for (int page = 1; page <= 3; ++page) {
        std::vector<uint8_t> text =
            utf16(u"Page " + std::u16string(1, u'0' + page) + u"\r\nThe town was founded.");
        files.history[page - 1].assign(text.begin(), text.end());
      }
      support::writeLanguageFiles(dir(), files);
    }
  }

  // Whether the tools made the store and the map.
  bool made() const { return made_; }
  std::string dir() const { return folder_.host("content"); }
  std::string host(const std::string& file) const { return folder_.host("content/" + file); }
  void write(const std::string& file, const std::string& text) const {
    folder_.write("content/" + file, text);
  }

  // Packs the store again with the picture of id taken from a file (of any format quellar-pack takes).
  void usePicture(int id, const std::string& file) {
    std::filesystem::path picture = file;
    std::filesystem::remove(folder_.host("pictures/" + std::to_string(id) + ".png"));
    std::filesystem::copy_file(picture,
                               folder_.host("pictures/" + std::to_string(id) + picture.extension().string()));
    pack();
  }
  // Packs the store again without a picture.
  void dropPicture(int id) {
    std::filesystem::remove(folder_.host("pictures/" + std::to_string(id) + ".png"));
    pack();
  }

 private:
  void addPicture(int id, int width, int height) {
    folder_.write("pictures/" + std::to_string(id) + ".png", testpics::png(testpics::pattern(width, height)));
  }
  void pack() {
    std::string error;
    made_ = made_ && support::packPictures(folder_.host("pictures"), dir(), error);
  }

  support::TempFolder folder_;
  bool made_ = true;
};

}  // namespace testlint
