// The load of the map view's picture from the map file: the whole picture read into the view's surface,
// and the view's offset set to the picture's centre.
#pragma once

#include "controls/offscreen_surface.h"
#include "map/map_image.h"
#include "platform/win_types.h"

// Loads the map file at path (a device path) into picture and sets offset to (W / 2, H / 2). When the
// file is missing or refused, or the surface cannot be made, answers false and leaves picture and
// offset as they were (a surface that could not hold the picture, or a file that shrank while it was read,
// leaves picture empty).
bool loadMapPicture(LPCWSTR path, OffscreenSurface& picture, POINT& offset);
// Reads the open image's pixels into picture, a surface of its size, then closes the image. False, with
// picture left empty, when the surface cannot be made or the file no longer holds every row.
bool loadMapPixels(MapImage& image, OffscreenSurface& picture);
