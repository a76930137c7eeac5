// XmlReader: reading the input, the tokenizer over the input's own units (UTF-16, UTF-8 or the default
// 8-bit code page), entity decoding and the element parse. Only names, values, text runs and raw
// sections are converted to UTF-16, straight into the document's arena. The parse keeps its own stack
// of open elements instead of recursing.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/win_system.h"
#include "xml/xml_element.h"
#include "xml/xml_limits.h"

using xml_detail::XmlDocument;
using xml_detail::XmlElement;

namespace {

// ---- Character classes -----------------------------------------------------------------------

bool isSpace(unsigned c) {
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

bool endsText(unsigned c) {
  return c < 128 && kEndsText[c];
}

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

// Widens the ASCII units at the front of [s, s + n) into out; answers how many. A vector (or a word) at a
// time; the vector may write up to 16 units into out whatever it answers: the callers' room always
// holds them, since no encoding gives more units than it takes bytes.
[[gnu::always_inline]] inline size_t widenAscii(const unsigned char* s, size_t n, char16_t* out) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(x, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(x, zero));
    if (int mask = _mm_movemask_epi8(x)) return i + std::countr_zero(static_cast<unsigned>(mask));
  }
#else
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, s + i, 8);
    if (word & 0x8080808080808080u) break;
    for (int k = 0; k < 8; ++k) out[i + k] = s[i + k];
  }
#endif
  while (i < n && s[i] < 0x80) out[i] = s[i], ++i;
  return i;
}

// Where the non-ASCII units from s[i] on end.
size_t nonAsciiEnd(const unsigned char* s, size_t n, size_t i) {
  while (i < n && s[i] >= 0x80) ++i;
  return i;
}

struct Utf16Units {
  using Unit = char16_t;
  static size_t convert(const char16_t* s, size_t n, char16_t* out) {
    std::memcpy(out, s, n * sizeof(char16_t));
    return n;
  }
  static size_t count(const char16_t*, size_t n) { return n; }
};

// UTF-8: ASCII and well-formed two- and three-byte sequences here; anything else (four-byte sequences,
// ill-formed ones) by the platform's conversion, up to the next ASCII byte.
struct Utf8Units {
  using Unit = unsigned char;
  static size_t convert(const unsigned char* s, size_t n, char16_t* out) {
    size_t i = 0, o = 0;
    while (i < n) {
      unsigned b0 = s[i];
      if (b0 < 0x80) {
        // A lone blank between words by itself, longer ASCII a vector at a time.
        if (i + 1 == n || s[i + 1] >= 0x80) {
          out[o++] = static_cast<char16_t>(b0);
          ++i;
          continue;
        }
        size_t ascii = widenAscii(s + i, n - i, out + o);
        i += ascii, o += ascii;
        continue;
      }
      if (size_t chars = widenTwoByteRun(s + i, n - i, out + o)) {
        i += 2 * chars, o += chars;
        continue;
      }
      if (b0 >= 0xC2 && b0 < 0xE0 && i + 1 < n && (s[i + 1] & 0xC0) == 0x80) {
        out[o++] = static_cast<char16_t>((b0 & 0x1F) << 6 | (s[i + 1] & 0x3F));
        i += 2;
      } else if (isThreeByte(s, n, i)) {
        out[o++] = static_cast<char16_t>((b0 & 0x0F) << 12 | (s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F));
        i += 3;
      } else {
        size_t end = nonAsciiEnd(s, n, i);
        o += platformConvert(CP_UTF8, s + i, end - i, out + o);
        i = end;
      }
    }
    return o;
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
    return n == 0 ? 0
                  : MultiByteToWideChar(CP_UTF8, 0, reinterpret_cast<LPCSTR>(s), static_cast<int>(n), nullptr,
                                        0);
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
};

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

  Token<Unit> next() {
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
    const Unit* e = p;
    while (!endsText(at(e)) && !(at(e) == u'/' && at(e + 1) == u'>')) ++e;
    t.kind = TokenKind::Text;
    t.length = e - p;
    position_ = isSpace(at(e)) ? e + 1 : e;
    return t;
  }

