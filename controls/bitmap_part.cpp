#include "controls/bitmap_part.h"

HBITMAP copyBitmapPart(HBITMAP picture, const RECT& rect) {
  int width = rect.right - rect.left, height = rect.bottom - rect.top;
  HDC screen = GetDC(nullptr);
  HBITMAP copy = CreateCompatibleBitmap(screen, width, height);
  HDC target = CreateCompatibleDC(screen);
  HDC source = CreateCompatibleDC(screen);
  HGDIOBJ previousTarget = SelectObject(target, copy);
  HGDIOBJ previousSource = SelectObject(source, picture);
  BitBlt(target, 0, 0, width, height, source, rect.left, rect.top, SRCCOPY);
  if (previousSource) SelectObject(source, previousSource);
  if (previousTarget) SelectObject(target, previousTarget);
  DeleteDC(source);
  DeleteDC(target);
  ReleaseDC(nullptr, screen);
  return copy;
}
