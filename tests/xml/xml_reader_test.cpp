// The reader's parse of wide text and of bytes: tokens, elements, tolerance of missing end tags, the top
// node rule, entities, encodings, error codes and positions, limits and the lifetime of handles.
#include "xml/xml_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/system/paths.h"
#include "tests/xml/xml_outline.h"
#include "xml/xml_limits.h"

namespace {

// Gives the reader small inputs as wide text, as bytes and as files, and checks the tree it
// returns together with the code in XmlParseResult. Trees are compared either as one string drawn
// by outline() or through single queries on the nodes. Table rows are independent of one another,
// and their failure messages carry the input or a label. Null strings are turned into a marker
// text here, so a missing name or text fails a comparison instead of being dereferenced.
std::u16string str(const WCHAR* s) {
  return s ? std::u16string(s) : std::u16string(u"<null>");
}

// No length is passed, so a test text must hold no zero unit. The argument is often a temporary
// that dies with the calling statement, so the tests also rely on the tree not pointing into its
// input.
XmlNode parse(const std::u16string& text, XmlParseResult* result = nullptr) {
  return XmlReader::parseText(text.c_str(), result);
}

// Converts unit by unit: U+041F becomes D0 9F, from 0xC0 | 0x10 and 0x80 | 0x1F. Surrogate pairs
// are not joined, which is enough for the texts used here, as they hold none.
std::string utf8(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) {
    if (c < 0x80)
      out += static_cast<char>(c);
    else if (c < 0x800)
      out += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 63))};
    else
      out += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 63)),
              static_cast<char>(0x80 | (c & 63))};
  }
  return out;
}

// Error and tree are expected separately, because an unclosed element is reported and still leaves
// a repaired tree.
struct TreeCase {
  const char16_t* input;
  XmlError error;
  const char16_t* tree;
};