 private:
  Token<Unit> finish(Token<Unit> t, TokenKind kind, size_t length) {
    t.kind = kind;
    t.length = length;
    position_ = t.start + length;
    return t;
  }

  // The partner of the quote at p before any "<" and the end, or null. Linear over a parse: a search
  // that fails leaves no quote of its kind before the "<" or the end it stopped at, where the tag ends.
  const Unit* closingQuote(const Unit* p) const {
    const unsigned quote = *p;
    const Unit* s = p + 1;
    while (at(s) != quote && at(s) != u'<' && at(s) != 0) ++s;
    return at(s) == quote ? s : nullptr;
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

unsigned asciiLower(unsigned c) {
  return c >= u'A' && c <= u'Z' ? c + 32 : c;
}

int digitValue(unsigned c, int base) {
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
    const Unit* amp = findEither<Unit>(s, end, u'&', u'&');
    o += Encoding::convert(s, amp - s, o);
    if (amp == end) return o - out;
    size_t used = decodeReference(amp, end, o++);
    if (used == 0) return -1;
    s = amp + used;
  }
}

// ---- The element parse -----------------------------------------------------------------------

enum class Answer { Continue, Closed, Stop };
enum class AttributeState { None, HaveName, HaveEquals };

struct TextRun {
  const char16_t* text;
  size_t length;
};

// One open element: where its call is, its name as written in the input, and its arrays while they grow.
template <class Unit>
struct Frame {
  XmlElement* element = nullptr;
  const Unit* sourceName = nullptr;
  size_t sourceLength = 0;
  bool inContent = false;
  AttributeState state = AttributeState::None;
  Token<Unit> pendingName;
  std::vector<XmlElement*> children;
  std::vector<TextRun> texts;
  std::vector<XmlRawSection> rawSections;
  std::vector<XmlAttribute> attributes;
  std::vector<XmlContentItem> content;
  // The last text run once a run after a comment was joined to it; it goes to the arena at the close.
  std::u16string joined;
  bool lastTextJoined = false;
};

template <class Encoding>
class Parser {
 public:
  using Unit = typename Encoding::Unit;
  using Token = ::Token<Unit>;
  using Frame = ::Frame<Unit>;

  Parser(const Unit* text, const Unit* end, XmlDocument* document)
      : text_(text), tokens_(text, end), document_(document) {}

  // Runs the whole parse; answers the nameless top node (one reference) and the code.
  XmlElement* run() {
    top_ = newElement(nullptr, 0, false, nullptr);
    frames_.emplace_back();
    frames_[0].element = top_;
    frames_[0].inContent = true;
    depth_ = 1;
    pendingRun_ = text_;
    for (;;) {
      Answer answer = step(depth_ - 1);
      while (answer != Answer::Continue) {
        closeFrame(depth_ - 1);
        if (--depth_ == 0) return top_;
        answer = afterChild(depth_ - 1, answer);
      }
    }
  }

  XmlError code() const { return code_; }
  void setCode(XmlError code) { code_ = code; }
  // Where the error was found: the noted missing end tag for code 1, else where the tokenizer stopped.
  const Unit* errorPosition() const {
    return code_ == XmlErrorUnclosedElement ? missingEndTag_ : tokens_.position();
  }

 private:
  Answer step(int f) { return frames_[f].inContent ? stepContent(f) : stepTag(f); }

  Answer fail(XmlError code) {
    code_ = code;
    return Answer::Stop;
  }

  void noteMissingEndTag(const Unit* at) {
    code_ = XmlErrorUnclosedElement;
    missingEndTag_ = at;
  }

