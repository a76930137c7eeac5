// What the two event lists share in drawing a row: the band, and texts in a colour.
#pragma once

#include "platform/win_gdi.h"

constexpr COLORREF kBandColour = RGB(161, 145, 119);
constexpr COLORREF kHeadingColour = RGB(0, 0, 0);
constexpr COLORREF kShortTextColour = RGB(128, 125, 116);

// Fills (0, 0, right, bottom) of the row with one colour.
void fillBand(HDC row, int right, int bottom, COLORREF colour);
// Draws text (null draws nothing) in the colour with the DrawText flags.
void drawRowText(HDC row, LPCWSTR text, RECT area, COLORREF colour, UINT flags);
