// The XML reader's tokenizer over the input's own units: character classes, raw sections (doctype,
// comments, preformatted runs), the tokens of markup and text, entity decoding and the line and column
// of a position. Private to the reader.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "xml/xml_encodings.h"
#include "xml/xml_limits.h"

namespace xml_detail {

// ---- Character classes -----------------------------------------------------------------------

inline bool isSpace(unsigned c) {
  constexpr uint64_t kSpaces =
      uint64_t{1} << ' ' | uint64_t{1} << '\t' | uint64_t{1} << '\r' | uint64_t{1} << '\n';
  return c <= u' ' && (kSpaces >> c & 1);
}

// Characters that end a Text token (besides "/>"): blanks, markup and the terminating zero.
constexpr std::array<bool, 128> kEndsText = [] {
  std::array<bool, 128> table{};
  for (char c : {'\0', ' ', '\t', '\r', '\n', '<', '>', '='}) table[static_cast<unsigned char>(c)] = true;
  return table;
}();

// Characters that may end a Text token: those above and "/", which ends it when ">" follows.
constexpr std::array<bool, 128> kMayEndText = [] {
  std::array<bool, 128> table = kEndsText;
  table['/'] = true;
  return table;
}();

// Characters that start a Text token whatever follows: none of the above, and no quote (which may start
// quoted text instead).
constexpr std::array<bool, 128> kStartsPlainText = [] {
  std::array<bool, 128> table{};
  for (int c = 0; c < 128; ++c) table[c] = !kMayEndText[c] && c != '"' && c != '\'';
  return table;
}();

// ---- Raw sections ----------------------------------------------------------------------------

struct RawKind {
  const char16_t* open;
  const char16_t* close;
};
// Tried in this order, with exact letter case. The first three begin "<!", the last "<P".
constexpr RawKind kRawKinds[] = {
    {u"<![CDATA[", u"]]>"}, {u"<!DOCTYPE", u">"}, {u"<!--", u"-->"}, {u"<PRE>", u"</PRE>"}};
constexpr int kDoctype = 1;
constexpr int kComment = 2;
constexpr int kPre = 3;
constexpr const char16_t* kDoctypeSubsetClose = u"]>";

// ---- Tokenizer -------------------------------------------------------------------------------

enum class TokenKind {
  RawSectionStart,
  QuotedText,
  ShortClose,
  EndTagStart,
  DeclarationStart,
  TagStart,
  Equals,
  TagEnd,
  Text,
  EndOfInput
};

template <class Unit>
struct Token {
  TokenKind kind = TokenKind::EndOfInput;
  const Unit* start = nullptr;
  size_t length = 0;
  int rawKind = -1;
};

// The text is [text, end) and ends early at a zero unit; reads past it answer zero.
template <class Unit>
class Tokenizer {
 public:
  Tokenizer(const Unit* text, const Unit* end) : position_(text), end_(end) {}

  const Unit* position() const { return position_; }
  const Unit* end() const { return end_; }
  void moveTo(const Unit* position) { position_ = position; }
  Unit at(const Unit* p) const { return p < end_ ? *p : Unit{0}; }

  // In element content every token but markup is passed over, and none of them spans a "<", so the
  // next token that counts starts at the next "<" or at the end.
  void skipToMarkup() { position_ = findEither<Unit>(position_, end_, u'<', 0); }

  void skipBlanks() {
    while (position_ < end_ && isSpace(*position_)) ++position_;
  }

  // A Text token that starts right at the position with a character that can start nothing else, read
  // directly; else the next token by the full rules. Names and attributes nearly always start so.
  [[gnu::always_inline]] Token<Unit> nextText() {
    const Unit* p = position_;
    if (p == end_ || !(*p >= 128 || kStartsPlainText[*p])) return next();
    return text(p);
  }

  // Takes a ">" right at the position, or else the next token: whether it is TagEnd.
  bool nextIsTagEnd() {
    if (at(position_) != u'>') return next().kind == TokenKind::TagEnd;
    ++position_;
    return true;
  }

  // The partner of the quote at p before any "<" and the end, or null. Linear over a parse: a search
  // that fails leaves no quote of its kind before the "<" or the end it stopped at, where the tag ends.
  const Unit* closingQuote(const Unit* p) const {
    const unsigned quote = *p;
    const Unit* s = p + 1;
    while (s < end_ && *s != quote && *s != u'<' && *s != 0) ++s;
    return at(s) == quote ? s : nullptr;
  }