  Answer stepContent(int f) {
    tokens_.skipToMarkup();
    Token t = tokens_.next();
    switch (t.kind) {
      case TokenKind::RawSectionStart:
        if (!storePendingRun(f, t.start)) return Answer::Stop;
        return readRawSection(f, t.rawKind) ? Answer::Continue : Answer::Stop;
      case TokenKind::TagStart:
      case TokenKind::DeclarationStart:
        return openChild(f, t.kind == TokenKind::DeclarationStart, t.start);
      case TokenKind::EndTagStart:
        return readEndTag(f, t.start);
      case TokenKind::EndOfInput: {
        XmlElement* e = frames_[f].element;
        if (!e->isDeclaration && e != top_) noteMissingEndTag(t.start);
        storePendingRun(f, t.start);
        return Answer::Stop;
      }
      default:
        return Answer::Continue;  // unreachable: skipToMarkup stops only at "<" or the end
    }
  }

  Answer openChild(int f, bool declaration, const Unit* at) {
    if (!storePendingRun(f, at)) return Answer::Stop;
    Token name = tokens_.next();
    if (name.kind != TokenKind::Text) return fail(XmlErrorBadTagName);
    if (depth_ > xml_limits::kMaxDepth) return fail(XmlErrorTooDeep);
    if (document_->elements > xml_limits::kMaxElements) return fail(XmlErrorCannotDecode);
    Frame& parent = frames_[f];
    XmlElement* child = newElement(name.start, name.length, declaration, parent.element);
    parent.content.push_back({XmlContentKind::Child, static_cast<int>(parent.children.size())});
    parent.children.push_back(child);
    if (frames_.size() == static_cast<size_t>(depth_)) frames_.emplace_back();
    Frame& frame = frames_[depth_++];
    frame.element = child;
    frame.sourceName = name.start;
    frame.sourceLength = name.length;
    frame.inContent = false;
    frame.state = AttributeState::None;
    return Answer::Continue;
  }

  Answer readEndTag(int f, const Unit* at) {
    if (!storePendingRun(f, at)) return Answer::Stop;
    Token name = tokens_.next();
    if (name.kind != TokenKind::Text || tokens_.next().kind != TokenKind::TagEnd)
      return fail(XmlErrorBadEndTag);
    pendingRun_ = tokens_.position();
    if (!matches(frames_[f], name)) {
      noteMissingEndTag(at);
      pendingEndTag_ = name;
    }
    return Answer::Closed;
  }

  // A child's call answered: a pending end tag closes this element too, and stops at the top.
  Answer afterChild(int f, Answer answer) {
    if (answer == Answer::Stop) return Answer::Stop;
    if (!pendingEndTag_.start) return Answer::Continue;
    if (frames_[f].element == top_) return fail(XmlErrorUnmatchedEndTag);
    if (matches(frames_[f], pendingEndTag_)) pendingEndTag_ = Token();
    return Answer::Closed;
  }

  Answer stepTag(int f) {
    Frame& frame = frames_[f];
    for (;;) {
      Token t = tokens_.next();
      switch (frame.state) {
        case AttributeState::None:
          if (t.kind == TokenKind::Text) {
            frame.pendingName = t;
            frame.state = AttributeState::HaveName;
            continue;
          }
          if (t.kind == TokenKind::TagEnd) return enterContent(frame);
          if (t.kind == TokenKind::ShortClose) {
            pendingRun_ = tokens_.position();
            return Answer::Closed;
          }
          return fail(XmlErrorBadTagToken);
        case AttributeState::HaveName:
          if (t.kind == TokenKind::Text) {
            if (!addAttribute(frame, frame.pendingName, nullptr)) return Answer::Stop;
            frame.pendingName = t;
            continue;
          }
          if (t.kind == TokenKind::Equals) {
            frame.state = AttributeState::HaveEquals;
            continue;
          }
          if (t.kind == TokenKind::TagEnd || t.kind == TokenKind::ShortClose)
            return endTagAfterName(frame, t);
          return fail(XmlErrorBadTagToken);
        case AttributeState::HaveEquals:
          if (t.kind != TokenKind::Text && t.kind != TokenKind::QuotedText) return fail(XmlErrorBadTagToken);
          if (!addValuedAttribute(frame, t)) return Answer::Stop;
          frame.state = AttributeState::None;
          continue;
      }
    }
  }

