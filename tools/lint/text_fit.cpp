/*
 * Measures a text with the font and line breaking it is drawn with, then tells whether it fits a
 * box. measure lets DrawText calculate the rectangle without drawing, and misfit turns that and
 * the font's metrics into a reason, or an empty string.
 */
#include "tools/lint/text_fit.h"

#include <algorithm>

namespace lint {

TextMeter::TextMeter() : dc_(CreateCompatibleDC(nullptr)) {}

TextMeter::~TextMeter() {
  DeleteDC(dc_);
}

TextMeasure TextMeter::measure(const FontSpec& style, std::u16string_view text, int width, UINT align) {
  LOGFONT description{};
  description.lfHeight = style.height;
  description.lfWeight = style.weight;
  description.lfCharSet = RUSSIAN_CHARSET;
  description.lfQuality = CLEARTYPE_QUALITY;
  std::u16string_view face = style.face;
  // One place stays free for the closing NUL, which the zeroed description already holds.
  std::copy_n(face.begin(), std::min<size_t>(face.size(), LF_FACESIZE - 1), description.lfFaceName);
  HFONT font = CreateFontIndirect(&description);
  HGDIOBJ previous = SelectObject(dc_, font);
  RECT r{0, 0, width, 0};
  DrawText(dc_, text.data(), static_cast<int>(text.size()), &r, align | DT_WORDBREAK | DT_CALCRECT);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc_, &metrics);
  // The metrics above need the font still selected; it must be out of the context before it is
  // deleted.
  SelectObject(dc_, previous);
  DeleteObject(font);
  return {{static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top)},
          static_cast<int>(metrics.tmHeight),
          static_cast<int>(metrics.tmAscent)};
}

std::string misfit(const TextMeasure& needed, const TextBox& box, const char* what) {
  if (needed.box.width > box.width)
    return "is " + std::to_string(needed.box.width) + " px wide, " + what + " " + std::to_string(box.width) +
           " px";
  // Guards the divisions below against a zero line height.
  if (needed.lineHeight <= 0) return "";
  // Lines whose baseline lies inside the box are read whole.
  int lines = (needed.box.height + needed.lineHeight - 1) / needed.lineHeight;
  // With 20 px lines and an ascent of 16, a 56 px box shows (56 - 16) / 20 + 1 = 3 lines whole,
  // though they take 60 px. A box lower than the ascent needs its own case: for 10 px, -6 / 20
  // rounds to 0 and would count one line.
  int whole = box.height < needed.ascent ? 0 : (box.height - needed.ascent) / needed.lineHeight + 1;
  if (lines <= whole) return "";
  return "takes " + std::to_string(lines) + " lines of " + std::to_string(needed.lineHeight) + " px, " +
         what + " shows " + std::to_string(whole) + " whole in its " +
         std::to_string(std::max(box.height, 0)) + " px";
}

}  // namespace lint