// An end tag closes every element still open inside the one it names, whatever the letter case: in
// the row with "tail", the end tag A closes c, b and a. The text then lands beside a, so the top
// node has two items and stays, while a single element would have taken its place. An end tag that
// matches nothing open yields no tree, but after a complete element it only ends the reading, so c
// is missing from that row's outline.
TEST(XmlReaderTest, BuildsTreesByTheReaderRules) {
  const TreeCase cases[] = {
      // Text runs: trimmed, inner blanks kept, split by children, joined across comments.
      {u"<a>  two   words  </a>", XmlErrorNone, u"a{\"two   words\"}"},
      {u"<a>one<!-- c -->two</a>", XmlErrorNone, u"a{\"onetwo\"}"},
      {u"<a>x<!--1-->y<!--2-->z</a>", XmlErrorNone, u"a{\"xyz\"}"},
      {u"<a><!-- c -->two</a>", XmlErrorNone, u"a{#<!-- c -->|\"two\"}"},
      {u"<a>one<b/>two</a>", XmlErrorNone, u"a{\"one\"|b|\"two\"}"},
      {u"<a><![CDATA[ <x> & ]]></a>", XmlErrorNone, u"a{#<![CDATA[ <x> & ]]>}"},
      {u"<a><PRE> a<b>  </PRE></a>", XmlErrorNone, u"a{#<PRE> a<b>  </PRE>}"},
      {u"<a><pre>x</pre></a>", XmlErrorNone, u"a{pre{\"x\"}}"},
      {u"<!DOCTYPE a><a/>", XmlErrorNone, u"(top){#<!DOCTYPE a>|a}"},
      {u"<!DOCTYPE a [<!ENTITY e \"v\">]><a/>", XmlErrorNone, u"(top){#<!DOCTYPE a [<!ENTITY e \"v\">]>|a}"},
      // Attributes: without value, double and single quotes, unquoted, entities in values.
      {u"<a flag x=\"1\" Y='2'/>", XmlErrorNone, u"a[flag,x=1,Y=2]"},
      {u"<a x=1 y=a&amp;b z='it&apos;s'>t</a>", XmlErrorNone, u"a[x=1,y=a&b,z=it's]{\"t\"}"},
      {u"<a x=\"a>b\"/>", XmlErrorNone, u"a[x=a>b]"},
      {u"<a\nx\t=\r\n'1' />", XmlErrorNone, u"a[x=1]"},
      // Missing end tags are repaired; unmatched end tags are not.
      {u"<a><b>text</a>", XmlErrorUnclosedElement, u"a{b{\"text\"}}"},
      {u"<a><b><c></A>tail", XmlErrorUnclosedElement, u"(top){a{b{c}}|\"tail\"}"},
      {u"<a><b>", XmlErrorUnclosedElement, u"a{b}"},
      {u"<a/></b><c/>", XmlErrorUnclosedElement, u"a"},
      {u"<a></x>", XmlErrorUnmatchedEndTag, u"(empty)"},
      {u"<a><b></x></a>", XmlErrorUnmatchedEndTag, u"(empty)"},
      // The top node: promotion of a single element, declarations holding what follows them.
      {u"<a/><b/>", XmlErrorNone, u"(top){a|b}"},
      {u"text <a/>", XmlErrorNone, u"(top){\"text\"|a}"},
      {u"<?xml version=\"1.0\"?>\n<root><e/></root>", XmlErrorNone, u"?xml[version=1.0]{root{e}}"},
      {u"<?xml version=1.0?><a/><b/>", XmlErrorNone, u"?xml[version=1.0]{a|b}"},
      {u"<a><?pi x ?>t</a>", XmlErrorNone, u"a{?pi[x]|\"t\"}"},
      {u"  just text  ", XmlErrorNoElement, u"(top){\"just text\"}"},
      {u"", XmlErrorNoElement, u"(top)"},
      {u"&bad; <a/>", XmlErrorNoElement, u"(top)"},
      // Faults that make the whole input yield nothing.
      {u"<a>AT&T</a>", XmlErrorBadEntity, u"(empty)"},
      {u"<a x='AT&T'/>", XmlErrorBadEntity, u"(empty)"},
      {u"<a>&#12a;</a>", XmlErrorBadEntity, u"(empty)"},
      {u"<a>&#;</a>", XmlErrorBadEntity, u"(empty)"},
      {u"<a>&amp</a>", XmlErrorBadEntity, u"(empty)"},
      {u"<a>< b/></ a >", XmlErrorNone, u"a{b}"},  // blanks between tokens are skipped
      {u"<a><></a>", XmlErrorBadTagName, u"(empty)"},
      {u"<a><?></a>", XmlErrorBadTagName, u"(empty)"},
      {u"<a></></a>", XmlErrorBadEndTag, u"(empty)"},
      {u"<a></a x></a>", XmlErrorBadEndTag, u"(empty)"},
      {u"<a><!-- open</a>", XmlErrorUnclosedRawSection, u"(empty)"},
      {u"<a><![CDATA[x]]</a>", XmlErrorUnclosedRawSection, u"(empty)"},
      {u"<a x=/>", XmlErrorBadTagToken, u"(empty)"},
      {u"<a =1/>", XmlErrorBadTagToken, u"(empty)"},
      {u"<a <b/>", XmlErrorBadTagToken, u"(empty)"},
  };
  for (const TreeCase& c : cases) {
    XmlParseResult result;
    XmlNode tree = parse(c.input, &result);
    EXPECT_EQ(result.error, c.error) << utf8(c.input);
    // Both sides are converted so that a mismatch prints as readable text.
    EXPECT_EQ(utf8(outline(tree)), utf8(c.tree)) << utf8(c.input);
  }
}

// Names of entities and the x of a hexadecimal reference are matched in either case. 1055 is
// 0x41F, so the three references in the second row give the same letter; 65601 is 0x10041, whose
// low half is 0x41, "A". In the last row the decoded space joins the two written ones, giving
// three.
TEST(XmlReaderTest, DecodesEntitiesAndCharacterReferences) {
  const struct {
    const char16_t* input;
    const char16_t* text;
  } cases[] = {
      {u"<a>&amp;&AMP;&Lt;&gt;&quot;&apos;</a>", u"&&<>\"'"},
      {u"<a>&#1055;&#x41F;&#X41f;</a>", u"\u041F\u041F\u041F"},
      {u"<a>&#65601;</a>", u"A"},  // only the low 16 bits count
      {u"<a>x &#32; y</a>", u"x   y"},
  };
  for (const auto& c : cases) {
    XmlNode tree = parse(c.input);
    EXPECT_EQ(str(tree.text(0)), c.text) << utf8(c.input);
  }
}