  // Length of mark when the text at p starts with it, else 0.
  size_t startsWith(const Unit* p, const char16_t* mark) const {
    size_t i = 0;
    for (; mark[i]; ++i)
      if (at(p + i) != mark[i]) return 0;
    return i;
  }

  // The first occurrence of mark from p on, or null when the text ends first.
  const Unit* findMark(const Unit* p, const char16_t* mark) const {
    for (;; ++p) {
      p = findEither<Unit>(p, end_, static_cast<Unit>(mark[0]), 0);
      if (at(p) == 0) return nullptr;
      if (startsWith(p, mark)) return p;
    }
  }

  [[gnu::always_inline]] Token<Unit> next() {
    const Unit* p = position_;
    while (isSpace(at(p))) ++p;
    Token<Unit> t;
    t.start = p;
    unsigned c = at(p);
    if (c == 0) return finish(t, TokenKind::EndOfInput, 0);
    if (c == u'<') {
      unsigned c1 = at(p + 1);
      if (c1 == u'!' || c1 == u'P') {
        for (int kind = c1 == u'!' ? 0 : kPre; kind <= (c1 == u'!' ? kComment : kPre); ++kind) {
          if (size_t n = startsWith(p, kRawKinds[kind].open)) {
            t.rawKind = kind;
            return finish(t, TokenKind::RawSectionStart, n);
          }
        }
      }
      if (c1 == u'/') return finish(t, TokenKind::EndTagStart, 2);
      if (c1 == u'?') return finish(t, TokenKind::DeclarationStart, 2);
      return finish(t, TokenKind::TagStart, 1);
    }
    if (c == u'"' || c == u'\'') {
      if (const Unit* close = closingQuote(p)) return finish(t, TokenKind::QuotedText, close - p + 1);
    }
    if (c == u'/' && at(p + 1) == u'>') return finish(t, TokenKind::ShortClose, 2);
    if (c == u'=') return finish(t, TokenKind::Equals, 1);
    if (c == u'>') return finish(t, TokenKind::TagEnd, 1);
    return text(p);
  }

 private:
  // The Text token at p: up to a blank, markup, "=", "/>" or the end; a blank after it is consumed.
  [[gnu::always_inline]] Token<Unit> text(const Unit* p) {
    const Unit* e = p;
    for (; e < end_; ++e) {
      unsigned c = *e;
      if (c < 128 && kMayEndText[c] && (c != u'/' || at(e + 1) == u'>')) break;
    }
    position_ = isSpace(at(e)) ? e + 1 : e;
    return Token<Unit>{TokenKind::Text, p, static_cast<size_t>(e - p)};
  }

  Token<Unit> finish(Token<Unit> t, TokenKind kind, size_t length) {
    t.kind = kind;
    t.length = length;
    position_ = t.start + length;
    return t;
  }

  const Unit* position_;
  const Unit* end_;
};

// ---- Entities --------------------------------------------------------------------------------

struct NamedEntity {
  const char16_t* name;  // after "&", with the ";"
  char16_t value;
};
constexpr NamedEntity kNamedEntities[] = {
    {u"amp;", u'&'}, {u"lt;", u'<'}, {u"gt;", u'>'}, {u"quot;", u'"'}, {u"apos;", u'\''}};

inline unsigned asciiLower(unsigned c) {
  return c >= u'A' && c <= u'Z' ? c + 32 : c;
}

inline int digitValue(unsigned c, int base) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (base == 16 && asciiLower(c) >= u'a' && asciiLower(c) <= u'f') return asciiLower(c) - u'a' + 10;
  return -1;
}

// Decodes the reference at s[0] == '&' within the run [s, end): the character into *out and the number
// of units read; 0 for a fault.
template <class Unit>
size_t decodeReference(const Unit* s, const Unit* end, char16_t* out) {
  const Unit* p = s + 1;
  if (p < end && *p == u'#') {
    ++p;
    int base = 10;
    if (p < end && (*p == u'x' || *p == u'X')) base = 16, ++p;
    const Unit* digits = p;
    uint32_t value = 0;
    for (; p < end && *p != u';'; ++p) {
      int d = digitValue(*p, base);
      if (d < 0) return 0;
      value = (value * base + d) & 0xFFFF;
    }
    if (p == end || p == digits) return 0;
    *out = static_cast<char16_t>(value);
    return p + 1 - s;
  }
  for (const NamedEntity& entity : kNamedEntities) {
    size_t i = 0;
    while (entity.name[i] && p + i < end && asciiLower(p[i]) == entity.name[i]) ++i;
    if (entity.name[i] == 0) {
      *out = entity.value;
      return i + 1;
    }
  }
  return 0;
}

