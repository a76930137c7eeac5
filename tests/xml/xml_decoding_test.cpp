// The reader tokenises bytes in their own encoding. Reference: the same bytes converted whole to UTF-16
// first (by the encoding rules of the reader) and parsed as wide text. Both must give the same tree,
// code, line and column on the fuzz seeds, on generated files in every encoding and on many mutations
// of them (markup, entities, NULs and broken UTF-8 sequences dropped in at random).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/win_system.h"
#include "tests/xml/xml_outline.h"
#include "xml/xml_reader.h"

namespace {

struct Parsed {
  XmlError error;
  int line;
  int column;
  std::u16string tree;
  bool operator==(const Parsed&) const = default;
};

std::string narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

std::ostream& operator<<(std::ostream& out, const Parsed& p) {
  return out << "code " << p.error << " at " << p.line << ":" << p.column << " "
             << narrow(p.tree).substr(0, 300);
}

Parsed parsedBuffer(const void* bytes, size_t size) {
  XmlParseResult result;
  XmlNode tree = XmlReader::parseBuffer(bytes, size, &result);
  return {result.error, result.line, result.column, outline(tree)};
}

unsigned unitAt(const std::string& bytes, size_t i) {
  return static_cast<unsigned char>(bytes[2 * i]) | static_cast<unsigned char>(bytes[2 * i + 1]) << 8;
}

bool isSixteenBit(const std::string& bytes) {
  if (bytes.size() < 2 || bytes.size() % 2 != 0) return false;
  size_t n = std::min<size_t>(bytes.size() / 2, 256);
  if (unitAt(bytes, 0) == 0xFEFF || unitAt(bytes, 0) == 0xFFFE) return true;
  size_t narrowUnits = 0;
  for (size_t i = 0; i < n; ++i) {
    if (unitAt(bytes, i) == 0) return true;
    narrowUnits += unitAt(bytes, i) <= 0xFF;
  }
  return narrowUnits > n / 2;
}

// The whole input to wide text first: 16-bit units (big-endian after FE FF), UTF-8 after its mark,
// else the default code page.
std::u16string wholeText(const std::string& bytes) {
  std::u16string text;
  if (isSixteenBit(bytes)) {
    bool bigEndian = bytes[0] == '\xFE' && bytes[1] == '\xFF';
    for (size_t i = 0; i < bytes.size() / 2; ++i) {
      unsigned u = unitAt(bytes, i);
      text += static_cast<char16_t>(bigEndian ? (u >> 8 | (u & 0xFF) << 8) : u);
    }
    return text[0] == 0xFEFF ? text.substr(1) : text;
  }
  size_t skip = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  if (bytes.size() == skip) return text;
  text.resize(bytes.size() - skip);
  int n = MultiByteToWideChar(skip ? CP_UTF8 : CP_ACP, 0, bytes.data() + skip, static_cast<int>(text.size()),
                              text.data(), static_cast<int>(text.size()));
  text.resize(n);
  return text;
}

Parsed reference(const std::string& bytes) {
  if (bytes.empty()) return {XmlErrorEmptyFile, 0, 0, u"(empty)"};
  std::u16string text = wholeText(bytes);
  XmlParseResult result;
  XmlNode tree = XmlReader::parseText(text.c_str(), &result);
  return {result.error, result.line, result.column, outline(tree)};
}

std::string utf16(const std::string& utf8, bool bigEndian) {
  std::u16string wide(utf8.size(), u'\0');
  wide.resize(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                                  static_cast<int>(wide.size())));
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t c : wide) {
    char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
    out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return out;
}

// A small file of the events layout with what the reader must get right in every encoding.
std::string generatedFile() {
  std::string out = "<?xml version=\"1.0\"?>\r\n<Festival>\r\n<PoiList>\r\n";
  for (int i = 0; i < 30; ++i) {
    out += "  <Poi id=\"" + std::to_string(i) + "\"><Position x='1' y=2/><Name> Площадь &amp; музей " +
           std::to_string(i) + " </Name></Poi>\r\n";
  }
  out += "</PoiList><Events>\r\n";
  for (int i = 0; i < 30; ++i) {
    out += "<Event id=\"" + std::to_string(i) +
           "\"><Date>18</Date><Time>10:00-12:30</Time><SmallInfo>Концерт<!-- c -->оркестра "
           "&#1055;&#x41F;</SmallInfo><FullInfo><![CDATA[<b>сырой</b>]]> Вечер &quot;Звезда&quot; "
           "&lt;бесплатно&gt; 𝄞 é \xC0\x80\xC1\xBF"
           " overlong Длинное слово</FullInfo><PRE> как есть "
           "</PRE></Event>\r\n";
  }
  return out + "</Events>\r\n</Festival>\r\n";
}

std::vector<std::string> baseInputs() {
  std::vector<std::string> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(QUELLAR_SOURCE_DIR "/fuzz/xml/seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string file = generatedFile();
  inputs.push_back("\xEF\xBB\xBF" + file);
  inputs.push_back(file);  // the default code page: every UTF-8 byte is a character of its own
  inputs.push_back(utf16(file, false));
  inputs.push_back(utf16(file, true));
  inputs.push_back(utf16(file, false).substr(2));
  return inputs;
}

// Replaces, inserts or removes a few bytes, favouring markup, entities, NULs and bytes of broken
// UTF-8 sequences.
std::string mutated(std::string s, std::mt19937& random) {
  static const char palette[] = {'<',    '>',    '&',    '/',    '?',    '!',    '"',    '\'',
                                 '=',    ' ',    '\n',   ';',    '#',    'x',    '-',    '[',
                                 ']',    '\0',   'a',    '\x80', '\xBF', '\xC0', '\xC1', '\xC3',
                                 '\xD0', '\xE0', '\xED', '\xF0', '\xF4', '\xFF', '\xFE'};
  int edits = 1 + static_cast<int>(random() % 4);
  for (int e = 0; e < edits && !s.empty(); ++e) {
    size_t at = random() % s.size();
    char c = palette[random() % sizeof palette];
    switch (random() % 4) {
      case 0:
        s[at] = c;
        break;
      case 1:
        s.insert(s.begin() + at, c);
        break;
      case 2:
        s.erase(at, 1 + random() % 3);
        break;
      default:
        s.resize(at);
        break;
    }
  }
  return s;
}

TEST(XmlDecodingTest, BytesParseAsTheirWholeWideText) {
  std::mt19937 random(515);
  int compared = 0;
  for (const std::string& base : baseInputs()) {
    EXPECT_EQ(parsedBuffer(base.data(), base.size()), reference(base));
    for (int i = 0; i < 400; ++i) {
      std::string input = mutated(base, random);
      Parsed expected = reference(input);
      ASSERT_EQ(parsedBuffer(input.data(), input.size()), expected) << "mutation " << i;
      ++compared;
    }
  }
  EXPECT_GT(compared, 0);
}

TEST(XmlDecodingTest, UnalignedSixteenBitBytesParseAlike) {
  std::string file = utf16(generatedFile(), false);
  std::string shifted = " " + file;
  EXPECT_EQ(parsedBuffer(shifted.data() + 1, file.size()), reference(file));
}

}  // namespace