// Lines and columns count from 1, and 0, 0 means no error. The position is where the reader stood
// when it gave up, not always where the fault began: for the lone "&" in column 4 it is column 9,
// after the opening of the end tag that follows the text. At the end of input it is one past the
// last character, as in column 5 after four characters.
TEST(XmlReaderTest, ReportsLineAndColumn) {
  const struct {
    const char16_t* input;
    XmlError error;
    int line, column;
  } cases[] = {
      {u"<a>\n  <b>\n</a>", XmlErrorUnclosedElement, 3, 1},
      {u"<a>\n<b>x", XmlErrorUnclosedElement, 2, 5},
      {u"<a>\n\n x & y</a>", XmlErrorBadEntity, 3, 9},
      {u"<a>\n <a x=>", XmlErrorBadTagToken, 2, 8},
      {u"<a/>", XmlErrorNone, 0, 0},
  };
  for (const auto& c : cases) {
    XmlParseResult result;
    parse(c.input, &result);
    EXPECT_EQ(result.error, c.error) << utf8(c.input);
    EXPECT_EQ(result.line, c.line) << utf8(c.input);
    EXPECT_EQ(result.column, c.column) << utf8(c.input);
  }
}

TEST(XmlReaderTest, QueriesByIndexNameAndPosition) {
  XmlNode root = parse(u"<r a='1' B='2' a='3'><x>1</x><Y/><x>2</x></r>");
  EXPECT_EQ(root.childCount(), 3);
  EXPECT_EQ(str(root.findChild(u"X").text(0)), u"1");
  EXPECT_EQ(str(root.findChild(u"y").name()), u"Y");
  EXPECT_TRUE(root.findChild(u"z").isEmpty());
  EXPECT_EQ(str(root.attribute(u"b")), u"2");
  // The position is both input and output: the search starts at that index and leaves it one past
  // the match. From 1 it passes over Y and finds the x at index 2, leaving 3.
  int position = 1;
  EXPECT_EQ(str(root.findChild(u"x", &position).text(0)), u"2");
  EXPECT_EQ(position, 3);
  // A failed search leaves the position alone, so a loop over equal names can simply stop at the
  // first empty node.
  EXPECT_TRUE(root.findChild(u"x", &position).isEmpty());
  EXPECT_EQ(position, 3);
  // Attributes follow the same rule: the first call matches index 0 and leaves 1, the second
  // passes over B, matches index 2 and leaves 3.
  position = 0;
  EXPECT_EQ(str(root.attribute(u"A", &position)), u"1");
  EXPECT_EQ(str(root.attribute(u"A", &position)), u"3");
  EXPECT_EQ(position, 3);
  // 3 is the first index past the three children and the three attributes. The root has no text
  // runs or raw sections of its own, so those two queries must fail for each index tried.
  for (int bad : {-1, 3, 1000}) {
    EXPECT_TRUE(root.child(bad).isEmpty());
    EXPECT_EQ(root.attributeAt(bad), nullptr);
    EXPECT_EQ(root.text(bad), nullptr);
    EXPECT_EQ(root.rawSection(bad), nullptr);
  }
  // Every query on the empty node answers nothing and never fails.
  XmlNode empty;
  EXPECT_EQ(empty.name(), nullptr);
  EXPECT_EQ(empty.childCount(), 0);
  EXPECT_TRUE(empty.child(0).isEmpty());
  EXPECT_TRUE(empty.findChild(u"a").isEmpty());
  EXPECT_EQ(empty.attribute(u"a"), nullptr);
  EXPECT_EQ(empty.text(0), nullptr);
  EXPECT_TRUE(empty.parent().isEmpty());
}

TEST(XmlReaderTest, ChildHandlesOutliveTheirTree) {
  XmlNode kept;
  {
    XmlNode root = parse(u"<r><a x='v'><b>deep</b></a><c/></r>");
    kept = root.child(0);
    // The parent can be reached only while root still holds the tree; the same query after the
    // block answers the empty node.
    EXPECT_EQ(str(kept.parent().name()), u"r");
  }
  // The tree is gone; the held element survives, detached, with its own subtree.
  EXPECT_TRUE(kept.parent().isEmpty());
  EXPECT_EQ(str(kept.attribute(u"x")), u"v");
  EXPECT_EQ(str(kept.child(0).text(0)), u"deep");
  XmlNode copy = kept;
  // Dropping one of two handles must not free the element, which the copy still refers to.
  kept = XmlNode();
  EXPECT_EQ(str(copy.name()), u"a");
}

