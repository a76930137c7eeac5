// The faces that fonts draw with, shared between fonts of equal description so that a font created
// for every paint finds its glyphs already rendered; and the default font of a context.
#pragma once

#include <memory>

#include "platform/text/font_face.h"
#include "platform/win_gdi.h"

namespace plat {

// The face for a description (lfHeight 0 takes the default font's height at dpiY); nullptr only when
// the machine has no usable font.
std::shared_ptr<FontFace> faceFor(const LOGFONT& font, int dpiY);

// The font of a context with no font of its own selected (or a stock font): a small sans-serif face
// of 11 pixels' character height at 96 pixels per inch, scaled with the density.
LOGFONT defaultLogFont(int dpiY);
std::shared_ptr<FontFace> defaultFace(int dpiY);

}  // namespace plat
