// The encodings of the XML reader's input: each converts a run of its units (UTF-16, UTF-8 or the
// default 8-bit code page) to UTF-16 straight into the document's arena and counts the UTF-16 units of
// a run, and the vector searches the tokenizer and the conversions share. Private to the reader.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/win_system.h"
#include "xml/xml_utf8_blocks.h"

namespace xml_detail {

// ---- Searching -------------------------------------------------------------------------------

// The first unit in [p, end) equal to a or b, or end; a vector at a time where there is one.
template <class Unit>
const Unit* findEither(const Unit* p, const Unit* end, Unit a, Unit b) {
#if defined(__SSE2__)
  constexpr size_t kLanes = 16 / sizeof(Unit);
  const __m128i va =
      sizeof(Unit) == 1 ? _mm_set1_epi8(static_cast<char>(a)) : _mm_set1_epi16(static_cast<short>(a));
  const __m128i vb =
      sizeof(Unit) == 1 ? _mm_set1_epi8(static_cast<char>(b)) : _mm_set1_epi16(static_cast<short>(b));
  while (static_cast<size_t>(end - p) >= kLanes) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i hit = sizeof(Unit) == 1 ? _mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb))
                                    : _mm_or_si128(_mm_cmpeq_epi16(x, va), _mm_cmpeq_epi16(x, vb));
    if (int mask = _mm_movemask_epi8(hit))
      return p + std::countr_zero(static_cast<unsigned>(mask)) / sizeof(Unit);
    p += kLanes;
  }
#else
  // A word at a time: skip words with no lane equal to a or b, then find the unit one at a time.
  constexpr size_t kLanes = 8 / sizeof(Unit);
  constexpr uint64_t kOnes = sizeof(Unit) == 1 ? 0x0101010101010101u : 0x0001000100010001u;
  constexpr uint64_t kHighs = kOnes << (8 * sizeof(Unit) - 1);
  const uint64_t va = kOnes * a, vb = kOnes * b;
  for (; static_cast<size_t>(end - p) >= kLanes; p += kLanes) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    uint64_t x = word ^ va, y = word ^ vb;
    if (((x - kOnes) & ~x & kHighs) | ((y - kOnes) & ~y & kHighs)) break;
  }
#endif
  while (p < end && *p != a && *p != b) ++p;
  return p;
}

// ---- Encodings -------------------------------------------------------------------------------

// Each encoding converts a run of its units to UTF-16 (at most one unit out per unit in) and counts the
// UTF-16 units of a run. Runs always start and end at ASCII markup or at the end of the input, where
// every decoder is between two characters, so converting runs gives what converting the whole would.

// Widens the ASCII units at the front of [s, s + n) into out, up to the first "&" when kStopAtAmp is
// set; answers how many. A vector (or a word) at a time; the vector may write up to 16 units into out
// whatever it answers: the callers' room always holds them, since no encoding gives more units than it
// takes bytes.
template <bool kStopAtAmp = false>
[[gnu::always_inline]] inline size_t widenAscii(const unsigned char* s, size_t n, char16_t* out) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i amp = _mm_set1_epi8('&');
  for (; i + 16 <= n; i += 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(x, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(x, zero));
    int mask = _mm_movemask_epi8(kStopAtAmp ? _mm_or_si128(x, _mm_cmpeq_epi8(x, amp)) : x);
    if (mask) return i + std::countr_zero(static_cast<unsigned>(mask));
  }
#else
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, s + i, 8);
    uint64_t amps = word ^ 0x2626262626262626u;
    if (word & 0x8080808080808080u) break;
    if (kStopAtAmp && ((amps - 0x0101010101010101u) & ~amps & 0x8080808080808080u)) break;
    for (int k = 0; k < 8; ++k) out[i + k] = s[i + k];
  }
#endif
  while (i < n && s[i] < 0x80 && !(kStopAtAmp && s[i] == u'&')) out[i] = s[i], ++i;
  return i;
}

// What a conversion up to an "&" read and wrote.
struct Converted {
  size_t read;
  size_t written;
};

