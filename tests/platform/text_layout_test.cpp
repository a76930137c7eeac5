// Line breaking over a fake fixed-width measure: letters 10 pixels, space 5, '.' 5 (so "..." is 15),
// controls 0, U+FFFD 7, code points beyond the basic plane 13.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/text_layout.h"
#include "platform/win_gdi.h"

namespace {

// Lays out short strings with plat::layoutText over fixed glyph widths and compares each resulting
// line as text plus pixel width. The helper lay turns the offsets and ellipsis flag of a TextLine
// into a self-contained Laid, so a table row can state its expected lines as literals. Tab stops
// and a very long text have tests of their own. Expected widths can be added up by hand: "one two"
// is 30 + 5 + 30 = 65.
class FakeMeasure : public plat::GlyphMeasure {
 public:
  // The control test comes first, so a tab measures 0 here. The 25 expected for a, tab, b without
  // DT_EXPANDTABS therefore has to come from layoutText giving the tab the room of a space: 10 + 5
  // + 10.
  int advance(char32_t c) override {
    if (c < 0x20) return 0;
    if (c == u' ' || c == u'.') return 5;
    // A width of its own shows that unpaired surrogates are measured as replacements: a, b and two
    // of them make 10 + 7 + 10 + 7 = 34.
    if (c == 0xFFFD) return 7;
    return c > 0xFFFF ? 13 : 10;
  }
};

struct Laid {
  std::u16string text;
  int64_t width;
  bool operator==(const Laid&) const = default;
};

// Google Test finds this by argument-dependent lookup, so it has to stay in the namespace of Laid.
// A UTF-16 unit outside printable ASCII prints as one question mark, a surrogate pair as two.
void PrintTo(const Laid& l, std::ostream* os) {
  *os << '"';
  for (char16_t c : l.text) *os << (c < 0x20 || c > 0x7E ? '?' : char(c));
  *os << "\" " << l.width;
}

std::vector<Laid> lay(std::u16string_view text, UINT format, int64_t width, size_t maxLines = 0,
                      int tabWidth = 0) {
  FakeMeasure measure;
  std::vector<Laid> out;
  for (const plat::TextLine& l : plat::layoutText(text, format, width, {&measure, tabWidth}, maxLines)) {
    // start and end count UTF-16 units of text, end exclusive. The dots are not in the source, so
    // they are appended below, while l.width already counts them.
    std::u16string s(text.substr(l.start, l.end - l.start));
    if (l.ellipsis) s += plat::kEllipsis;
    out.push_back({s, l.width});
  }
  return out;
}

struct Case {
  const char* name;
  std::u16string text;
  UINT format;
  int64_t width;
  std::vector<Laid> lines;
  size_t maxLines = 0;
};

// A line may fill its width exactly. With one line of 90 pixels, "ab cdefg" takes 75 and the dots
// 15, so the end ellipsis fits; the word ellipsis would need 85 + 15 = 100 after "cdefgh" and
// falls back to "ab..." at 35.
TEST(TextLayout, BreaksLinesAsDrawTextDoes) {
  const UINT wrap = DT_WORDBREAK;
  const Case cases[] = {
      {"two words on one line", u"A B", wrap, 100, {{u"A B", 25}}},
      {"greedy wrap", u"one two three", wrap, 75, {{u"one two", 65}, {u"three", 50}}},
      {"spaces at a soft break belong to no line", u"ab   cd", wrap, 30, {{u"ab", 20}, {u"cd", 20}}},
      {"leading spaces of a paragraph stay", u"  ab", wrap, 100, {{u"  ab", 30}}},
      {"zero width puts every word on its own line", u"ab cd", wrap, 0, {{u"ab", 20}, {u"cd", 20}}},
      {"an inverted rectangle counts as zero width", u"ab cd", wrap, -40, {{u"ab", 20}, {u"cd", 20}}},
      {"CR LF", u"ab\r\ncd", 0, 100, {{u"ab", 20}, {u"cd", 20}}},
      {"CR and LF alone", u"ab\rcd\nef", 0, 100, {{u"ab", 20}, {u"cd", 20}, {u"ef", 20}}},
      {"a break at the end starts no line", u"ab\r\n", 0, 100, {{u"ab", 20}}},
      {"two breaks give an empty line", u"ab\r\n\r\ncd", 0, 100, {{u"ab", 20}, {u"", 0}, {u"cd", 20}}},
      {"a lone break is one empty line", u"\n", 0, 100, {{u"", 0}}},
      {"empty text has no lines", u"", wrap, 100, {}},
      {"no wrap without DT_WORDBREAK", u"one two three", 0, 30, {{u"one two three", 120}}},
      {"single line ignores breaks and wrapping",
       u"ab\r\ncd ef",
       DT_SINGLELINE | wrap,
       20,
       {{u"ab\r\ncd ef", 65}}},
      {"breaks and wrapping together", u"aa bb\r\ncc", wrap, 30, {{u"aa", 20}, {u"bb", 20}, {u"cc", 20}}},
      {"an over-wide word stands whole on its line",
       u"a verylongword b",
       wrap,
       50,
       {{u"a", 10}, {u"verylongword", 120}, {u"b", 10}}},
      {"word ellipsis cuts an over-wide word",
       u"a verylongword b",
       wrap | DT_WORD_ELLIPSIS,
       50,
       {{u"a", 10}, {u"ver...", 45}, {u"b", 10}}},
      {"end ellipsis keeps an over-wide word inside the text",
       u"a verylongword b",
       wrap | DT_END_ELLIPSIS,
       50,
       {{u"a", 10}, {u"verylongword", 120}, {u"b", 10}}},
      {"a line too wide is cut with an ellipsis", u"abcdefghij", DT_END_ELLIPSIS, 60, {{u"abcd...", 55}}},
      {"word ellipsis on one line cuts the same way",
       u"abcdefghij",
       DT_WORD_ELLIPSIS,
       60,
       {{u"abcd...", 55}}},
      {"a line that fits keeps its text", u"abc", DT_END_ELLIPSIS, 60, {{u"abc", 30}}},
      {"a width below the ellipsis leaves only the dots", u"abc", DT_END_ELLIPSIS, 5, {{u"...", 15}}},
      {"text past the line limit: end ellipsis cuts at a character",
       u"ab cdefgh ij",
       wrap | DT_END_ELLIPSIS,
       90,
       {{u"ab cdefg...", 90}},
       1},
      {"text past the line limit: word ellipsis cuts after a word",
       u"ab cdefgh ij",
       wrap | DT_WORD_ELLIPSIS,
       90,
       {{u"ab...", 35}},
       1},
      {"the limit keeps the lines that fit",
       u"aa bb cc dd ee",
       wrap | DT_END_ELLIPSIS,
       50,
       {{u"aa bb", 45}, {u"cc d...", 50}},
       2},
      {"text within the limit has no ellipsis", u"aa bb", wrap | DT_END_ELLIPSIS, 50, {{u"aa bb", 45}}, 2},
      {"a trailing break is no remaining text", u"aa\r\n", DT_END_ELLIPSIS, 50, {{u"aa", 20}}, 1},
      {"a NUL in the text takes no room",
       std::u16string(u"a\0b", 3),
       0,
       100,
       {{std::u16string(u"a\0b", 3), 20}}},
      {"a surrogate pair is one character", u"a\xD83D\xDE00", 0, 100, {{u"a\xD83D\xDE00", 23}}},
      {"unpaired surrogates are U+FFFD",
       u"a\xD800"
       u"b\xDC00",
       0,
       100,
       {{u"a\xD800"
         u"b\xDC00",
         34}}},
      {"a tab is a space without DT_EXPANDTABS", u"a\tb", 0, 100, {{u"a\tb", 25}}},
  };
  for (const Case& c : cases) EXPECT_EQ(lay(c.text, c.format, c.width, c.maxLines), c.lines) << c.name;
}

TEST(TextLayout, ExpandedTabsStopAtMultiplesOfTheTabWidth) {
  // The a ends at 10, the tab moves to the stop at 40, and b ends at 50.
  EXPECT_EQ(lay(u"a\tb", DT_EXPANDTABS, 200, 0, 40), (std::vector<Laid>{{u"a\tb", 50}}));
  EXPECT_EQ(lay(u"abcde\tb", DT_EXPANDTABS, 200, 0, 40), (std::vector<Laid>{{u"abcde\tb", 90}}));
  // A tab is a break opportunity, and stops restart on the next line.
  EXPECT_EQ(lay(u"abc\tdefg\tab", DT_EXPANDTABS | DT_WORDBREAK, 100, 0, 40),
            (std::vector<Laid>{{u"abc\tdefg", 80}, {u"ab", 20}}));
}

TEST(TextLayout, MeasuresHugeCountedTextWithoutOverflow) {
  std::u16string text(3'000'000, u'W');
  std::vector<Laid> lines = lay(text, 0, 100);
  // Ends the test when the count is wrong, since lines[0] must exist for the next check.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].width, 30'000'000);
}

}  // namespace