// Converts the run [s, s + length) into out (room for length units) with its entities decoded; answers
// the units written, or -1 for a fault.
template <class Encoding, class Unit = typename Encoding::Unit>
ptrdiff_t decodeEntities(const Unit* s, size_t length, char16_t* out) {
  const Unit* end = s + length;
  char16_t* o = out;
  for (;;) {
    Converted part = Encoding::convertToAmp(s, end - s, o);
    s += part.read;
    o += part.written;
    if (s == end) return o - out;
    size_t used = decodeReference(s, end, o++);
    if (used == 0) return -1;
    s += used;
  }
}

// ---- Positions -------------------------------------------------------------------------------

// The line feeds in [p, end), where the text starts at begin: how many, with the last one into *last
// (left as it is when there is none). Without a feed, 64 bytes cost one test; the last few units are
// read in one vector that ends at end, when the text before p fills it.
template <class Unit>
int countLineFeeds(const Unit* begin, const Unit* p, const Unit* end, const Unit** last) {
  int feeds = 0;
#if defined(__SSE2__)
  constexpr size_t kLanes = 16 / sizeof(Unit);
  const __m128i lf = sizeof(Unit) == 1 ? _mm_set1_epi8('\n') : _mm_set1_epi16('\n');
  auto feedsAt = [lf](const Unit* q) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    return static_cast<unsigned>(
        _mm_movemask_epi8(sizeof(Unit) == 1 ? _mm_cmpeq_epi8(x, lf) : _mm_cmpeq_epi16(x, lf)));
  };
  auto add = [&](const Unit* q, unsigned mask) {
    *last = q + (31 - std::countl_zero(mask)) / sizeof(Unit);
    if (sizeof(Unit) == 2) mask &= 0x5555;   // one bit a unit
    for (; mask; mask &= mask - 1) ++feeds;  // a few feeds at most: cheaper than a popcount call
  };
  for (; static_cast<size_t>(end - p) >= 4 * kLanes; p += 4 * kLanes) {
    if ((feedsAt(p) | feedsAt(p + kLanes) | feedsAt(p + 2 * kLanes) | feedsAt(p + 3 * kLanes)) == 0) continue;
    for (const Unit* q = p; q < p + 4 * kLanes; q += kLanes)
      if (unsigned mask = feedsAt(q)) add(q, mask);
  }
  for (; static_cast<size_t>(end - p) >= kLanes; p += kLanes)
    if (unsigned mask = feedsAt(p)) add(p, mask);
  if (p < end && static_cast<size_t>(end - begin) >= kLanes) {
    const Unit* q = end - kLanes;
    if (unsigned mask = feedsAt(q) >> ((p - q) * sizeof(Unit))) add(p, mask);
    return feeds;
  }
#else
  (void)begin;
#endif
  for (; p < end; ++p)
    if (*p == u'\n') ++feeds, *last = p;
  return feeds;
}

// Line and column of points in the text, both 1-based: the line is 1 plus the line feeds before the
// point, the column 1 plus the UTF-16 units since the last one. Points asked for in increasing order
// cost one pass over the text in all; every point is at ASCII markup, so the units of the pieces between
// them add up to those of the whole line.
template <class Encoding>
class LineCounter {
 public:
  using Unit = typename Encoding::Unit;
  explicit LineCounter(const Unit* text) : text_(text), counted_(text) {}

  void at(const Unit* point, int& line, int& column) {
    const Unit* lastFeed = nullptr;
    if (int feeds = countLineFeeds(text_, counted_, point, &lastFeed)) {
      line_ += feeds;
      units_ = 0;
      counted_ = lastFeed + 1;
    }
    units_ += Encoding::count(counted_, point - counted_);
    counted_ = point;
    line = line_;
    column = static_cast<int>(units_) + 1;
  }

 private:
  const Unit* text_;
  const Unit* counted_;
  int line_ = 1;
  size_t units_ = 0;  // UTF-16 units from the last line start to counted_
};

}  // namespace xml_detail
