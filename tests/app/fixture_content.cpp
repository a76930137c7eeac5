/*
 * Builds a complete content folder for a given display, so that the program can run on made-up
 * pictures, texts and events. The pictures are drawn as plain PNG files in a temporary subfolder,
 * packed by the support code and then deleted; the map takes the same path through a file of its
 * own. After that, each language gets its string table, its event file and three history pages,
 * with the language code worked into the texts so that a test can tell which language was loaded.
 * A picture or map step that fails stops the build with false.
 */
#include "tests/app/fixture_content.h"

#include <png.h>

#include <filesystem>
#include <vector>

#include "tests/support/content_folder.h"

namespace apptest {
namespace {

constexpr unsigned kMagenta = 0xFF00FF;
// The XML files are UTF-8 with the byte-order mark that tells the reader so.
constexpr const char* kUtf8Mark = "\xEF\xBB\xBF";

struct PictureSpec {
  // Also the name of the temporary file, such as 102.png.
  int id;
  int width, height;
  unsigned colour;
  bool keyedCorners = false;  // magenta corners, for pictures drawn over others
};

// Fills the picture with one colour, darkens every tenth row and column to form a grid, and paints
// the corners last, so that no grid line runs through the magenta.
bool writePng(const std::string& path, const PictureSpec& p) {
  std::vector<uint8_t> rgb(size_t(p.width) * p.height * 3);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      unsigned c = p.colour;
      // Halves each channel. The mask drops the bit that the shift pushes from one channel into
      // the next: 0xFF2020 shifts to 0x7F9010 and is masked to 0x7F1010.
      if (x % 10 == 0 || y % 10 == 0) c = (c >> 1) & 0x7F7F7F;  // the grid
      // A quarter of the shorter side, rounded down: 15 pixels for a 160 by 60 picture, 2 for one
      // of 11 by 11.
      int corner = std::min(p.width, p.height) / 4;
      if (p.keyedCorners && (x < corner || x >= p.width - corner) && (y < corner || y >= p.height - corner))
        c = kMagenta;
      uint8_t* px = &rgb[(size_t(y) * p.width + x) * 3];
      px[0] = uint8_t(c >> 16), px[1] = uint8_t(c >> 8), px[2] = uint8_t(c);
    }
  // libpng's simplified interface wants the structure zeroed and the version set before use. The
  // zero row stride in the call below means rows packed without padding, which is how rgb is laid
  // out.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(p.width);
  image.height = png_uint_32(p.height);
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

// The pictures' sizes follow the display's density; every fixture display has a density of 96 or 192,
// so a length is its 96-dpi value once or twice.
std::vector<PictureSpec> pictures(const Display& d) {
  // At 192 dpi a length of 77 becomes 154; at 96 it stays 77.
  auto s = [&](int v) { return v * d.dpi / 96; };
  int w = d.width, client = d.clientHeight();
  // Some heights belong together and must change together: 104 and the titles 126 to 128 add up to
  // the client height, and so do 129 and the strips 130 to 132. The height of 108 and 109 is a
  // constant that is not scaled here.
  return {
      {102, s(200), s(200), 0xC0C0A0},
      {104, w, client - s(77), 0x806040},
      {105, w, client, 0x406080},
      {106, w, client, 0x408060},
      {107, s(60), s(45), 0x60A060},
      {108, s(120), kMainFaceHeight, 0xE0C080, true},
      {109, s(120), kMainFaceHeight, 0xF0E0B0, true},
      {112, s(160), s(60), 0xC0A0E0, true},
      {113, s(160), s(60), 0xE0D0F0, true},
      {114, s(50), s(22), kDayFace},
      {115, s(50), s(22), kDayFacePressed},
      {116, w / 2, s(20), 0xF0F040, true},
      {117, s(24), s(24), 0x802020},
      {118, s(24), s(24), 0xC04040},
      {119, s(11), s(11), 0xFF2020, true},
      {120, w, client, 0x605040},
      {122, s(5), s(5), 0xFF4040, true},
      {123, s(9), s(9), 0x2020FF, true},
      {124, s(24), s(24), 0x208020},
      {125, s(24), s(24), 0x40C040},
      {126, w, s(77), kMainTitle[0]},
      {127, w, s(77), kMainTitle[1]},
      {128, w, s(77), kMainTitle[2]},
      {129, w, client - s(40), 0x202060},
      {130, w, s(40), 0xC02020},
      {131, w, s(40), 0x20C020},
      {132, w, s(40), 0x2020C0},
  };
}

struct Language {
  const char* code;
  const char* texts;  // the entries of the language file
};

// The three entries hold the same set of elements; add a new text to each of them. The root
// element and the byte-order mark are added when the files are written.
const Language kLanguages[] = {
    {"ru",
     "<history>История</history><program>Программа</program><map>Карта</map><language>Язык</language>"
     "<rus>Русский</rus><eng>English</eng><ger>Deutsch</ger><menu_contacts>Контакты</menu_contacts>"
     "<menu_about>О программе</menu_about><exit>Выход</exit><menu>Меню</menu>"
     "<btn_history>История</btn_history><btn_program>Программа</btn_program><btn_map>Карта</btn_map>"
     "<btn_history1>Основание</btn_history1><btn_history2>Крепость</btn_history2>"
     "<btn_history3>Наши дни</btn_history3><june>июня</june><on_map>на карте</on_map>"
     "<contacts>Телефон</contacts><about>Путеводитель</about>"},
    {"en",
     "<history>History</history><program>Programme</program><map>Map</map><language>Language</language>"
     "<rus>Русский</rus><eng>English</eng><ger>Deutsch</ger><menu_contacts>Contacts</menu_contacts>"
     "<menu_about>About</menu_about><exit>Exit</exit><menu>Menu</menu>"
     "<btn_history>History</btn_history><btn_program>Programme</btn_program><btn_map>Map</btn_map>"
     "<btn_history1>Founding</btn_history1><btn_history2>Fortress</btn_history2>"
     "<btn_history3>Today</btn_history3><june>June</june><on_map>on the map</on_map>"
     "<contacts>Phone</contacts><about>Guide</about>"},
    {"ge",
     "<history>Geschichte</history><program>Programm</program><map>Karte</map><language>Sprache</language>"
     "<rus>Русский</rus><eng>English</eng><ger>Deutsch</ger><menu_contacts>Kontakte</menu_contacts>"
     "<menu_about>Über</menu_about><exit>Beenden</exit><menu>Menü</menu>"
     "<btn_history>Geschichte</btn_history><btn_program>Programm</btn_program><btn_map>Karte</btn_map>"
     "<btn_history1>Gründung</btn_history1><btn_history2>Festung</btn_history2>"
     "<btn_history3>Heute</btn_history3><june>Juni</june><on_map>auf der Karte</on_map>"
     "<contacts>Telefon</contacts><about>Führer</about>"},
};

// The code is appended to place names and short event texts, as in "Square en", but not to the
// long texts, which are the same in each language.
std::string eventsFile(const std::string& code) {
  std::string places =
      "<PoiList>"
      "<Poi id=\"1\"><Position x=\"120\" y=\"100\"/><Name>Square " +
      code +
      "</Name></Poi>"
      "<Poi id=\"2\"><Position x=\"480\" y=\"400\"/><Name>Harbour " +
      code +
      "</Name></Poi>"
      "<Poi id=\"3\"><Position x=\"300\" y=\"250\"/><Name>Castle " +
      code +
      "</Name></Poi>"
      "</PoiList>";
  std::string events = "<Events>";
  auto add = [&](int id, int day, int place, const std::string& time) {
    events += "<Event id=\"" + std::to_string(id) + "\"><Date>" + std::to_string(day) + "</Date><Time>" +
              time + "</Time><POI>" + std::to_string(place) + "</POI><SmallInfo>Event " + std::to_string(id) +
              " " + code + "</SmallInfo><FullInfo>The long text of event " + std::to_string(id) +
              ".</FullInfo></Event>";
  };
  // Events 0 and 4 get place -1, which is not among the places above; the others go round the
  // three places, so events 1, 2 and 3 are at 2, 3 and 1. Event 3 runs from 13:00 to 13:45. The
  // hour is 10 + i, so more than 14 events would run past 23.
  for (int i = 0; i < kEventsOnFirstDay; ++i)
    add(100 + i, 18, i == 0 || i == 4 ? -1 : 1 + i % 3,
        std::to_string(10 + i) + ":00-" + std::to_string(10 + i) + ":45");
  add(200, 19, 2, "12:00-13:00");
  add(201, 19, 3, "14:00-15:00");
  add(300, 20, 1, "18:00-20:00");
  events += "</Events>";
  return "<Festival>" + places + events + "</Festival>";
}

// UTF-16 little endian with its byte-order mark; the texts are ASCII.
std::string utf16(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  // The braces make a string of exactly two characters, the second a NUL. "Hi" comes out as FF FE
  // 48 00 69 00.
  for (char c : ascii) out += std::string{c, '\0'};
  return out;
}

}  // namespace

// For example 240x320@96.
std::string Display::option() const {
  return std::to_string(width) + "x" + std::to_string(height) + "@" + std::to_string(dpi);
}

bool buildFixtureContent(const std::string& folder, const Display& display, std::string& error) {
  namespace fs = std::filesystem;
  fs::path root(folder), pictureFolder = root / "pictures";
  fs::create_directories(root / "data");
  fs::create_directories(pictureFolder);
  for (const PictureSpec& p : pictures(display)) {
    if (writePng((pictureFolder / (std::to_string(p.id) + ".png")).string(), p)) continue;
    error = "cannot write picture " + std::to_string(p.id);
    return false;
  }
  if (!support::packPictures(pictureFolder.string(), folder, error)) return false;
  // The map keeps one size on each display, and the three places, the furthest at 480, 400, lie
  // inside it. Its id is not used, since the file has a name of its own.
  PictureSpec map{0, 600, 500, 0xD0E0C0};
  std::string mapPng = (root / "map.png").string();
  writePng(mapPng, map);
  if (!support::convertMap(mapPng, folder, error)) return false;
  // Only now, when both the packed pictures and the map have been made from these files. A failure
  // above returns earlier and leaves them in the folder.
  fs::remove_all(pictureFolder);
  fs::remove(mapPng);
  for (const Language& language : kLanguages) {
    std::string code = language.code;
    // The history pages start empty and are filled by the loop below, page 1 at index 0.
    support::LanguageFiles files{code,
                                 kUtf8Mark + std::string("<strings>") + language.texts + "</strings>",
                                 kUtf8Mark + eventsFile(code),
                                 {}};
    for (int page = 1; page <= 3; ++page)
      files.history[page - 1] = utf16("History page " + std::to_string(page) + " in " + code + ".");
    support::writeLanguageFiles(folder, files);
  }
  return true;
}

}  // namespace apptest