  Answer enterContent(Frame& frame) {
    pendingRun_ = tokens_.position();
    frame.inContent = true;
    return Answer::Continue;
  }

  // ">" or "/>" right after a name: a declaration drops the "?" of its "?>", and one nested in an element
  // is closed by it.
  Answer endTagAfterName(Frame& frame, const Token& t) {
    bool closes = t.kind == TokenKind::ShortClose;
    Token name = frame.pendingName;
    XmlElement* e = frame.element;
    if (e->isDeclaration && name.length > 0 && name.start[name.length - 1] == u'?') {
      --name.length;
      if (e->parent && e->parent->parent) closes = true;
    }
    if (name.length > 0 && !addAttribute(frame, name, nullptr)) return Answer::Stop;
    frame.state = AttributeState::None;
    if (!closes) return enterContent(frame);
    pendingRun_ = tokens_.position();
    return Answer::Closed;
  }

  // Stores an attribute with its value decoded; false, with the code set, for a bad entity or one item
  // too many.
  bool addValuedAttribute(Frame& frame, const Token& t) {
    if (!countItem()) return false;
    const Unit* s = t.start;
    size_t length = t.length;
    if (t.kind == TokenKind::QuotedText) {
      ++s;
      length -= 2;
    } else if (frame.element->isDeclaration && s[length - 1] == u'?') {
      --length;
    }
    const WCHAR* name = copyString(frame.pendingName.start, frame.pendingName.length);
    const WCHAR* value = decodedString(s, length);
    if (!value) return false;
    frame.attributes.push_back({name, value});
    return true;
  }

  bool addAttribute(Frame& frame, const Token& name, const WCHAR* value) {
    if (!countItem()) return false;
    frame.attributes.push_back({copyString(name.start, name.length), value});
    return true;
  }

  // Counts one attribute, raw section or text run against the limit; false, with the code set, beyond it.
  bool countItem() {
    if (++items_ <= xml_limits::kMaxItems) return true;
    code_ = XmlErrorCannotDecode;
    return false;
  }

  // Stores a raw section; false, with the code set, when it is not closed or is one item too many.
  bool readRawSection(int f, int kind) {
    const Unit* start = tokens_.position();
    const char16_t* close = kRawKinds[kind].close;
    if (kind == kDoctype) {
      const Unit* p = start;
      while (tokens_.at(p) && tokens_.at(p) != u'>' && tokens_.at(p) != u'<') ++p;
      if (tokens_.at(p) == u'<') close = kDoctypeSubsetClose;
    }
    const Unit* end = tokens_.findMark(start, close);
    if (!end) {
      code_ = XmlErrorUnclosedRawSection;
      return false;
    }
    if (!countItem()) return false;
    Frame& frame = frames_[f];
    frame.content.push_back({XmlContentKind::RawSection, static_cast<int>(frame.rawSections.size())});
    frame.rawSections.push_back({copyString(start, end - start), kRawKinds[kind].open, close});
    tokens_.moveTo(end + std::char_traits<char16_t>::length(close));
    pendingRun_ = tokens_.position();
    return true;
  }

  // Stores the pending text run, ending at end, into the element of frame f; false, with the code set, for
  // a bad entity or one item too many.
  bool storePendingRun(int f, const Unit* end) {
    const Unit* s = pendingRun_;
    if (!s) return true;
    pendingRun_ = nullptr;
    while (s < end && isSpace(*s)) ++s;
    while (end > s && isSpace(end[-1])) --end;
    if (s == end) return true;
    if (!countItem()) return false;
    size_t n = 0;
    const WCHAR* run = decodedString(s, end - s, &n);
    if (!run) return false;
    Frame& frame = frames_[f];
    if (followsTextAndComment(frame)) {
      frame.rawSections.pop_back();
      frame.content.pop_back();
      if (!frame.lastTextJoined) frame.joined.assign(frame.texts.back().text, frame.texts.back().length);
      frame.joined.append(run, n);
      frame.lastTextJoined = true;
      return true;
    }
    flushJoined(frame);
    frame.content.push_back({XmlContentKind::Text, static_cast<int>(frame.texts.size())});
    frame.texts.push_back({run, static_cast<size_t>(n)});
    return true;
  }

