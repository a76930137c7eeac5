#include "map/map_picture.h"

bool loadMapPicture(LPCWSTR path, OffscreenSurface& picture, POINT& offset) {
  MapImage image;
  if (!image.open(path)) return false;
  const POINT centre{image.width() / 2, image.height() / 2};
  if (!loadMapPixels(image, picture)) return false;
  // The centre of the picture at the view's top-left corner, unclamped: the view clamps later.
  offset = centre;
  return true;
}

bool loadMapPixels(MapImage& image, OffscreenSurface& picture) {
  // The rows are read over the fresh bitmap's memory, so nothing else touches its pages first.
  picture.create(image.width(), image.height());
  const bool loaded =
      picture.pixels() && image.copyRows(0, 0, image.width(), image.height(), picture.pixels());
  image.close();
  if (!loaded) picture.create(0, 0);
  return loaded;
}