// Converts [s, s + n) up to its first "&" by searching for it first.
template <class Encoding, class Unit = typename Encoding::Unit>
Converted convertToAmpBySearch(const Unit* s, size_t n, char16_t* out) {
  size_t read = findEither<Unit>(s, s + n, u'&', u'&') - s;
  return {read, Encoding::convert(s, read, out)};
}

// Widens [s, s + n) into out when it is short and all ASCII, as names and values nearly always are;
// answers whether it did.
[[gnu::always_inline]] inline bool widenShortAscii(const unsigned char* s, size_t n, char16_t* out) {
  if (n > 16) return false;
  unsigned high = 0;
  for (size_t i = 0; i < n; ++i) high |= out[i] = s[i];
  return high < 0x80;
}

// Where the non-ASCII units from s[i] on end.
inline size_t nonAsciiEnd(const unsigned char* s, size_t n, size_t i) {
  while (i < n && s[i] >= 0x80) ++i;
  return i;
}

struct Utf16Units {
  using Unit = char16_t;
  static size_t convert(const char16_t* s, size_t n, char16_t* out) {
    if (n > 16) {
      std::memcpy(out, s, n * sizeof(char16_t));
      return n;
    }
    for (size_t i = 0; i < n; ++i) out[i] = s[i];  // names and short values: no call
    return n;
  }
  static size_t count(const char16_t*, size_t n) { return n; }
  static Converted convertToAmp(const char16_t* s, size_t n, char16_t* out) {
    return convertToAmpBySearch<Utf16Units>(s, n, out);
  }
};

// UTF-8: blocks of ASCII and two-byte sequences by the vector decoder where the machine has one;
// ASCII and well-formed two- and three-byte sequences here; anything else (four-byte sequences,
// ill-formed ones) by the platform's conversion, up to the next ASCII byte.
struct Utf8Units {
  using Unit = unsigned char;
  static size_t convert(const unsigned char* s, size_t n, char16_t* out) {
    if (widenShortAscii(s, n, out)) return n;
    return run<false>(s, n, out).written;
  }
  // Converts up to the first "&" in the same pass.
  static Converted convertToAmp(const unsigned char* s, size_t n, char16_t* out) {
    return run<true>(s, n, out);
  }

  // With blocks null, all of it here.
  template <bool kStopAtAmp>
  static Converted run(const unsigned char* s, size_t n, char16_t* out,
                       Utf8Blocks blocks = fastestUtf8Blocks()) {
    size_t i = 0, o = 0, vectorFrom = 0;
    while (i < n) {
      if (blocks && i >= vectorFrom && n - i >= 16) {
        size_t written = 0;
        i += blocks(s + i, n - i, out + o, kStopAtAmp, &written);
        o += written;
        vectorFrom = i + 16;  // the block it refused is left to the steps below
        if (i == n) break;
      }
      unsigned b0 = s[i];
      if (b0 < 0x80) {
        // A lone blank between words by itself, longer ASCII a vector at a time.
        if (kStopAtAmp && b0 == u'&') break;
        out[o++] = static_cast<char16_t>(b0);
        ++i;
        if (i < n && s[i] < 0x80) {
          size_t ascii = widenAscii<kStopAtAmp>(s + i, n - i, out + o);
          i += ascii, o += ascii;
        }
        continue;
      }
      if (b0 >= 0xC2 && b0 < 0xE0 && i + 1 < n && (s[i + 1] & 0xC0) == 0x80) {
        // The first of a two-byte run here, the rest of it eight or four at a time.
        out[o++] = static_cast<char16_t>((b0 & 0x1F) << 6 | (s[i + 1] & 0x3F));
        i += 2;
        size_t chars = widenTwoByteRun(s + i, n - i, out + o);
        i += 2 * chars, o += chars;
      } else if (isThreeByte(s, n, i)) {
        out[o++] = static_cast<char16_t>((b0 & 0x0F) << 12 | (s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F));
        i += 3;
      } else {
        size_t end = nonAsciiEnd(s, n, i);
        o += platformConvert(CP_UTF8, s + i, end - i, out + o);
        i = end;
      }
    }
    return {i, o};
  }
  // Decodes the two-byte sequences (Cyrillic, Greek, accented Latin) at the front of [s, s + n), eight
  // or four at a time; answers how many. Leads C0 and C1 would be overlong: their five payload bits
  // are below 2.
  [[gnu::always_inline]] static size_t widenTwoByteRun(const unsigned char* s, size_t n, char16_t* out) {
    if constexpr (std::endian::native != std::endian::little) return 0;
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i pattern = _mm_set1_epi16(static_cast<short>(0xC0E0)),
                  expected = _mm_set1_epi16(static_cast<short>(0x80C0));
    for (; i + 16 <= n; i += 16) {
      __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      __m128i shape = _mm_cmpeq_epi16(_mm_and_si128(x, pattern), expected);
      __m128i overlong = _mm_cmpeq_epi16(_mm_and_si128(x, _mm_set1_epi16(0x001E)), _mm_setzero_si128());
      if (_mm_movemask_epi8(_mm_andnot_si128(overlong, shape)) != 0xFFFF) break;
      __m128i units = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(x, _mm_set1_epi16(0x001F)), 6),
                                   _mm_and_si128(_mm_srli_epi16(x, 8), _mm_set1_epi16(0x003F)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i / 2), units);
    }