  static bool followsTextAndComment(const Frame& frame) {
    size_t n = frame.content.size();
    return n >= 2 && frame.content[n - 2].kind == XmlContentKind::Text &&
           frame.content[n - 1].kind == XmlContentKind::RawSection &&
           frame.rawSections.back().openMark == kRawKinds[kComment].open;
  }

  void flushJoined(Frame& frame) {
    if (!frame.lastTextJoined) return;
    char16_t* text = document_->arena.allocate<char16_t>(frame.joined.size() + 1);
    Utf16Units::convert(frame.joined.data(), frame.joined.size(), text);
    text[frame.joined.size()] = 0;
    frame.texts.back() = {text, frame.joined.size()};
    frame.lastTextJoined = false;
  }

  // The element is complete (closed, or the parse stopped inside it): its arrays go to the arena.
  void closeFrame(int f) {
    Frame& frame = frames_[f];
    flushJoined(frame);
    XmlElement* e = frame.element;
    e->children = moveToArena(frame.children, e->childCount);
    e->rawSections = moveToArena(frame.rawSections, e->rawSectionCount);
    e->attributes = moveToArena(frame.attributes, e->attributeCount);
    e->content = moveToArena(frame.content, e->contentCount);
    e->textCount = static_cast<int>(frame.texts.size());
    e->texts = document_->arena.allocate<const WCHAR*>(frame.texts.size());
    for (size_t i = 0; i < frame.texts.size(); ++i) e->texts[i] = frame.texts[i].text;
    frame.texts.clear();
    frame.joined.clear();
  }

  template <class T>
  T* moveToArena(std::vector<T>& items, int& count) {
    count = static_cast<int>(items.size());
    T* out = document_->arena.allocate<T>(items.size());
    if (!items.empty()) std::memcpy(static_cast<void*>(out), items.data(), items.size() * sizeof(T));
    items.clear();
    return out;
  }

  // The run converted to UTF-16 in the arena, NUL-terminated, its length in units into *length.
  const WCHAR* copyString(const Unit* s, size_t count, size_t* length = nullptr) {
    char16_t* out = document_->arena.allocate<char16_t>(count + 1);
    size_t n = Encoding::convert(s, count, out);
    return finishString(out, count, n, length);
  }

  // The same with entities decoded; null, with the code set, for a bad entity.
  const WCHAR* decodedString(const Unit* s, size_t count, size_t* length = nullptr) {
    char16_t* out = document_->arena.allocate<char16_t>(count + 1);
    ptrdiff_t n = decodeEntities<Encoding>(s, count, out);
    if (n < 0) {
      code_ = XmlErrorBadEntity;
      return nullptr;
    }
    return finishString(out, count, n, length);
  }

  const WCHAR* finishString(char16_t* out, size_t room, size_t n, size_t* length) {
    out[n] = 0;
    document_->arena.shrinkLast(out, room + 1, n + 1);
    if (length) *length = n;
    return out;
  }

  XmlElement* newElement(const Unit* name, size_t length, bool declaration, XmlElement* parent) {
    // Field by field: the arrays and their counts are set again when the element closes.
    XmlElement* e = document_->arena.allocate<XmlElement>(1);
    e->childCount = e->textCount = e->rawSectionCount = e->attributeCount = e->contentCount = 0;
    e->children = nullptr;
    e->texts = nullptr;
    e->rawSections = nullptr;
    e->attributes = nullptr;
    e->content = nullptr;
    e->references = 1;  // the parent's entry, or the parser's hold on the top node
    e->document = document_;
    e->name = name ? copyString(name, length, &e->nameLength) : nullptr;
    e->parent = parent;
    e->isDeclaration = declaration;
    ++document_->elements;
    return e;
  }

