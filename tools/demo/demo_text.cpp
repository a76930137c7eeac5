#include "tools/demo/demo_text.h"

#include <regex>

#include "content/event_catalog.h"
#include "xml/xml_reader.h"

namespace demo {

namespace {

std::u16string wide(const std::string& path) {
  return std::u16string(path.begin(), path.end());
}

// Appends one UTF-16 code unit, little-endian.
void putUnit(std::string& out, char16_t unit) {
  out.push_back(static_cast<char>(unit & 0xFF));
  out.push_back(static_cast<char>(unit >> 8));
}

}  // namespace

std::string toUtf8(const std::u16string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

bool readTitles(const std::string& path, std::vector<Titles>& out, std::string& error) {
  std::u16string file = wide(path);
  XmlNode top = XmlReader::parseFile(reinterpret_cast<LPCWSTR>(file.c_str()));
  out.clear();
  for (const char16_t* code : {u"ru", u"en", u"ge"}) {
    XmlNode language = top.findChild(reinterpret_cast<const WCHAR*>(code));
    auto text = [&](const char16_t* key) {
      XmlNode item = language.findChild(reinterpret_cast<const WCHAR*>(key));
      const WCHAR* t = item.isEmpty() ? nullptr : item.text(0);
      return t ? toUtf8(reinterpret_cast<const char16_t*>(t)) : std::string();
    };
    Titles t{text(u"festival"), text(u"dates"), text(u"motto")};
    if (t.festival.empty() || t.dates.empty() || t.motto.empty()) {
      error = path + ": language " + toUtf8(code) + " needs festival, dates and motto";
      return false;
    }
    out.push_back(t);
  }
  return true;
}

bool readPlaces(const std::string& path, std::vector<MapPlace>& out, std::string& error) {
  std::u16string file = wide(path);
  EventCatalog* catalog = EventCatalog::instance();
  catalog->load(reinterpret_cast<LPCWSTR>(file.c_str()));
  out.clear();
  for (const Place& p : catalog->places()) out.push_back({p.id, p.x, p.y});
  EventCatalog::destroyInstance();
  if (out.empty()) error = path + ": no places";
  return !out.empty();
}

std::string historyPage(const std::string& utf8, std::string& error) {
  std::string out;
  putUnit(out, 0xFEFF);
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = utf8[i];
    int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > utf8.size()) {
      error = "not UTF-8 at byte " + std::to_string(i);
      return "";
    }
    char32_t code = length == 1 ? c : c & (0x7F >> length);
    for (int k = 1; k < length; ++k) code = (code << 6) | (utf8[i + k] & 0x3F);
    i += length;
    if (code == '\r') continue;
    if (code == '\n') putUnit(out, u'\r');
    if (code >= 0x10000) {
      putUnit(out, static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
      putUnit(out, static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      putUnit(out, static_cast<char16_t>(code));
    }
  }
  return out;
}

std::string scalePositions(const std::string& events, int scale) {
  static const std::regex position(R"re((<Position\s+x=")(-?\d+)("\s+y=")(-?\d+)("))re");
  std::string out;
  auto last = events.cbegin();
  for (std::sregex_iterator it(events.begin(), events.end(), position), end; it != end; ++it) {
    const std::smatch& m = *it;
    out.append(last, m[0].first);
    out += m[1].str() + std::to_string(std::stoi(m[2].str()) * scale) + m[3].str() +
           std::to_string(std::stoi(m[4].str()) * scale) + m[5].str();
    last = m[0].second;
  }
  out.append(last, events.cend());
  return out;
}

}  // namespace demo
