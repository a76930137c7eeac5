// Copies of a part of a picture: the fixed backdrops that the lists and the text view draw over.
#pragma once

#include "platform/win_gdi.h"

// A new bitmap compatible with the screen, of the rectangle's size, holding the picture's part whose
// top-left corner is (rect.left, rect.top). The picture stays the caller's. Null for an empty rectangle.
HBITMAP copyBitmapPart(HBITMAP picture, const RECT& rect);
