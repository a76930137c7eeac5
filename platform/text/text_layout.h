// Line breaking for DrawText: hard breaks, word wrap, tab stops and ellipses over a text of UTF-16 code
// units, measured through GlyphMeasure so that it runs the same over a real face or a test's fake.
//
// The rules, as Win32 draws text:
// - CR, LF and CR LF each end a line (not with DT_SINGLELINE); a break at the very end of the text
//   starts no further line.
// - DT_WORDBREAK breaks at spaces and tabs; the spaces at a soft break belong to neither line's width
//   and the next line starts at the next word.
// - A word wider than the width is never broken: it stands alone on its line and runs past the right
//   edge (clipped there when drawing, widening a DT_CALCRECT answer), except with DT_WORD_ELLIPSIS,
//   which cuts such a word and ends it with "...".
// - A line without DT_WORDBREAK that is wider than the width is cut and ends with "..." when
//   DT_END_ELLIPSIS or DT_WORD_ELLIPSIS is given.
// - When a line limit is given (the lines that fit the rectangle's height) and the text has more
//   lines, the last line kept ends with "...": cut at a character with DT_END_ELLIPSIS, after its last
//   whole word that fits with DT_WORD_ELLIPSIS.
// - Control characters take no room; an unpaired surrogate is shown as U+FFFD.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/win_types.h"

namespace plat {

// The advance widths of characters in pixels.
class GlyphMeasure {
 public:
  virtual ~GlyphMeasure() = default;
  virtual int advance(char32_t c) = 0;
  // advance(c), read from the measure's table when it already knows it: the loops over every
  // character make no call for the characters they have met before.
  int knownAdvance(char32_t c) {
    if (c < knownCount_ && known_[c] >= 0) return known_[c];
    return advance(c);
  }
  // The table knownAdvance reads, for loops that keep it at hand: advances by code point below
  // knownCount(), negative where not asked yet. It stays in place while the measure lives.
  const int32_t* knownAdvances() const { return known_; }
  char32_t knownCount() const { return knownCount_; }

 protected:
  const int32_t* known_ = nullptr;
  char32_t knownCount_ = 0;
};

// The code point at s[i], advancing i past it; an unpaired surrogate answers U+FFFD.
inline char32_t decodeUtf16(std::u16string_view s, size_t& i) {
  char32_t c = s[i++];
  if (c < 0xD800 || c > 0xDFFF) return c;
  if (c <= 0xDBFF && i < s.size() && s[i] >= 0xDC00 && s[i] <= 0xDFFF)
    return 0x10000 + ((c - 0xD800) << 10) + (s[i++] - 0xDC00);
  return 0xFFFD;
}

inline bool isHardBreak(char16_t c) {
  return c == u'\r' || c == u'\n';
}
inline bool isBreakSpace(char16_t c) {
  return c == u' ' || c == u'\t';
}

// How characters are measured along a line: the measure, and tab stops when tabs are expanded.
struct RunMetrics {
  GlyphMeasure* measure = nullptr;
  int tabWidth = 0;  // > 0: DT_EXPANDTABS, tab stops every tabWidth pixels from the line's start
};

// The pen position after c drawn at x: a tab moves to the next stop when tabs are expanded and is as
// wide as a space otherwise.
inline int64_t stepRun(char32_t c, int64_t x, const RunMetrics& m) {
  if (c != u'\t') return x + m.measure->knownAdvance(c);
  if (m.tabWidth > 0) return (x / m.tabWidth + 1) * m.tabWidth;
  return x + m.measure->knownAdvance(u' ');
}

// Calls f(c, x) for every character of text[start, end) with its pen position x, the run starting at
// x0 on a line that starts at 0; answers the pen position after the run.
template <class F>
int64_t walkRun(std::u16string_view text, size_t start, size_t end, const RunMetrics& m, int64_t x0, F&& f) {
  int64_t x = x0;
  for (size_t i = start; i < end;) {
    char32_t c = decodeUtf16(text, i);
    f(c, x);
    x = stepRun(c, x, m);
  }
  return x;
}

inline int64_t measureRun(std::u16string_view text, size_t start, size_t end, const RunMetrics& m) {
  return walkRun(text, start, end, m, 0, [](char32_t, int64_t) {});
}

// One line: the code units [start, end) of the text, followed by "..." when ellipsis is set.
struct TextLine {
  size_t start = 0;
  size_t end = 0;
  int64_t width = 0;  // pixels, the ellipsis included
  bool ellipsis = false;
};

inline constexpr std::u16string_view kEllipsis = u"...";

// Breaks text into lines for the DT_ flags in format, width being the rectangle's width (negative
// counts as 0). maxLines > 0 keeps at most that many lines, ending the last with "..." when format
// asks for an ellipsis and text remains; 0 keeps every line.
std::vector<TextLine> layoutText(std::u16string_view text, UINT format, int64_t width, const RunMetrics& m,
                                 size_t maxLines = 0);

}  // namespace plat
