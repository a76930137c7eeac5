// The benchmark's inputs, generated: about 10 MB each, in UTF-8 with its mark and in UTF-16LE with its
// mark, also written to files under /tmp for the file-reading rows.
#pragma once

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/system/paths.h"
#include "platform/win_system.h"

namespace bench_inputs {

constexpr int kPlaces = 400;
constexpr int kParagraphEvents = 7'000;
constexpr int kSmallItems = 120'000;
// Elements nest 1023 levels under the root, the deepest a parse accepts.
constexpr int kDeepLevels = 1023;
constexpr int kDeepChains = 100;

inline const char* const kWords[] = {"Фестиваль",
                                     "концерт",
                                     "площадь",
                                     "музей",
                                     "ярмарка",
                                     "выставка",
                                     "театр",
                                     "набережная",
                                     "старый",
                                     "город",
                                     "&amp;",
                                     "детей",
                                     "&quot;Звезда&quot;",
                                     "оркестр",
                                     "&#1055;арк",
                                     "вечер",
                                     "мастер-класс",
                                     "&lt;бесплатно&gt;",
                                     "the",
                                     "festival",
                                     "square"};

inline std::string words(std::mt19937& random, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i) out += ' ';
    out += kWords[random() % std::size(kWords)];
  }
  return out;
}

// Russian content as it is written: three words in four Cyrillic, the rest Latin names and words, and
// an entity now and then.
inline const char* const kCyrillicWords[] = {
    "Фестиваль", "концерт",      "площадь", "музей",     "ярмарка",  "выставка",
    "театр",     "набережная",   "старый",  "города",    "детей",    "оркестр",
    "вечер",     "мастер-класс", "сцена",   "программа", "открытие", "улица",
    "праздника", "экскурсия",    "в",       "и",         "на",       "для"};
inline const char* const kLatinWords[] = {"Jazz", "Open-Air", "DJ", "Rock", "Markt", "&amp;", "2026", "VIP"};

inline std::string cyrillicWords(std::mt19937& random, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i) out += ' ';
    if (random() % 4 != 0)
      out += kCyrillicWords[random() % std::size(kCyrillicWords)];
    else
      out += kLatinWords[random() % std::size(kLatinWords)];
  }
  return out;
}

using Words = std::string (*)(std::mt19937&, int);

// The events layout: one outer element around both lists, no declaration (a layout the catalogue
// reads and that is well-formed XML for the peers), paragraph-long full texts.
inline std::string makeParagraphEvents(Words words = bench_inputs::words) {
  std::mt19937 random(1806);
  std::string out = "<Festival>\r\n<PoiList>\r\n";
  char line[200];
  for (int i = 0; i < kPlaces; ++i) {
    std::snprintf(line, sizeof line, "  <Poi id=\"%d\">\r\n    <Position x=\"%d\" y=\"%d\"/>\r\n    <Name>",
                  i, static_cast<int>(random() % 2000), static_cast<int>(random() % 2000));
    out += line + words(random, 3) + "</Name>\r\n  </Poi>\r\n";
  }
  out += "</PoiList>\r\n<Events>\r\n";
  for (int i = 0; i < kParagraphEvents; ++i) {
    int hour = 8 + static_cast<int>(random() % 14);
    std::snprintf(line, sizeof line,
                  "  <Event id=\"%d\">\r\n    <Date>%d</Date>\r\n    <Time>%02d:%02d-%02d:30</Time>\r\n"
                  "    <POI>%d</POI>\r\n    <SmallInfo>",
                  i, 18 + i % 4, hour, static_cast<int>(random() % 60), hour + 1,
                  static_cast<int>(random() % kPlaces));
    out += line + words(random, 8) + "</SmallInfo>\r\n";
    if (i % 3 == 0) out += "    <!-- " + words(random, 1) + " -->\r\n";
    out += "    <FullInfo>" + words(random, 60 + static_cast<int>(random() % 40)) +
           "</FullInfo>\r\n  </Event>\r\n";
  }
  return out + "</Events>\r\n</Festival>\r\n";
}

// Many small elements with short attributes and texts.
inline std::string makeSmallElements() {
  std::mt19937 random(2106);
  std::string out = "<list>\n";
  char line[200];
  for (int i = 0; i < kSmallItems; ++i) {
    std::snprintf(line, sizeof line, "<item id=\"%d\" kind=\"k%d\"><a>%d</a><b x=\"%d\" y=\"%d\"/><c>", i,
                  static_cast<int>(random() % 9), static_cast<int>(random() % 1000),
                  static_cast<int>(random() % 100), static_cast<int>(random() % 100));
    out += line + words(random, 1) + "</c></item>\n";
  }
  return out + "</list>\n";
}

inline std::string makeDeepNesting() {
  std::string out = "<r>";
  for (int c = 0; c < kDeepChains; ++c) {
    for (int i = 0; i < kDeepLevels; ++i) out += "<a>";
    for (int i = 0; i < kDeepLevels; ++i) out += "</a>";
  }
  return out + "</r>";
}

inline std::string withUtf8Mark(const std::string& utf8) {
  return "\xEF\xBB\xBF" + utf8;
}

inline std::string asUtf16le(const std::string& utf8) {
  std::vector<WCHAR> wide(utf8.size());
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                              static_cast<int>(wide.size()));
  std::string out = "\xFF\xFE";
  for (int i = 0; i < n; ++i) {
    out += static_cast<char>(wide[i] & 0xFF);
    out += static_cast<char>(wide[i] >> 8);
  }
  return out;
}

// One input: its bytes and the device path of the same bytes on disk.
struct Input {
  std::string name;
  std::string bytes;
  std::u16string path;
};

inline Input makeInput(const std::string& name, std::string bytes) {
  std::string file = name;
  for (char& c : file)
    if (c == '/') c = '_';
  std::string host = "/tmp/quellar_bench_" + file + ".xml";
  std::FILE* f = std::fopen(host.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return Input{name, std::move(bytes), plat::devicePath(host)};
}

// The four ~10 MB inputs: paragraph events and small elements, each in UTF-8 and UTF-16LE.
inline const std::vector<Input>& inputs() {
  static const std::vector<Input> all = [] {
    std::string events = makeParagraphEvents();
    std::string small = makeSmallElements();
    std::vector<Input> out;
    out.push_back(makeInput("events/utf8", withUtf8Mark(events)));
    out.push_back(makeInput("events/utf16le", asUtf16le(events)));
    out.push_back(makeInput("small/utf8", withUtf8Mark(small)));
    out.push_back(makeInput("small/utf16le", asUtf16le(small)));
    return out;
  }();
  return all;
}

// The events layout again, its texts Cyrillic-heavy (about 10 MB, UTF-8 with its mark).
inline const Input& cyrillicInput() {
  static const Input cyrillic =
      makeInput("events-cyrillic/utf8", withUtf8Mark(makeParagraphEvents(cyrillicWords)));
  return cyrillic;
}

inline const Input& deepInput() {
  static const Input deep = makeInput("deep/utf8", withUtf8Mark(makeDeepNesting()));
  return deep;
}

}  // namespace bench_inputs
