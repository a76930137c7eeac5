// Where the place dialog's title goes: the place's name over the map's place dialog, laid out here so
// that the content checks measure the same box the dialog draws in.
#pragma once

#include "platform/win_gdi.h"

// Where the title goes on a screen of that width and densities: the box it wraps in, left-aligned, in
// client coordinates, and the pixel height of its bold text (drawBoldText).
struct PlaceTitleLayout {
  RECT box;
  int fontHeight;
};
PlaceTitleLayout placeTitleLayout(int screenWidth, int dpiX, int dpiY);
