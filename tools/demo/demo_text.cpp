/*
 * Converts demo text between UTF-8 and UTF-16 and prepares content for the program. readTitles and
 * readPlaces turn the path into UTF-16 with fromUtf8, load the file through XmlReader or
 * EventCatalog, and hand back plain copies. historyPage and scalePositions work on strings in
 * memory and leave the files to the caller.
 */
#include "tools/demo/demo_text.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "content/event_catalog.h"
#include "xml/xml_reader.h"

namespace demo {

namespace {

// Appends one UTF-16 code unit, little-endian.
void putUnit(std::string& out, char16_t unit) {
  out.push_back(static_cast<char>(unit & 0xFF));
  out.push_back(static_cast<char>(unit >> 8));
}

// Multiplies the number that follows prefix (an attribute's name, equals sign and quote) in element.
void scaleAttribute(std::string& element, const char* prefix, int dpi) {
  size_t start = element.find(prefix);
  if (start == std::string::npos) return;
  start += std::strlen(prefix);
  // Steps over a minus sign, so that the digit scan starts behind it.
  size_t end = start + (start < element.size() && element[start] == '-');
  while (end < element.size() && std::isdigit(static_cast<unsigned char>(element[end]))) ++end;
  // No digits, or more than a map position can have: left as written.
  if (end == start || element[end - 1] == '-' || end - start > 9) return;
  long long value = std::stoll(element.substr(start, end - start));
  // Rounds to the nearest pixel on the magnitude, so both signs behave alike: at 144 dpi 15
  // becomes (2160 + 48) / 96 = 23, and -15 becomes -23. The nine-character limit above keeps the
  // product well within range.
  long long magnitude = ((value < 0 ? -value : value) * dpi + 48) / 96;
  element.replace(start, end - start, std::to_string(value < 0 ? -magnitude : magnitude));
}

}  // namespace

std::string toUtf8(const std::u16string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600.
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
  std::u16string file;
  if (!fromUtf8(path, file, error)) return false;
  XmlNode top = XmlReader::parseFile(file.c_str());
  out.clear();
  // The order of this list is the order of out, so callers can go by position.
  for (const char16_t* code : {u"ru", u"en", u"ge"}) {
    XmlNode language = top.findChild(code);
    auto text = [&](const char16_t* key) {
      XmlNode item = language.findChild(key);
      // An absent item reads as empty text, so it gets the same error as an empty one.
      const WCHAR* t = item.isEmpty() ? nullptr : item.text(0);
      return t ? toUtf8(t) : std::string();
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
  std::u16string file;
  if (!fromUtf8(path, file, error)) return false;
  EventCatalog* catalog = EventCatalog::instance();
  catalog->load(file.c_str());
  out.clear();
  // Copies the places out before the shared catalogue is destroyed; the next instance() call then
  // starts afresh.
  for (const Place& p : catalog->places()) out.push_back({p.id, p.x, p.y});
  EventCatalog::destroyInstance();
  if (out.empty()) error = path + ": no places";
  return !out.empty();
}

bool fromUtf8(const std::string& utf8, std::u16string& out, std::string& error) {
  out.clear();
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = utf8[i];
    // The lead byte tells the length; a continuation byte in its place gives 0 and is refused, as
    // is a sequence cut off by the end.
    int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > utf8.size()) {
      error = "not UTF-8 at byte " + std::to_string(i);
      return false;
    }
    // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    char32_t code = length == 1 ? c : c & (0x7F >> length);
    for (int k = 1; k < length; ++k) code = (code << 6) | (utf8[i + k] & 0x3F);
    i += length;
    if (code >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
  }
  return true;
}

std::string historyPage(const std::string& utf8, std::string& error) {
  std::u16string text;
  if (!fromUtf8(utf8, text, error)) return "";
  std::string out;
  // The byte order mark makes even an empty page two bytes long, so an empty result always means
  // an error.
  putUnit(out, 0xFEFF);
  for (char16_t unit : text) {
    // Dropping each carriage return and adding one before every line feed gives CR LF for both
    // kinds of input, never a doubled CR.
    if (unit == u'\r') continue;
    if (unit == u'\n') putUnit(out, u'\r');
    putUnit(out, unit);
  }
  return out;
}

std::string scalePositions(const std::string& events, int dpi) {
  std::string out;
  size_t at = 0;
  // Only numbers inside the tag change; the rest is copied as it stands. The tag is cut before its
  // ">", which goes out with the next stretch of text. An unclosed tag runs to the end of the
  // string.
  for (size_t tag; (tag = events.find("<Position", at)) != std::string::npos;) {
    size_t end = std::min(events.find('>', tag), events.size());
    std::string element = events.substr(tag, end - tag);
    scaleAttribute(element, " x=\"", dpi);
    scaleAttribute(element, " y=\"", dpi);
    out.append(events, at, tag - at);
    out += element;
    at = end;
  }
  out.append(events, at);
  return out;
}

}  // namespace demo
