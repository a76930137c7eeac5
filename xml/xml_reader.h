// The XML reader: turns one content file into a tree of elements with wide-character strings. A small,
// forgiving reader: elements, attributes, character data, the five predefined entities and numeric
// character references; comments, CDATA sections, document type declarations and <PRE> blocks are kept
// verbatim apart from the text. Missing end tags are tolerated; most other faults yield the empty node.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win_types.h"

// Why a parse failed. Codes 0 to 14 are the reader's; 15 is the nesting limit of xml/xml_limits.h.
enum XmlError : int {
  XmlErrorNone = 0,
  XmlErrorUnclosedElement = 1,     // an element was left open or closed by another name's end tag
  XmlErrorNoElement = 2,           // the outermost level holds no element
  XmlErrorEmptyFile = 3,           // the file or buffer is empty
  XmlErrorBadTagName = 4,          // "<" or "<?" not followed by a name
  XmlErrorBadEndTag = 5,           // "</" not followed by a name and ">"
  XmlErrorUnmatchedEndTag = 6,     // an end tag matches no open element
  XmlErrorUnclosedRawSection = 7,  // a comment, CDATA, DOCTYPE or PRE section has no closing mark
  XmlErrorBadTagToken = 8,         // a token not allowed at that place inside a tag
  XmlErrorNoText = 9,              // no text to parse
  XmlErrorCannotOpen = 10,         // the file cannot be opened or read
  XmlErrorBadEntity = 12,          // an unknown entity or a malformed character reference
  XmlErrorCannotDecode = 14,       // the text cannot be decoded, or it is over the size or element limit
  XmlErrorTooDeep = 15,            // elements nest deeper than the limit
};

// The outcome of a parse. line and column are 1-based; both 0 when the error has no position.
// A fresh record reads as a failure until a parse fills it.
struct XmlParseResult {
  XmlError error = XmlErrorNoText;
  int line = 0;
  int column = 0;
};

// An attribute: name as written; value with entities decoded and quotes removed, null when written
// without "=" and value.
struct XmlAttribute {
  const WCHAR* name;
  const WCHAR* value;
};

// A comment, CDATA section, document type declaration or <PRE> block: the verbatim text between its
// marks, and the marks themselves (static strings).
struct XmlRawSection {
  const WCHAR* text;
  const WCHAR* openMark;
  const WCHAR* closeMark;
};

// One entry of an element's content order: which array (children, texts, raw sections) and the index.
enum class XmlContentKind : uint8_t { Child, Text, RawSection };
struct XmlContentItem {
  XmlContentKind kind;
  int index;
};

namespace xml_detail {
struct XmlElement;
}

// A shared handle to one element of a parsed tree, or the empty node. Copies share the element; the
// element lives while any handle or its parent holds it. Every query on the empty node answers 0, null
// or the empty node. Strings belong to the tree and stay valid while their element lives.
class XmlNode {
 public:
  // The empty node.
  XmlNode() noexcept = default;
  XmlNode(const XmlNode& other) noexcept;
  XmlNode(XmlNode&& other) noexcept;
  XmlNode& operator=(XmlNode other) noexcept;
  ~XmlNode();

  // True for the empty node.
  bool isEmpty() const { return element_ == nullptr; }
  // The name as written; null for the empty node and for the nameless top node.
  const WCHAR* name() const;
  // True for an element opened with "<?"; false for the empty node.
  bool isDeclaration() const;
  // The containing element; the empty node for the top node, a detached element and the empty node.
  XmlNode parent() const;

  // Number of child elements of any name; 0 for the empty node.
  int childCount() const;
  // The child element at index in document order; the empty node when index is out of range.
  XmlNode child(int index) const;
  // The first child named name (ignoring letter case), searching from *position when given and storing
  // the index after the match back into it; the empty node when there is none.
  XmlNode findChild(const WCHAR* name, int* position = nullptr) const;

  // Number of attributes; 0 for the empty node.
  int attributeCount() const;
  // The attribute at index in document order; null when index is out of range.
  const XmlAttribute* attributeAt(int index) const;
  // The value of the first attribute named name (ignoring letter case), searching from *position when
  // given as findChild does; null when there is none or it has no value.
  const WCHAR* attribute(const WCHAR* name, int* position = nullptr) const;

  // Number of text runs directly inside the element; 0 for the empty node.
  int textCount() const;
  // The text run at index (trimmed, entities decoded); null when there is no such run.
  const WCHAR* text(int index) const;

  // Number of raw sections; 0 for the empty node.
  int rawSectionCount() const;
  // The raw section at index in document order; null when index is out of range.
  const XmlRawSection* rawSection(int index) const;

  // Number of content items (children, texts, raw sections) in document order; 0 for the empty node.
  int contentCount() const;
  // The content item at index; {Child, -1} when index is out of range.
  XmlContentItem contentAt(int index) const;

 private:
  friend class XmlReader;
  explicit XmlNode(xml_detail::XmlElement* element) noexcept;
  xml_detail::XmlElement* element_ = nullptr;
};

// Entry points of a parse. Each fills *result when given (error, and line and column of its position).
class XmlReader {
 public:
  // Reads the whole file at a device path and parses it, guessing its encoding (16-bit text, UTF-8 with
  // its mark, else the default 8-bit code page). Answers the tree, the partial tree for errors 1 and 2,
  // else the empty node (10 when it cannot be opened, 3 when empty, 14 when over the size limit).
  static XmlNode parseFile(LPCWSTR path, XmlParseResult* result = nullptr);
  // The same for bytes in memory (they are not kept).
  static XmlNode parseBuffer(const void* bytes, size_t size, XmlParseResult* result = nullptr);
  // Parses NUL-terminated wide text; null text gives the empty node with error 9.
  static XmlNode parseText(const WCHAR* text, XmlParseResult* result = nullptr);

 private:
  // Bytes of any encoding; owned, when given, is the reader's own copy of them, which it may rewrite.
  static XmlNode parseBytes(unsigned char* owned, const unsigned char* bytes, size_t size,
                            XmlParseResult* result);
  // The units [text, end) of one encoding.
  template <class Encoding>
  static XmlNode parseUnits(const void* text, const void* end, XmlParseResult* result);
};
