// QR codes drawn with Cairo: the symbol libqrencode makes for a text, as black squares on white with
// the quiet zone the standard asks for around them.
#pragma once

#include <cairo.h>

#include <string>

namespace posters {

// The modules a side of the symbol for text has, its quiet zone of four on each side included; 0 when
// the text cannot be encoded (too long).
int qrSide(const std::string& text);

// Draws the code for text in the square at (x, y) of size points, quiet zone included. False (and
// nothing drawn) when the text cannot be encoded.
bool drawQrCode(cairo_t* cr, const std::string& text, double x, double y, double size);

}  // namespace posters
