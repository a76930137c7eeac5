// XmlReader: reading the input and the element parse, which builds the tree over the tokenizer
// (xml_tokenizer.h) and the encodings (xml_encodings.h). Only names, values, text runs and raw sections
// are converted to UTF-16, straight into the document's arena. The parse keeps its own stack of open
// elements instead of recursing.
#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/win_system.h"
#include "xml/xml_element.h"
#include "xml/xml_limits.h"
#include "xml/xml_tokenizer.h"

using xml_detail::XmlDocument;
using xml_detail::XmlElement;

namespace {

using namespace xml_detail;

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
  size_t nameLength = 0;  // in UTF-16 units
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

  Parser(const Unit* text, const Unit* end, XmlDocument* document, bool positions)
      : text_(text), tokens_(text, end), lines_(text), document_(document), positions_(positions) {}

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
    Token name = tokens_.nextText();
    if (name.kind != TokenKind::Text) return fail(XmlErrorBadTagName);
    if (depth_ > xml_limits::kMaxDepth) return fail(XmlErrorTooDeep);
    if (document_->elements > xml_limits::kMaxElements) return fail(XmlErrorCannotDecode);
    Frame& parent = frames_[f];
    size_t nameLength = 0;
    XmlElement* child = newElement(name.start, name.length, declaration, parent.element, &nameLength);
    if (positions_) lines_.at(at, child->line, child->column);
    parent.content.push_back({XmlContentKind::Child, static_cast<int>(parent.children.size())});
    parent.children.push_back(child);
    if (frames_.size() == static_cast<size_t>(depth_)) frames_.emplace_back();
    Frame& frame = frames_[depth_++];
    frame.element = child;
    frame.nameLength = nameLength;
    frame.sourceName = name.start;
    frame.sourceLength = name.length;
    frame.inContent = false;
    frame.state = AttributeState::None;
    return Answer::Continue;
  }

  Answer readEndTag(int f, const Unit* at) {
    if (!storePendingRun(f, at)) return Answer::Stop;
    Token name = tokens_.nextText();
    if (name.kind != TokenKind::Text || !tokens_.nextIsTagEnd()) return fail(XmlErrorBadEndTag);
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
    Answer answer;
    if (!frame.element->isDeclaration && readPlainTag(frame, answer)) return answer;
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

  // The common tag, name="value" pairs up to ">" or "/>", read directly into *answer. Anything else
  // answers false and leaves the attribute state and the position to the token rules of stepTag.
  bool readPlainTag(Frame& frame, Answer& answer) {
    for (;;) {
      tokens_.skipBlanks();
      const Unit* p = tokens_.position();
      if (tokens_.at(p) == u'>') {
        tokens_.moveTo(p + 1);
        answer = enterContent(frame);
        return true;
      }
      if (tokens_.at(p) == u'/' && tokens_.at(p + 1) == u'>') {
        tokens_.moveTo(p + 2);
        pendingRun_ = p + 2;
        answer = Answer::Closed;
        return true;
      }
      if (p == tokens_.end() || !(*p >= 128 || kStartsPlainText[*p])) return false;
      frame.pendingName = tokens_.nextText();
      frame.state = AttributeState::HaveName;
      tokens_.skipBlanks();
      if (tokens_.at(tokens_.position()) != u'=') return false;
      tokens_.moveTo(tokens_.position() + 1);
      frame.state = AttributeState::HaveEquals;
      tokens_.skipBlanks();
      const Unit* quote = tokens_.position();
      if (tokens_.at(quote) != u'"' && tokens_.at(quote) != u'\'') return false;
      const Unit* close = tokens_.closingQuote(quote);
      if (!close) return false;
      tokens_.moveTo(close + 1);
      frame.state = AttributeState::None;
      if (!addValuedAttribute(frame,
                              Token{TokenKind::QuotedText, quote, static_cast<size_t>(close - quote + 1)})) {
        answer = Answer::Stop;
        return true;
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
  [[gnu::always_inline]] bool storePendingRun(int f, const Unit* end) {
    const Unit* s = pendingRun_;
    pendingRun_ = nullptr;
    if (!s || s == end) return true;  // nothing pending, or markup right after markup
    return storeRun(f, s, end);
  }

  bool storeRun(int f, const Unit* s, const Unit* end) {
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

  // The element is complete (closed, or the parse stopped inside it): its arrays go to the arena, in
  // one block.
  void closeFrame(int f) {
    Frame& frame = frames_[f];
    flushJoined(frame);
    XmlElement* e = frame.element;
    e->childCount = static_cast<int>(frame.children.size());
    e->textCount = static_cast<int>(frame.texts.size());
    e->rawSectionCount = static_cast<int>(frame.rawSections.size());
    e->attributeCount = static_cast<int>(frame.attributes.size());
    size_t bytes = frame.children.size() * sizeof(XmlElement*) + frame.texts.size() * sizeof(const WCHAR*) +
                   frame.rawSections.size() * sizeof(XmlRawSection) +
                   frame.attributes.size() * sizeof(XmlAttribute) +
                   frame.content.size() * sizeof(XmlContentItem);
    e->arrays = document_->arena.allocate<char>(bytes);
    moveInto(frame.children, e->children());
    for (size_t i = 0; i < frame.texts.size(); ++i) e->texts()[i] = frame.texts[i].text;
    frame.texts.clear();
    moveInto(frame.rawSections, e->rawSections());
    moveInto(frame.attributes, e->attributes());
    moveInto(frame.content, e->content());
    frame.joined.clear();
  }

  template <class T>
  static void moveInto(std::vector<T>& items, T* out) {
    if (!items.empty()) std::memcpy(static_cast<void*>(out), items.data(), items.size() * sizeof(T));
    items.clear();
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
    if (n != room) document_->arena.shrinkLast(out, room + 1, n + 1);
    if (length) *length = n;
    return out;
  }

  // The name's length in UTF-16 units goes into *nameLength.
  XmlElement* newElement(const Unit* name, size_t length, bool declaration, XmlElement* parent,
                         size_t* nameLength = nullptr) {
    // Field by field: the arrays and their counts are set again when the element closes.
    XmlElement* e = document_->arena.allocate<XmlElement>(1);
    e->childCount = e->textCount = e->rawSectionCount = e->attributeCount = 0;
    e->arrays = nullptr;
    e->references = 1;  // the parent's entry, or the parser's hold on the top node
    e->document = document_;
    e->name = name ? copyString(name, length, nameLength) : nullptr;
    e->parent = parent;
    e->isDeclaration = declaration;
    e->line = e->column = 0;  // noted by the parse when asked for positions
    ++document_->elements;
    return e;
  }

  // End tags match ignoring letter case; the nameless top node matches none. Names written alike are
  // compared as written; others in UTF-16.
  bool matches(const Frame& frame, const Token& name) {
    const XmlElement* e = frame.element;
    if (!e->name) return false;
    if (frame.sourceLength == name.length) {
      size_t i = 0;
      while (i < name.length && name.start[i] == frame.sourceName[i]) ++i;
      if (i == name.length) return true;
    }
    scratch_.resize(name.length + 1);
    size_t n = Encoding::convert(name.start, name.length, scratch_.data());
    return n == frame.nameLength && _wcsnicmp(e->name, scratch_.data(), n) == 0;
  }

  const Unit* text_;
  Tokenizer<Unit> tokens_;
  LineCounter<Encoding> lines_;
  XmlDocument* document_;
  bool positions_;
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

template <class Encoding, class Unit = typename Encoding::Unit>
void fillResult(XmlParseResult* result, XmlError code, const Unit* text, const Unit* at) {
  if (!result) return;
  *result = XmlParseResult{code, 0, 0, result->elementPositions};
  if (code == XmlErrorNone || !at) return;
  LineCounter<Encoding>(text).at(at, result->line, result->column);
}

XmlNode failure(XmlParseResult* result, XmlError code) {
  if (result) *result = XmlParseResult{code, 0, 0, result->elementPositions};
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
    Parser<Encoding> parser(text, end, document.get(), result && result->elementPositions);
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
  XmlNode tree(onlyOneChild ? top->children()[0] : top);
  document.release();
  xml_detail::releaseElement(top);  // the parser's hold
  return tree;
}

void XmlReader::releaseMemory() {
  xml_detail::releaseKeptBlock();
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
