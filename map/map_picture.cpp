#include "map/map_picture.h"

#include "map/map_image.h"

bool loadMapPicture(LPCWSTR path, OffscreenSurface& picture, POINT& offset) {
  MapImage image;
  if (!image.open(path)) return false;
  picture.createFilled(image.width(), image.height(), 0xFFFFFF);
  if (!picture.pixels()) {
    picture.create(0, 0);
    return false;
  }
  image.copyRows(0, 0, image.width(), image.height(), picture.pixels());
  // The centre of the picture at the view's top-left corner, unclamped: the view clamps later.
  offset = POINT{image.width() / 2, image.height() / 2};
  return true;
}