  // End tags match ignoring letter case; the nameless top node matches none. Names written alike are
  // compared as written; others in UTF-16.
  bool matches(const Frame& frame, const Token& name) {
    const XmlElement* e = frame.element;
    if (!e->name) return false;
    if (frame.sourceLength == name.length &&
        std::equal(name.start, name.start + name.length, frame.sourceName))
      return true;
    scratch_.resize(name.length + 1);
    size_t n = Encoding::convert(name.start, name.length, scratch_.data());
    return n == e->nameLength && _wcsnicmp(e->name, scratch_.data(), n) == 0;
  }

  const Unit* text_;
  Tokenizer<Unit> tokens_;
  XmlDocument* document_;
  XmlElement* top_ = nullptr;
  std::vector<Frame> frames_;
  int depth_ = 0;
  size_t items_ = 0;
  const Unit* pendingRun_ = nullptr;
  Token pendingEndTag_;
  const Unit* missingEndTag_ = nullptr;
  XmlError code_ = XmlErrorNone;
  std::u16string scratch_;
};

// ---- Results ---------------------------------------------------------------------------------

// Line and column of at in the text: 1 plus the line feeds before it, 1 plus the UTF-16 units since the
// last one.
template <class Encoding, class Unit = typename Encoding::Unit>
void fillResult(XmlParseResult* result, XmlError code, const Unit* text, const Unit* at) {
  if (!result) return;
  *result = XmlParseResult{code, 0, 0};
  if (code == XmlErrorNone || !at) return;
  int line = 1;
  const Unit* lineStart = text;
  for (const Unit* p = findEither<Unit>(text, at, u'\n', u'\n'); p < at;
       p = findEither<Unit>(p + 1, at, u'\n', u'\n'))
    ++line, lineStart = p + 1;
  result->line = line;
  result->column = static_cast<int>(Encoding::count(lineStart, at - lineStart)) + 1;
}

XmlNode failure(XmlParseResult* result, XmlError code) {
  if (result) *result = XmlParseResult{code, 0, 0};
  return XmlNode();
}

}  // namespace

// ---- Parsing units ---------------------------------------------------------------------------

// Parses the text [text, end) of one encoding; the text ends early at a zero unit.
template <class Encoding>
XmlNode XmlReader::parseUnits(const void* start, const void* stop, XmlParseResult* result) {
  using Unit = typename Encoding::Unit;
  const auto* text = static_cast<const Unit*>(start);
  const auto* end = static_cast<const Unit*>(stop);
  std::unique_ptr<XmlDocument> document;
  XmlElement* top = nullptr;
  XmlError code;
  const Unit* at;
  try {
    document = std::make_unique<XmlDocument>((end - text) * sizeof(Unit));
    Parser<Encoding> parser(text, end, document.get());
    top = parser.run();
    if (top->childCount == 0) parser.setCode(XmlErrorNoElement);
    code = parser.code();
    at = parser.errorPosition();
  } catch (const std::bad_alloc&) {
    return failure(result, XmlErrorCannotDecode);
  }
  fillResult<Encoding>(result, code, text, at);
  if (code != XmlErrorNone && code != XmlErrorUnclosedElement && code != XmlErrorNoElement) return XmlNode();
  bool onlyOneChild =
      top->childCount == 1 && top->textCount == 0 && top->rawSectionCount == 0 && top->attributeCount == 0;
  // From here the handles own the document: the last one to go frees it.
  XmlNode tree(onlyOneChild ? top->children[0] : top);
  document.release();
  xml_detail::releaseElement(top);  // the parser's hold
  return tree;
}

XmlNode XmlReader::parseText(const WCHAR* text, XmlParseResult* result) {
  if (!text) return failure(result, XmlErrorNoText);
  return parseUnits<Utf16Units>(text, text + wcslen16(text), result);
}

