// The pictures of the site: chosen pictures of the image store and the city map with its place
// markers, written as PNG. The store is read through the image cache's module, the map through the
// map view's reader, so the site shows the kiosk's pictures.
#pragma once

#include <string>
#include <vector>

#include "content/event_catalog.h"
#include "platform/formats/picture_decode.h"
#include "platform/win_module.h"

namespace web {

// The picture of id in the store; false when the store lacks it or it does not decode.
bool storePicture(HMODULE store, int id, plat::Picture& out);

// The map file at path (a host path); false when the map reader refuses it or the program would not
// show it (a side beyond the device's bitmaps).
bool mapPicture(const std::string& path, plat::Picture& out);

// Draws marker centred on (x, y) of map, its magenta pixels left out, clipped to the map.
void drawMarker(plat::Picture& map, const plat::Picture& marker, int x, int y);

// Writes the picture as PNG, whole or not at all; with keyed, magenta pixels become transparent.
bool writePng(const std::string& path, const plat::Picture& picture, bool keyed);

}  // namespace web