#endif
    for (; i + 8 <= n; i += 8) {
      uint64_t w;
      std::memcpy(&w, s + i, 8);
      if ((w & 0xC0E0C0E0C0E0C0E0u) != 0x80C080C080C080C0u) break;
      uint64_t leads = w & 0x001E001E001E001Eu;
      if ((leads - 0x0001000100010001u) & ~leads & 0x8000800080008000u) break;
      uint64_t units = (w & 0x001F001F001F001Fu) << 6 | (w >> 8 & 0x003F003F003F003Fu);
      std::memcpy(out + i / 2, &units, sizeof units);
    }
    return i / 2;
  }
  static size_t count(const unsigned char* s, size_t n) {
    if (isAscii(s, n)) return n;
    return MultiByteToWideChar(CP_UTF8, 0, reinterpret_cast<LPCSTR>(s), static_cast<int>(n), nullptr, 0);
  }
  static bool isAscii(const unsigned char* s, size_t n) {
    size_t i = 0;
    uint64_t high = 0;
    for (; i + 8 <= n; i += 8) {
      uint64_t word;
      std::memcpy(&word, s + i, 8);
      high |= word;
    }
    for (; i < n; ++i) high |= s[i];
    return (high & 0x8080808080808080u) == 0;
  }
  static bool isThreeByte(const unsigned char* s, size_t n, size_t i) {
    unsigned b0 = s[i];
    if (b0 < 0xE0 || b0 >= 0xF0 || i + 2 >= n) return false;
    unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80, hi = b0 == 0xED ? 0x9F : 0xBF;
    return s[i + 1] >= lo && s[i + 1] <= hi && (s[i + 2] & 0xC0) == 0x80;
  }
  static size_t platformConvert(UINT codePage, const unsigned char* s, size_t n, char16_t* out) {
    return MultiByteToWideChar(codePage, 0, reinterpret_cast<LPCSTR>(s), static_cast<int>(n), out,
                               static_cast<int>(n));
  }
};

// The default 8-bit code page: ASCII here, the rest by the platform's conversion, a byte to a unit.
struct CodePageUnits {
  using Unit = unsigned char;
  static size_t convert(const unsigned char* s, size_t n, char16_t* out) {
    if (widenShortAscii(s, n, out)) return n;
    size_t i = 0;
    while (i < n) {
      i += widenAscii(s + i, n - i, out + i);
      size_t end = nonAsciiEnd(s, n, i);
      if (end > i) Utf8Units::platformConvert(CP_ACP, s + i, end - i, out + i);
      i = end;
    }
    return n;
  }
  static size_t count(const unsigned char*, size_t n) { return n; }
  static Converted convertToAmp(const unsigned char* s, size_t n, char16_t* out) {
    return convertToAmpBySearch<CodePageUnits>(s, n, out);
  }
};

}  // namespace xml_detail
