// Line breaking for DrawText (the rules are in the header).
#include "platform/text/text_layout.h"

#include <algorithm>

#include "platform/win_gdi.h"

namespace plat {

namespace {

constexpr UINT kEllipsisFlags = DT_END_ELLIPSIS | DT_WORD_ELLIPSIS;

// Where the word at pos ends: at the next break space or hard break. Its width is measured while
// scanning, from the measure's table where it knows the advance; a word holds no tab, so its width does
// not depend on where it starts.
size_t scanWord(std::u16string_view text, size_t pos, GlyphMeasure& measure, int64_t& width) {
  const char16_t* const units = text.data();
  const size_t size = text.size();
  const int32_t* const known = measure.knownAdvances();
  // Units below this limit are plain characters (no surrogate) whose advance the table may hold.
  const char32_t limit = std::min<char32_t>(measure.knownCount(), 0xD800);
  int64_t sum = 0;
  while (pos < size) {
    // The common case in a tight loop: a character past the spaces, with its advance known.
    char16_t unit = units[pos];
    for (; unit > u' ' && unit < limit && known[unit] >= 0; unit = units[pos]) {
      sum += known[unit];
      if (++pos == size) break;
    }
    if (pos == size) break;
    if (unit <= u' ' && (isBreakSpace(unit) || isHardBreak(unit))) break;
    char32_t c = decodeUtf16(text, pos);
    int advance = c < measure.knownCount() ? known[c] : -1;
    sum += advance >= 0 ? advance : measure.advance(c);
  }
  width = sum;
  return pos;
}

class Layout {
 public:
  Layout(std::u16string_view text, UINT format, int64_t width, const RunMetrics& m, size_t maxLines)
      : text_(text),
        format_(format),
        width_(width < 0 ? 0 : width),
        m_(m),
        maxLines_(maxLines),
        spaceAdvance_(m.measure->knownAdvance(u' ')) {}

  std::vector<TextLine> run() {
    if (text_.empty()) return {};
    if (format_ & DT_SINGLELINE) {
      line(0, text_.size());
      return std::move(lines_);
    }
    for (size_t pos = 0; pos < text_.size() && !full_;) {
      size_t end = paragraph(pos);
      if (end == text_.size()) break;
      pos = end + 1;
      if (text_[end] == u'\r' && pos < text_.size() && text_[pos] == u'\n') ++pos;
    }
    return std::move(lines_);
  }

 private:
  // Lays out the paragraph from start to the next hard break or the end; answers where it ends.
  size_t paragraph(size_t start) {
    if (format_ & DT_WORDBREAK) return wrap(start);
    size_t end = start;
    while (end < text_.size() && !isHardBreak(text_[end])) ++end;
    line(start, end);
    return end;
  }

  // One unwrapped line, cut with an ellipsis when it is too wide and one is asked for.
  void line(size_t start, size_t end) {
    TextLine line{start, end, measureRun(text_, start, end, m_), false};
    if ((format_ & kEllipsisFlags) && line.width > width_) cutToFit(line, false);
    emit(line);
  }

  // Greedy word wrap of the paragraph from start, in one pass: each word is measured as it is scanned,
  // and the scan stops at the hard break that ends the paragraph. Answers where it ends.
  size_t wrap(size_t start) {
    const size_t size = text_.size();
    size_t lineStart = start, lastWordEnd = start, pos = start;
    int64_t x = 0, xAtWordEnd = 0;
    bool hasWord = false, lineOpen = true, dropSpaces = false;
    while (pos < size && !isHardBreak(text_[pos])) {
      for (; pos < size && isBreakSpace(text_[pos]); ++pos)
        if (!dropSpaces) x = text_[pos] == u' ' ? x + spaceAdvance_ : stepRun(text_[pos], x, m_);
      if (dropSpaces) {
        lineStart = pos;
        x = 0;
        dropSpaces = false;
      }
      if (pos == size || isHardBreak(text_[pos])) break;
      size_t wordStart = pos;
      int64_t w = 0;
      pos = scanWord(text_, pos, *m_.measure, w);
      if (hasWord && x + w > width_) {
        if (!emit({lineStart, lastWordEnd, xAtWordEnd, false})) return pos;
        lineStart = wordStart;
        x = 0;
        hasWord = false;
      }
      bool alone = !hasWord;
      x += w;
      hasWord = lineOpen = true;
      lastWordEnd = pos;
      xAtWordEnd = x;
      if (alone && x > width_ && (format_ & DT_WORD_ELLIPSIS)) {
        TextLine cut{lineStart, pos, x, false};
        cutToFit(cut, false);
        if (!emit(cut)) return pos;
        hasWord = lineOpen = false;
        dropSpaces = true;
        lineStart = pos;
        x = 0;
      }
    }
    if (hasWord) {
      emit({lineStart, lastWordEnd, xAtWordEnd, false});
    } else if (lineOpen) {
      emit({lineStart, pos, x, false});
    }
    return pos;
  }

  // Keeps the line when there is room; at the limit, ends the last line with an ellipsis instead.
  bool emit(const TextLine& line) {
    if (full_) return false;
    if (maxLines_ > 0 && lines_.size() == maxLines_) {
      full_ = true;
      if ((format_ & kEllipsisFlags) && !lines_.back().ellipsis)
        cutToFit(lines_.back(), format_ & DT_WORD_ELLIPSIS);
      return false;
    }
    lines_.push_back(line);
    return true;
  }

  // Shortens the line so that it and "..." fit the width, at a character, or after a whole word when
  // byWord and a word fits; trailing spaces go before the ellipsis.
  void cutToFit(TextLine& line, bool byWord) {
    int64_t dots = measureRun(kEllipsis, 0, kEllipsis.size(), {m_.measure, 0});
    int64_t room = width_ - dots;
    size_t cut = line.start;
    int64_t x = 0;
    for (size_t i = line.start; i < line.end;) {
      size_t next = i;
      int64_t after = stepRun(decodeUtf16(text_, next), x, m_);
      if (after > room) break;
      x = after;
      i = cut = next;
    }
    if (byWord) cut = lastWordEndAtOrBefore(line, cut);
    while (cut > line.start && isBreakSpace(text_[cut - 1])) --cut;
    line.end = cut;
    line.width = measureRun(text_, line.start, cut, m_) + dots;
    line.ellipsis = true;
  }

  // The last end of a word in (line.start, limit], or limit when no word ends there.
  size_t lastWordEndAtOrBefore(const TextLine& line, size_t limit) const {
    if (limit == line.end) return limit;
    for (size_t p = limit; p > line.start; --p)
      if (isBreakSpace(text_[p]) && !isBreakSpace(text_[p - 1])) return p;
    return limit;
  }

  std::u16string_view text_;
  UINT format_;
  int64_t width_;
  RunMetrics m_;
  size_t maxLines_;
  int64_t spaceAdvance_;
  std::vector<TextLine> lines_;
  bool full_ = false;
};

}  // namespace

std::vector<TextLine> layoutText(std::u16string_view text, UINT format, int64_t width, const RunMetrics& m,
                                 size_t maxLines) {
  return Layout(text, format, width, m, maxLines).run();
}

}  // namespace plat
