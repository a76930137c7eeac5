// Code pages: UTF-8 and Windows-1251 to UTF-16 and back, and the case folding behind the
// case-insensitive comparisons. Table-driven; no locale is consulted.
#include "platform/formats/code_page.h"

#include <cstddef>

namespace plat {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Windows-1251 bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F. 0x98 is unassigned and gives U+FFFD.
constexpr char16_t kCp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
};

// Decodes one UTF-8 sequence at s[i]; answers the bytes taken and the code point, or U+FFFD for
// the maximal ill-formed subpart (valid is then cleared).
size_t decodeUtf8(const unsigned char* s, size_t n, size_t i, char32_t& cp, bool& valid) {
  unsigned char b0 = s[i];
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  size_t need;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 < 0xE0) {
    need = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 < 0xF0) {
    need = 2;
    if (b0 == 0xE0) lo = 0xA0;  // overlong
    if (b0 == 0xED) hi = 0x9F;  // surrogates
    cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 < 0xF5) {
    need = 3;
    if (b0 == 0xF0) lo = 0x90;  // overlong
    if (b0 == 0xF4) hi = 0x8F;  // above U+10FFFF
    cp = b0 & 0x07;
  } else {
    cp = kReplacement;
    valid = false;
    return 1;
  }
  for (size_t k = 1; k <= need; ++k) {
    if (i + k >= n || s[i + k] < lo || s[i + k] > hi) {
      cp = kReplacement;
      valid = false;
      return k;
    }
    cp = (cp << 6) | (s[i + k] & 0x3F);
    lo = 0x80;
    hi = 0xBF;
  }
  return need + 1;
}

// Writes the code point at out[n] on, answering the units written.
size_t putUtf16(char16_t* out, char32_t cp) {
  if (cp < 0x10000) {
    out[0] = static_cast<char16_t>(cp);
    return 1;
  }
  cp -= 0x10000;
  out[0] = static_cast<char16_t>(0xD800 + (cp >> 10));
  out[1] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  return 2;
}

}  // namespace

size_t utf8Decode(std::string_view text, char16_t* out, bool& valid) {
  auto s = reinterpret_cast<const unsigned char*>(text.data());
  size_t n = 0;
  for (size_t i = 0; i < text.size();) {
    if (s[i] < 0x80) {
      out[n++] = s[i++];
      continue;
    }
    char32_t cp;
    i += decodeUtf8(s, text.size(), i, cp, valid);
    n += putUtf16(out + n, cp);
  }
  return n;
}

size_t cp1251Decode(std::string_view text, char16_t* out, bool& valid) {
  for (size_t i = 0; i < text.size(); ++i) {
    auto b = static_cast<unsigned char>(text[i]);
    char16_t c = b < 0x80 ? b : b < 0xC0 ? kCp1251High[b - 0x80] : static_cast<char16_t>(0x0410 + (b - 0xC0));
    if (c == kReplacement) valid = false;
    out[i] = c;
  }
  return text.size();
}

namespace {

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

bool utf16Encode(std::u16string_view text, std::string& out) {
  bool valid = true;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    bool high = c >= 0xD800 && c < 0xDC00;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xD800 && c < 0xE000) {
      c = kReplacement;
      valid = false;
    }
    appendUtf8(out, c);
  }
  return valid;
}

std::u16string utf8ToUtf16(std::string_view text) {
  std::u16string out(text.size(), u'\0');
  bool valid = true;
  out.resize(utf8Decode(text, out.data(), valid));
  return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
  std::string out;
  utf16Encode(text, out);
  return out;
}

char16_t foldCase(char16_t c) {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? c + 32 : c;
  if (c < 0x100) return (c >= 0xC0 && c <= 0xDE && c != 0xD7) ? c + 32 : c;
  if (c < 0x180) {
    if (c == 0x178) return 0xFF;
    if (c == 0x17F) return u's';
    // Pairs start on even code points, except 0x139..0x148 and 0x179..0x17E which start on odd ones;
    // 0x130, 0x131, 0x138 and 0x149 have no partner here.
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149) return c;
    bool oddCapitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    return (c % 2 == (oddCapitals ? 1 : 0)) ? c + 1 : c;
  }
  if (c >= 0x400 && c < 0x410) return c + 0x50;
  if (c >= 0x410 && c < 0x430) return c + 0x20;
  if (c == 0x4C0) return 0x4CF;
  bool evenPairs = (c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F);
  if (evenPairs) return (c % 2 == 0) ? c + 1 : c;
  if (c >= 0x4C1 && c <= 0x4CE) return (c % 2 == 1) ? c + 1 : c;
  return c;
}

}  // namespace plat
