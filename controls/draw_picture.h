// Whole pictures drawn over others: the transparent colour every such picture is keyed with, and the
// copy of a picture, opaque or keyed.
#pragma once

#include "platform/win_gdi.h"

// Magenta: the pixels of a picture drawn over another that are left out.
constexpr COLORREF kTransparentColour = RGB(255, 0, 255);

// Copies the width x height picture to (x, y) of the target, opaque or with its pixels of the
// transparent colour left out. Nothing without a target or a picture.
void drawPicture(HDC target, HBITMAP picture, int x, int y, int width, int height, bool keyed = false);
