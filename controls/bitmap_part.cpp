/*
 * Copies a rectangle between two bitmaps; for (10, 20, 110, 70) the result is 100 by 50.
 */
#include "controls/bitmap_part.h"

#include "controls/selected_bitmap.h"

HBITMAP copyBitmapPart(HBITMAP picture, const RECT& rect) {
  int width = rect.right - rect.left, height = rect.bottom - rect.top;
  HDC screen = GetDC(nullptr);
  HBITMAP copy = CreateCompatibleBitmap(screen, width, height);
  {
    // Both helpers are destroyed before the screen context is released.
    SelectedBitmap target(screen, copy);
    SelectedBitmap source(screen, picture);
    BitBlt(target.dc(), 0, 0, width, height, source.dc(), rect.left, rect.top, SRCCOPY);
  }
  ReleaseDC(nullptr, screen);
  return copy;
}