namespace {

bool isSixteenBit(const unsigned char* bytes, size_t size) {
  if (size < 2 || size % 2 != 0) return false;
  auto unitAt = [bytes](size_t i) { return unsigned{bytes[2 * i]} | unsigned{bytes[2 * i + 1]} << 8; };
  size_t n = size / 2 < 256 ? size / 2 : 256;
  if (unitAt(0) == 0xFEFF || unitAt(0) == 0xFFFE) return true;
  size_t narrow = 0;
  for (size_t i = 0; i < n; ++i) {
    unsigned unit = unitAt(i);
    if (unit == 0) return true;
    if (unit <= 0xFF) ++narrow;
  }
  return narrow > n / 2;
}

// 16-bit text is little-endian, or big-endian after the bytes FE FF.
bool needsSwap(const unsigned char* bytes) {
  bool bigEndian = bytes[0] == 0xFE && bytes[1] == 0xFF;
  return bigEndian != (std::endian::native == std::endian::big);
}

void swapUnits(char16_t* units, size_t count) {
  for (size_t i = 0; i < count; ++i) units[i] = static_cast<char16_t>(units[i] << 8 | units[i] >> 8);
}

}  // namespace

XmlNode XmlReader::parseBytes(unsigned char* owned, const unsigned char* bytes, size_t size,
                              XmlParseResult* result) {
  if (!isSixteenBit(bytes, size)) {
    bool utf8 = size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
    if (utf8) return parseUnits<Utf8Units>(bytes + 3, bytes + size, result);
    return parseUnits<CodePageUnits>(bytes, bytes + size, result);
  }
  // 16-bit units are read in place when they are aligned and in this machine's order, else from a copy
  // that is (unless the bytes are the reader's own, which are aligned and may be swapped in place).
  std::unique_ptr<char16_t[]> copy;
  size_t count = size / 2;
  bool swap = needsSwap(bytes);
  if (!owned && (swap || reinterpret_cast<uintptr_t>(bytes) % alignof(char16_t) != 0)) {
    copy.reset(new (std::nothrow) char16_t[count]);
    if (!copy) return failure(result, XmlErrorCannotDecode);
    std::memcpy(copy.get(), bytes, size);
    owned = reinterpret_cast<unsigned char*>(copy.get());
  }
  const auto* units = reinterpret_cast<const char16_t*>(owned ? owned : bytes);
  if (swap) swapUnits(reinterpret_cast<char16_t*>(owned), count);
  const char16_t* text = units[0] == 0xFEFF ? units + 1 : units;
  return parseUnits<Utf16Units>(text, units + count, result);
}

XmlNode XmlReader::parseBuffer(const void* bytes, size_t size, XmlParseResult* result) {
  if (!bytes || size == 0) return failure(result, XmlErrorEmptyFile);
  if (size > xml_limits::kMaxInputBytes) return failure(result, XmlErrorCannotDecode);
  return parseBytes(nullptr, static_cast<const unsigned char*>(bytes), size, result);
}

// One read of the whole file into one buffer, aligned for 16-bit units, parsed and released.
XmlNode XmlReader::parseFile(LPCWSTR path, XmlParseResult* result) {
  HANDLE file =
      CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return failure(result, XmlErrorCannotOpen);
  DWORD high = 0;
  SetLastError(ERROR_SUCCESS);
  DWORD low = GetFileSize(file, &high);
  XmlError code = XmlErrorNone;
  std::unique_ptr<char16_t[]> buffer;
  DWORD read = 0;
  if (low == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) {
    code = XmlErrorCannotOpen;
  } else if (low == 0 && high == 0) {
    code = XmlErrorEmptyFile;
  } else if (high != 0 || low > xml_limits::kMaxInputBytes ||
             !(buffer.reset(new (std::nothrow) char16_t[low / 2 + 1]), buffer)) {
    code = XmlErrorCannotDecode;
  } else if (!ReadFile(file, buffer.get(), low, &read, nullptr)) {
    code = XmlErrorCannotOpen;
  } else if (read == 0) {
    code = XmlErrorEmptyFile;
  }
  CloseHandle(file);
  if (code != XmlErrorNone) return failure(result, code);
  auto* bytes = reinterpret_cast<unsigned char*>(buffer.get());
  return parseBytes(bytes, bytes, read, result);
}
