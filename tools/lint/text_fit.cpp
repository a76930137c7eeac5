#include "tools/lint/text_fit.h"

#include <algorithm>

namespace lint {

TextMeter::TextMeter() : dc_(CreateCompatibleDC(nullptr)) {}

TextMeter::~TextMeter() {
  DeleteDC(dc_);
}

TextBox TextMeter::measure(const FontSpec& spec, std::u16string_view text, int width, UINT align) {
  LOGFONT description{};
  description.lfHeight = spec.height;
  description.lfWeight = spec.weight;
  description.lfCharSet = RUSSIAN_CHARSET;
  description.lfQuality = CLEARTYPE_QUALITY;
  std::u16string_view face = spec.face;
  std::copy_n(face.begin(), std::min<size_t>(face.size(), LF_FACESIZE - 1), description.lfFaceName);
  HFONT font = CreateFontIndirect(&description);
  HGDIOBJ previous = SelectObject(dc_, font);
  RECT r{0, 0, width, 0};
  DrawText(dc_, text.data(), static_cast<int>(text.size()), &r, align | DT_WORDBREAK | DT_CALCRECT);
  SelectObject(dc_, previous);
  DeleteObject(font);
  return {static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top)};
}

std::string misfit(const TextBox& needed, const TextBox& box, int lineHeight, const char* what) {
  if (needed.width > box.width)
    return "is " + std::to_string(needed.width) + " px wide, " + what + " " + std::to_string(box.width) +
           " px";
  if (needed.height <= box.height) return "";
  int lines = lineHeight > 0 ? (needed.height + lineHeight - 1) / lineHeight : 0;
  int fit = lineHeight > 0 ? std::max(box.height, 0) / lineHeight : 0;
  return "takes " + std::to_string(lines) + " lines (" + std::to_string(needed.height) + " px), " + what +
         " has room for " + std::to_string(fit) + " (" + std::to_string(std::max(box.height, 0)) + " px)";
}

}  // namespace lint
