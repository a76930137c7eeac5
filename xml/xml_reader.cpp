// XmlReader: reading and decoding the input, the tokenizer, entity decoding and the element parse.
// The text is tokenized in place; only names, values, text runs and raw sections are copied out, into
// the document's arena. The parse keeps its own stack of open elements instead of recursing.
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/win_system.h"
#include "xml/xml_element.h"
#include "xml/xml_limits.h"

using xml_detail::XmlDocument;
using xml_detail::XmlElement;

namespace {

// ---- Character classes -----------------------------------------------------------------------

bool isSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Characters that end a Text token (besides "/>"): blanks, markup and the terminating zero.
constexpr std::array<bool, 128> kEndsText = [] {
  std::array<bool, 128> table{};
  for (char c : {'\0', ' ', '\t', '\r', '\n', '<', '>', '='}) table[static_cast<unsigned char>(c)] = true;
  return table;
}();

bool endsText(char16_t c) {
  return c < 128 && kEndsText[c];
}

// ---- Raw sections ----------------------------------------------------------------------------

struct RawKind {
  const char16_t* open;
  const char16_t* close;
};
// Tried in this order, with exact letter case.
constexpr RawKind kRawKinds[] = {
    {u"<![CDATA[", u"]]>"}, {u"<!DOCTYPE", u">"}, {u"<!--", u"-->"}, {u"<PRE>", u"</PRE>"}};
constexpr int kDoctype = 1;
constexpr int kComment = 2;
constexpr const char16_t* kDoctypeSubsetClose = u"]>";

// Length of mark when text starts with it, else 0. Stops at the first difference, so never reads past
// the terminating zero.
size_t startsWith(const char16_t* text, const char16_t* mark) {
  size_t i = 0;
  for (; mark[i]; ++i)
    if (text[i] != mark[i]) return 0;
  return i;
}

// The first occurrence of mark from text on, or null when the text ends first.
const char16_t* findMark(const char16_t* text, const char16_t* mark) {
  for (; *text; ++text)
    if (*text == mark[0] && startsWith(text, mark)) return text;
  return nullptr;
}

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

struct Token {
  TokenKind kind = TokenKind::EndOfInput;
  const char16_t* start = nullptr;
  size_t length = 0;
  int rawKind = -1;
};

class Tokenizer {
 public:
  explicit Tokenizer(const char16_t* text) : position_(text) {}

  const char16_t* position() const { return position_; }
  void moveTo(const char16_t* position) { position_ = position; }

  // In element content every token but markup is passed over, and none of them spans a "<", so the
  // next token that counts starts at the next "<" or at the end.
  void skipToMarkup() {
    const char16_t* p = position_;
    while (*p != u'<' && *p != 0) ++p;
    position_ = p;
  }

  Token next() {
    const char16_t* p = position_;
    while (isSpace(*p)) ++p;
    Token t;
    t.start = p;
    char16_t c = *p;
    if (c == 0) return finish(t, TokenKind::EndOfInput, 0);
    if (c == u'<') {
      for (int kind = 0; kind < 4; ++kind) {
        if (size_t n = startsWith(p, kRawKinds[kind].open)) {
          t.rawKind = kind;
          return finish(t, TokenKind::RawSectionStart, n);
        }
      }
      if (p[1] == u'/') return finish(t, TokenKind::EndTagStart, 2);
      if (p[1] == u'?') return finish(t, TokenKind::DeclarationStart, 2);
      return finish(t, TokenKind::TagStart, 1);
    }
    if (c == u'"' || c == u'\'') {
      if (const char16_t* close = closingQuote(p)) return finish(t, TokenKind::QuotedText, close - p + 1);
    }
    if (c == u'/' && p[1] == u'>') return finish(t, TokenKind::ShortClose, 2);
    if (c == u'=') return finish(t, TokenKind::Equals, 1);
    if (c == u'>') return finish(t, TokenKind::TagEnd, 1);
    const char16_t* e = p;
    while (!endsText(*e) && !(*e == u'/' && e[1] == u'>')) ++e;
    t.kind = TokenKind::Text;
    t.length = e - p;
    position_ = isSpace(*e) ? e + 1 : e;
    return t;
  }

