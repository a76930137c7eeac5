#include "app/dialog_painting.h"

#include <algorithm>
#include <string>

namespace {

constexpr COLORREF kTransparent = RGB(255, 0, 255);

}  // namespace

void drawWholePicture(HDC target, const CachedPicture& picture, int x, int y, bool keyed) {
  if (!target || !picture.bitmap()) return;
  HDC source = CreateCompatibleDC(target);
  HGDIOBJ previous = SelectObject(source, picture.bitmap());
  int w = picture.width(), h = picture.height();
  if (keyed)
    TransparentImage(target, x, y, w, h, source, 0, 0, w, h, kTransparent);
  else
    BitBlt(target, x, y, w, h, source, 0, 0, SRCCOPY);
  SelectObject(source, previous);
  DeleteDC(source);
}

void drawBoldText(HDC target, LPCWSTR text, RECT rect, int height, COLORREF colour, UINT format) {
  LOGFONT description{};
  description.lfHeight = height;
  description.lfWeight = kBoldTextWeight;
  description.lfCharSet = RUSSIAN_CHARSET;
  description.lfQuality = CLEARTYPE_QUALITY;
  std::copy_n(kBoldTextFace, std::char_traits<char16_t>::length(kBoldTextFace), description.lfFaceName);
  HFONT font = CreateFontIndirect(&description);
  HGDIOBJ previousFont = SelectObject(target, font);
  SetTextColor(target, colour);
  SetBkMode(target, TRANSPARENT);
  DrawText(target, text, -1, &rect, format);
  if (previousFont) SelectObject(target, previousFont);
  DeleteObject(font);
}