// Each limit is tried at its exact value, which must pass, and one step beyond, which must give
// the empty node and an error.
TEST(XmlReaderTest, BoundsNestingElementsAndRunsOfQuotes) {
  // Only start tags are written, so a depth within the limit still reports an unclosed element,
  // though with a tree; a depth beyond it gives none.
  auto nested = [](int depth) {
    std::u16string s;
    for (int i = 0; i < depth; ++i) s += u"<e>";
    return s;
  };
  XmlParseResult result;
  XmlNode tree = parse(nested(xml_limits::kMaxDepth), &result);
  EXPECT_EQ(result.error, XmlErrorUnclosedElement);
  EXPECT_FALSE(tree.isEmpty());
  tree = parse(nested(xml_limits::kMaxDepth + 1), &result);
  EXPECT_EQ(result.error, XmlErrorTooDeep);
  EXPECT_TRUE(tree.isEmpty());
  tree = parse(nested(2'000'000), &result);
  EXPECT_EQ(result.error, XmlErrorTooDeep);

  // Elements beyond the limit: the tree would take far more memory than the text.
  std::u16string many;
  // The elements are siblings at the top, so childCount() of the top node counts them all. The
  // limit covers these elements alone: the top node that holds them is not charged to it.
  for (size_t i = 0; i < xml_limits::kMaxElements; ++i) many += u"<a/>";
  EXPECT_EQ(parse(many, &result).childCount(), static_cast<int>(xml_limits::kMaxElements));
  EXPECT_EQ(result.error, XmlErrorNone);
  many += u"<a/>";
  EXPECT_TRUE(parse(many, &result).isEmpty());
  EXPECT_EQ(result.error, XmlErrorCannotDecode);

  // Attributes, raw sections and text runs beyond their limit: a few characters each, tens of bytes of
  // tree each.
  struct Items {
    const char16_t* open;
    const char16_t* item;
    const char16_t* close;
    // How many counted items one repetition adds. The CDATA section followed by x adds a raw
    // section and a text run, hence 2.
    size_t itemsEach;
  };
  for (const Items& c :
       {Items{u"<a", u" b", u"/>", 1}, Items{u"<a", u" b=''", u"/>", 1},
        Items{u"<a>", u"<!---->", u"</a>", 1}, Items{u"<a>", u"<![CDATA[]]>x", u"</a>", 2}}) {
    std::u16string items = c.open;
    // The division may round down, but one more repetition still passes the limit: with a limit of
    // 7 and 2 each, three repetitions make 6 and a fourth makes 8.
    for (size_t i = 0; i < xml_limits::kMaxItems / c.itemsEach; ++i) items += c.item;
    std::u16string atLimit = items + c.close;
    EXPECT_FALSE(parse(atLimit, &result).isEmpty()) << utf8(c.item);
    EXPECT_EQ(result.error, XmlErrorNone) << utf8(c.item);
    std::u16string over = items + c.item + c.close;
    EXPECT_TRUE(parse(over, &result).isEmpty()) << utf8(c.item);
    EXPECT_EQ(result.error, XmlErrorCannotDecode) << utf8(c.item);
  }

  // A tag full of quotes: they pair up as quoted texts, and the first, where a name belongs, stops the
  // parse at once.
  std::u16string quotes = u"<a ";
  for (int i = 0; i < 2'000'000; ++i) quotes += u"\" ";
  tree = parse(quotes, &result);
  EXPECT_EQ(result.error, XmlErrorBadTagToken);
}