 private:
  Token finish(Token t, TokenKind kind, size_t length) {
    t.kind = kind;
    t.length = length;
    position_ = t.start + length;
    return t;
  }

  // The partner of the quote at p before any "<" and the end, or null. Linear over a parse: a search
  // that fails leaves no quote of its kind before the "<" or the end it stopped at, where the tag ends.
  static const char16_t* closingQuote(const char16_t* p) {
    const char16_t quote = *p;
    const char16_t* s = p + 1;
    while (*s != quote && *s != u'<' && *s != 0) ++s;
    return *s == quote ? s : nullptr;
  }

  const char16_t* position_;
};

// ---- Entities --------------------------------------------------------------------------------

struct NamedEntity {
  const char16_t* name;  // after "&", with the ";"
  char16_t value;
};
constexpr NamedEntity kNamedEntities[] = {
    {u"amp;", u'&'}, {u"lt;", u'<'}, {u"gt;", u'>'}, {u"quot;", u'"'}, {u"apos;", u'\''}};

char16_t asciiLower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? c + 32 : c;
}

int digitValue(char16_t c, int base) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (base == 16 && asciiLower(c) >= u'a' && asciiLower(c) <= u'f') return asciiLower(c) - u'a' + 10;
  return -1;
}

// Decodes the reference at s[0] == '&' within the run [s, end): the character into *out and the number
// of units read; 0 for a fault.
size_t decodeReference(const char16_t* s, const char16_t* end, char16_t* out) {
  const char16_t* p = s + 1;
  if (p < end && *p == u'#') {
    ++p;
    int base = 10;
    if (p < end && (*p == u'x' || *p == u'X')) base = 16, ++p;
    const char16_t* digits = p;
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

// Writes the decoded run into out (room for length units); answers the units written, or -1 for a fault.
ptrdiff_t decodeEntities(const char16_t* s, size_t length, char16_t* out) {
  const char16_t* end = s + length;
  char16_t* o = out;
  while (s < end) {
    if (*s != u'&') {
      *o++ = *s++;
      continue;
    }
    size_t used = decodeReference(s, end, o++);
    if (used == 0) return -1;
    s += used;
  }
  return o - out;
}

// ---- Positions -------------------------------------------------------------------------------

// Line and column of points in the text, both 1-based: the line is 1 plus the LF characters before the
// point, the column 1 plus the characters since the last LF. Points asked for in increasing order cost
// one pass over the text in all.
class LineCounter {
 public:
  explicit LineCounter(const char16_t* text) : counted_(text), lineStart_(text) {}

  void at(const char16_t* point, int& line, int& column) {
    for (; counted_ < point; ++counted_)
      if (*counted_ == u'\n') ++line_, lineStart_ = counted_ + 1;
    line = line_;
    column = static_cast<int>(point - lineStart_) + 1;
  }

 private:
  const char16_t* counted_;
  const char16_t* lineStart_;
  int line_ = 1;
};

// ---- The element parse -----------------------------------------------------------------------

enum class Answer { Continue, Closed, Stop };
enum class AttributeState { None, HaveName, HaveEquals };

struct TextRun {
  const char16_t* text;
  size_t length;
};

// One open element: where its call is, and its arrays while they grow.
struct Frame {
  XmlElement* element = nullptr;
  bool inContent = false;
  AttributeState state = AttributeState::None;
  Token pendingName;
  std::vector<XmlElement*> children;
  std::vector<TextRun> texts;
  std::vector<XmlRawSection> rawSections;
  std::vector<XmlAttribute> attributes;
  std::vector<XmlContentItem> content;
  // The last text run once a run after a comment was joined to it; it goes to the arena at the close.
  std::u16string joined;
  bool lastTextJoined = false;
};

class Parser {
 public:
  Parser(const char16_t* text, XmlDocument* document)
      : text_(text), tokens_(text), lines_(text), document_(document) {}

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
  const char16_t* errorPosition() const {
    return code_ == XmlErrorUnclosedElement ? missingEndTag_ : tokens_.position();
  }

 private:
  Answer step(int f) { return frames_[f].inContent ? stepContent(f) : stepTag(f); }

  Answer fail(XmlError code) {
    code_ = code;
    return Answer::Stop;
  }

  void noteMissingEndTag(const char16_t* at) {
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

  Answer openChild(int f, bool declaration, const char16_t* at) {
    if (!storePendingRun(f, at)) return Answer::Stop;
    Token name = tokens_.next();
    if (name.kind != TokenKind::Text) return fail(XmlErrorBadTagName);
    if (depth_ > xml_limits::kMaxDepth) return fail(XmlErrorTooDeep);
    if (document_->liveElements > xml_limits::kMaxElements) return fail(XmlErrorCannotDecode);
    Frame& parent = frames_[f];
    XmlElement* child = newElement(name.start, name.length, declaration, parent.element);
    lines_.at(at, child->line, child->column);
    parent.content.push_back({XmlContentKind::Child, static_cast<int>(parent.children.size())});
    parent.children.push_back(child);
    if (frames_.size() == static_cast<size_t>(depth_)) frames_.emplace_back();
    Frame& frame = frames_[depth_++];
    frame.element = child;
    frame.inContent = false;
    frame.state = AttributeState::None;
    return Answer::Continue;
  }

  Answer readEndTag(int f, const char16_t* at) {
    if (!storePendingRun(f, at)) return Answer::Stop;
    Token name = tokens_.next();
    if (name.kind != TokenKind::Text || tokens_.next().kind != TokenKind::TagEnd)
      return fail(XmlErrorBadEndTag);
    pendingRun_ = tokens_.position();
    if (!matches(frames_[f].element, name)) {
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
    if (matches(frames_[f].element, pendingEndTag_)) pendingEndTag_ = Token();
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
    const char16_t* s = t.start;
    size_t length = t.length;
    if (t.kind == TokenKind::QuotedText) {
      ++s;
      length -= 2;
    } else if (frame.element->isDeclaration && s[length - 1] == u'?') {
      --length;
    }
    char16_t* value = document_->arena.allocate<char16_t>(length + 1);
    ptrdiff_t n = decodeEntities(s, length, value);
    if (n < 0) {
      code_ = XmlErrorBadEntity;
      return false;
    }
    value[n] = 0;
    frame.attributes.push_back({copyString(frame.pendingName.start, frame.pendingName.length), value});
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
    const char16_t* start = tokens_.position();
    const char16_t* close = kRawKinds[kind].close;
    if (kind == kDoctype) {
      const char16_t* p = start;
      while (*p && *p != u'>' && *p != u'<') ++p;
      if (*p == u'<') close = kDoctypeSubsetClose;
    }
    const char16_t* end = findMark(start, close);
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
  bool storePendingRun(int f, const char16_t* end) {
    const char16_t* s = pendingRun_;
    if (!s) return true;
    pendingRun_ = nullptr;
    while (s < end && isSpace(*s)) ++s;
    while (end > s && isSpace(end[-1])) --end;
    if (s == end) return true;
    if (!countItem()) return false;
    char16_t* run = document_->arena.allocate<char16_t>(end - s + 1);
    ptrdiff_t n = decodeEntities(s, end - s, run);
    if (n < 0) {
      code_ = XmlErrorBadEntity;
      return false;
    }
    run[n] = 0;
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
    frame.texts.back() = {copyString(frame.joined.data(), frame.joined.size()), frame.joined.size()};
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

  const WCHAR* copyString(const char16_t* s, size_t length) {
    char16_t* out = document_->arena.allocate<char16_t>(length + 1);
    std::memcpy(out, s, length * sizeof(char16_t));
    out[length] = 0;
    return out;
  }

  XmlElement* newElement(const char16_t* name, size_t length, bool declaration, XmlElement* parent) {
    XmlElement* e = document_->arena.allocate<XmlElement>(1);
    *e = XmlElement{};
    e->references = 1;  // the parent's entry, or the parser's hold on the top node
    e->document = document_;
    e->name = name ? copyString(name, length) : nullptr;
    e->nameLength = length;
    e->parent = parent;
    e->isDeclaration = declaration;
    ++document_->liveElements;
    return e;
  }

  // End tags match ignoring letter case; the nameless top node matches none.
  static bool matches(const XmlElement* e, const Token& name) {
    if (!e->name || e->nameLength != name.length) return false;
    if (std::memcmp(e->name, name.start, name.length * sizeof(char16_t)) == 0) return true;
    return _wcsnicmp(e->name, name.start, name.length) == 0;
  }

  const char16_t* text_;
  Tokenizer tokens_;
  LineCounter lines_;
  XmlDocument* document_;
  XmlElement* top_ = nullptr;
  std::vector<Frame> frames_;
  int depth_ = 0;
  size_t items_ = 0;
  const char16_t* pendingRun_ = nullptr;
  Token pendingEndTag_;
  const char16_t* missingEndTag_ = nullptr;
  XmlError code_ = XmlErrorNone;
};

// ---- Results ---------------------------------------------------------------------------------

void fillResult(XmlParseResult* result, XmlError code, const char16_t* text, const char16_t* at) {
  if (!result) return;
  *result = XmlParseResult{code, 0, 0};
  if (code == XmlErrorNone || !at) return;
  LineCounter(text).at(at, result->line, result->column);
}

XmlNode failure(XmlParseResult* result, XmlError code) {
  fillResult(result, code, nullptr, nullptr);
  return XmlNode();
}

// ---- Decoding --------------------------------------------------------------------------------

// Bytes read from a file or copied from memory: aligned for 16-bit units, with 4 zero bytes after the
// data so that 16-bit text is NUL-terminated in place.
struct InputBuffer {
  std::unique_ptr<char16_t[]> units;
  size_t size = 0;
  const unsigned char* bytes() const { return reinterpret_cast<const unsigned char*>(units.get()); }
};

bool allocateInput(InputBuffer& input, size_t size) {
  input.units.reset(new (std::nothrow) char16_t[size / 2 + 3]);
  if (!input.units) return false;
  input.size = size;
  std::memset(reinterpret_cast<unsigned char*>(input.units.get()) + size, 0, 4);
  return true;
}

unsigned unitAt(const unsigned char* bytes, size_t i) {
  return bytes[2 * i] | bytes[2 * i + 1] << 8;
}

bool isSixteenBit(const unsigned char* bytes, size_t size) {
  if (size < 2 || size % 2 != 0) return false;
  size_t n = size / 2 < 256 ? size / 2 : 256;
  if (unitAt(bytes, 0) == 0xFEFF || unitAt(bytes, 0) == 0xFFFE) return true;
  size_t narrow = 0;
  for (size_t i = 0; i < n; ++i) {
    unsigned unit = unitAt(bytes, i);
    if (unit == 0) return true;
    if (unit <= 0xFF) ++narrow;
  }
  return narrow > n / 2;
}

}  // namespace

// ---- Entry points ----------------------------------------------------------------------------

XmlNode XmlReader::parseText(const WCHAR* text, XmlParseResult* result) {
  if (!text) return failure(result, XmlErrorNoText);
  std::unique_ptr<XmlDocument> document;
  XmlElement* top = nullptr;
  XmlError code;
  const char16_t* at;
  try {
    document = std::make_unique<XmlDocument>(std::char_traits<char16_t>::length(text));
    Parser parser(text, document.get());
    top = parser.run();
    if (top->childCount == 0) parser.setCode(XmlErrorNoElement);
    code = parser.code();
    at = parser.errorPosition();
  } catch (const std::bad_alloc&) {
    return failure(result, XmlErrorCannotDecode);
  }
  fillResult(result, code, text, at);
  // From here the elements own the document: the last one to go frees it.
  document.release();
  bool onlyOneChild =
      top->childCount == 1 && top->textCount == 0 && top->rawSectionCount == 0 && top->attributeCount == 0;
  XmlNode tree;
  if (code == XmlErrorNone || code == XmlErrorUnclosedElement || code == XmlErrorNoElement)
    tree = XmlNode(onlyOneChild ? top->children[0] : top);
  xml_detail::releaseElement(top);
  return tree;
}

namespace {

// 16-bit text, parsed in place: little-endian units, or big-endian ones after their mark.
XmlNode parseSixteenBit(InputBuffer& input, XmlParseResult* result) {
  char16_t* text = input.units.get();
  size_t count = input.size / 2;
  bool swap = input.bytes()[0] == 0xFE && input.bytes()[1] == 0xFF;
  if constexpr (std::endian::native == std::endian::big) swap = !swap;
  if (swap) {
    for (size_t i = 0; i < count; ++i) text[i] = static_cast<char16_t>(text[i] << 8 | text[i] >> 8);
  }
  return XmlReader::parseText(text[0] == 0xFEFF ? text + 1 : text, result);
}

// 8-bit text: UTF-8 after its mark, else the default code page. The bytes are released, when given,
// as soon as they are converted.
XmlNode parseEightBit(const unsigned char* bytes, size_t size, InputBuffer* release, XmlParseResult* result) {
  size_t skip = size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
  UINT codePage = skip ? CP_UTF8 : CP_ACP;
  int count = static_cast<int>(size - skip);
  // Every byte gives at most one unit in either code page.
  std::unique_ptr<char16_t[]> text(new (std::nothrow) char16_t[count + 1]);
  if (!text) return failure(result, XmlErrorCannotDecode);
  int n = 0;
  if (count > 0) {
    n = MultiByteToWideChar(codePage, 0, reinterpret_cast<LPCSTR>(bytes + skip), count, text.get(), count);
    if (n <= 0) return failure(result, XmlErrorCannotDecode);
  }
  text[n] = 0;
  if (release) release->units.reset();
  return XmlReader::parseText(text.get(), result);
}

}  // namespace

XmlNode XmlReader::parseBuffer(const void* bytes, size_t size, XmlParseResult* result) {
  if (!bytes || size == 0) return failure(result, XmlErrorEmptyFile);
  if (size > xml_limits::kMaxInputBytes) return failure(result, XmlErrorCannotDecode);
  const auto* data = static_cast<const unsigned char*>(bytes);
  if (!isSixteenBit(data, size)) return parseEightBit(data, size, nullptr, result);
  // 16-bit text needs aligned units and a terminator: a copy.
  InputBuffer input;
  if (!allocateInput(input, size)) return failure(result, XmlErrorCannotDecode);
  std::memcpy(input.units.get(), bytes, size);
  return parseSixteenBit(input, result);
}

XmlNode XmlReader::parseFile(LPCWSTR path, XmlParseResult* result) {
  HANDLE file =
      CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return failure(result, XmlErrorCannotOpen);
  DWORD high = 0;
  SetLastError(ERROR_SUCCESS);
  DWORD low = GetFileSize(file, &high);
  XmlError code = XmlErrorNone;
  InputBuffer input;
  if (low == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) {
    code = XmlErrorCannotOpen;
  } else if (low == 0 && high == 0) {
    code = XmlErrorEmptyFile;
  } else if (high != 0 || low > xml_limits::kMaxInputBytes || !allocateInput(input, low)) {
    code = XmlErrorCannotDecode;
  } else {
    DWORD read = 0;
    if (!ReadFile(file, input.units.get(), low, &read, nullptr))
      code = XmlErrorCannotOpen;
    else if (read == 0)
      code = XmlErrorEmptyFile;
    else
      input.size = read;
    std::memset(reinterpret_cast<unsigned char*>(input.units.get()) + input.size, 0, 4);
  }
  CloseHandle(file);
  if (code != XmlErrorNone) return failure(result, code);
  if (isSixteenBit(input.bytes(), input.size)) return parseSixteenBit(input, result);
  return parseEightBit(input.bytes(), input.size, &input, result);
}
