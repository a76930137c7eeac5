/*
 * Copies a picture pixel for pixel through a source context made for the call; the keyed copy has
 * equal source and target sizes, so nothing is stretched.
 */
#include "controls/draw_picture.h"

#include "controls/selected_bitmap.h"

void drawPicture(HDC target, HBITMAP picture, int x, int y, int width, int height, bool keyed) {
  if (!target || !picture) return;
  SelectedBitmap source(target, picture);
  if (keyed)
    TransparentImage(target, x, y, width, height, source.dc(), 0, 0, width, height, kTransparentColour);
  else
    BitBlt(target, x, y, width, height, source.dc(), 0, 0, SRCCOPY);
}