// The lead is given as int so that bytes above 0x7F can be written without casts; each must fit in
// 0 to 255.
std::vector<unsigned char> bytesOf(std::initializer_list<int> lead, const std::string& rest) {
  std::vector<unsigned char> out(lead.begin(), lead.end());
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

// Writes the low byte first, so U+041F becomes 1F 04. No zero unit is added at the end: the reader
// must go by the length it is given.
std::vector<unsigned char> utf16le(const std::u16string& s, bool mark) {
  std::vector<unsigned char> out;
  if (mark) out = {0xFF, 0xFE};
  for (char16_t c : s)
    out.insert(out.end(), {static_cast<unsigned char>(c), static_cast<unsigned char>(c >> 8)});
  return out;
}

TEST(XmlReaderTest, GuessesTheEncodingOfBytes) {
  // Ten units, three of them outside ASCII, so a wrong guess of the encoding shows in the text and
  // not only in the markup.
  const std::u16string pe = u"<a>\u041F\u0440\u0438</a>";
  std::vector<unsigned char> bigEndian = {0xFE, 0xFF};
  for (char16_t c : pe)
    bigEndian.insert(bigEndian.end(), {static_cast<unsigned char>(c >> 8), static_cast<unsigned char>(c)});
  const struct {
    const char* what;
    std::vector<unsigned char> bytes;
    std::u16string text;
  } cases[] = {
      {"UTF-16 with mark", utf16le(pe, true), u"\u041F\u0440\u0438"},
      {"UTF-16 without mark", utf16le(pe, false), u"\u041F\u0440\u0438"},
      {"UTF-16 big-endian with mark", bigEndian, u"\u041F\u0440\u0438"},
      {"UTF-8 with mark", bytesOf({0xEF, 0xBB, 0xBF}, utf8(pe)), u"\u041F\u0440\u0438"},
      // Without its mark UTF-8 is read in the default code page (Windows-1251): D0 9F is "\u0420\u045F".
      {"UTF-8 without mark", bytesOf({}, "<a>\xD0\x9F</a>"), u"\u0420\u045F"},
      {"Windows-1251", bytesOf({}, "<a>\xCF\xF0\xE8</a>"), u"\u041F\u0440\u0438"},
      {"odd length", bytesOf({}, "<a>x</a> "), u"x"},
  };
  for (const auto& c : cases) {
    XmlParseResult result;
    // The single element takes the place of the top node, so text(0) below is that element's own
    // text. The "odd length" row has nine bytes, which cannot be whole UTF-16 units.
    XmlNode tree = XmlReader::parseBuffer(c.bytes.data(), c.bytes.size(), &result);
    EXPECT_EQ(result.error, XmlErrorNone) << c.what;
    EXPECT_EQ(str(tree.text(0)), c.text) << c.what;
  }
}

// The stream is a temporary, so the file is flushed and closed at the end of that statement,
// before the reader can open it. Binary mode keeps the bytes exactly as given.
std::u16string writeFile(const std::string& name, const std::string& bytes) {
  std::string path = std::string(QUELLAR_BINARY_DIR) + "/xml_reader_test_" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return plat::devicePath(path);
}

TEST(XmlReaderTest, ReadsFilesByDevicePath) {
  XmlParseResult result;
  // The path string lives until the end of the whole statement, so its pointer stays valid during
  // the call. The mark makes D0 9F one letter instead of two from the default code page.
  XmlNode tree = XmlReader::parseFile(writeFile("ok.xml", "\xEF\xBB\xBF<a>\xD0\x9F</a>").c_str(), &result);
  EXPECT_EQ(result.error, XmlErrorNone);
  EXPECT_EQ(str(tree.text(0)), u"\u041F");
  EXPECT_TRUE(XmlReader::parseFile(writeFile("empty.xml", "").c_str(), &result).isEmpty());
  EXPECT_EQ(result.error, XmlErrorEmptyFile);
  EXPECT_TRUE(XmlReader::parseFile(u"\\no\\such\\file.xml", &result).isEmpty());
  EXPECT_EQ(result.error, XmlErrorCannotOpen);
  // The same result object serves all the calls, so a failure before any parsing must also set the
  // position, here to 0.
  EXPECT_EQ(result.line, 0);
  EXPECT_TRUE(XmlReader::parseFile(nullptr, &result).isEmpty());
  EXPECT_EQ(result.error, XmlErrorCannotOpen);
  // Over the size limit (a sparse file): refused before anything is allocated for it.
  std::u16string huge = writeFile("huge.xml", "<a>");
  // The resize needs the ordinary path, not the device path that writeFile() returned, so the name
  // is built again and must stay in step with the one made there.
  std::filesystem::resize_file(std::string(QUELLAR_BINARY_DIR) + "/xml_reader_test_huge.xml",
                               xml_limits::kMaxInputBytes + 1);
  EXPECT_TRUE(XmlReader::parseFile(huge.c_str(), &result).isEmpty());
  EXPECT_EQ(result.error, XmlErrorCannotDecode);
}

TEST(XmlReaderTest, RefusesEmptyAndMissingInput) {
  XmlParseResult result;
  EXPECT_TRUE(XmlReader::parseBuffer("", 0, &result).isEmpty());
  EXPECT_EQ(result.error, XmlErrorEmptyFile);
  EXPECT_TRUE(XmlReader::parseText(nullptr, &result).isEmpty());
  EXPECT_EQ(result.error, XmlErrorNoText);
  // A mark with nothing after it differs from zero bytes: the reader gives back a top node without
  // content and reports that no element was found.
  EXPECT_TRUE(XmlReader::parseBuffer("\xEF\xBB\xBF", 3, &result).isEmpty() == false);
  EXPECT_EQ(result.error, XmlErrorNoElement);
  // Spaces decode without trouble, so the length alone, one byte over the limit, is the ground for
  // refusal.
  std::vector<char> huge(xml_limits::kMaxInputBytes + 1, ' ');
  EXPECT_TRUE(XmlReader::parseBuffer(huge.data(), huge.size(), &result).isEmpty());
  EXPECT_EQ(result.error, XmlErrorCannotDecode);
}

}  // namespace
