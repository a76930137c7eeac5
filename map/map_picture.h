// The load of the map view's picture from the map file: the whole picture copied into the view's
// surface, and the view's offset set to the picture's centre.
#pragma once

#include "controls/offscreen_surface.h"
#include "platform/win_types.h"

// Loads the map file at path (a device path) into picture and sets offset to (W / 2, H / 2). When the
// file is missing or refused, or the surface cannot be made, answers false and leaves picture and
// offset as they were (a surface that could not hold the picture is left empty).
bool loadMapPicture(LPCWSTR path, OffscreenSurface& picture, POINT& offset);
