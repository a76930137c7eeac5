// What the dialogs draw straight into their paint context: whole pictures of the image store and the
// bold Arial texts of the contacts page and the place dialog's title.
#pragma once

#include "app/cached_picture.h"
#include "platform/win_gdi.h"

// Copies the whole picture to (x, y) of the target, opaque or with its magenta pixels left out.
// Nothing for a picture the store does not have.
void drawWholePicture(HDC target, const CachedPicture& picture, int x, int y, bool keyed = false);
// The face and weight of drawBoldText.
constexpr const char16_t* kBoldTextFace = u"Arial";
constexpr LONG kBoldTextWeight = 700;

// Draws text into rect in bold Arial of the pixel height (Cyrillic set, smoothed) and colour, with a
// transparent background and the DrawText flags format; the context's font is restored afterwards.
void drawBoldText(HDC target, LPCWSTR text, RECT rect, int height, COLORREF colour, UINT format);
