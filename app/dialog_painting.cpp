/*
 * Draws pictures at their own size, and text with a font that is made for the one call and deleted
 * after it.
 */
#include "app/dialog_painting.h"

#include <algorithm>
#include <string>

#include "controls/draw_picture.h"

void drawWholePicture(HDC target, const CachedPicture& picture, int x, int y, bool keyed) {
  drawPicture(target, picture.bitmap(), x, y, picture.width(), picture.height(), keyed);
}

void drawBoldText(HDC target, LPCWSTR text, RECT rect, int height, COLORREF colour, UINT format) {
  LOGFONT description{};
  description.lfHeight = height;
  description.lfWeight = kBoldTextWeight;
  description.lfCharSet = RUSSIAN_CHARSET;
  description.lfQuality = CLEARTYPE_QUALITY;
  // Copies the face name without its end; the zeroed description supplies the terminator.
  std::copy_n(kBoldTextFace, std::char_traits<char16_t>::length(kBoldTextFace), description.lfFaceName);
  HFONT font = CreateFontIndirect(&description);
  HGDIOBJ previousFont = SelectObject(target, font);
  SetTextColor(target, colour);
  SetBkMode(target, TRANSPARENT);
  DrawText(target, text, -1, &rect, format);
  // The font has to leave the context before it is deleted.
  if (previousFont) SelectObject(target, previousFont);
  DeleteObject(font);
}
