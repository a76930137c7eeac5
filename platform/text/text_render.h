// DrawText without the handles: lays a text out in a rectangle for the DT_ flags and blends its
// glyphs into 24-bit pixels in the text colour, over the background colour in opaque mode.
#pragma once

#include <string_view>

#include "platform/gdi/gdi_objects.h"
#include "platform/text/font_face.h"

namespace plat {

struct TextCanvas {
  PixelView pixels;
  POINT origin{0, 0};            // where the rectangle's (0, 0) lies in pixels
  const Region* clip = nullptr;  // in pixels; nullptr: all of them
  COLORREF color = RGB(0, 0, 0);
  COLORREF background = RGB(255, 255, 255);
  bool opaque = false;  // fill each line's cells with the background first
  RECT drawn{};         // out: the pixels that changed, in pixel coordinates (empty when none)
};

// Lays text out in rect by format with face. With DT_CALCRECT, sets rect's right and bottom to what
// the text takes and draws nothing; otherwise draws on canvas (when given), clipped to rect unless
// DT_NOCLIP. With an ellipsis flag, a text with more lines than fit the rectangle's height (at least
// one) is drawn up to the last line that fits, which ends with "..."; DT_CALCRECT measures every line.
// Answers the text's height; with DT_SINGLELINE and DT_VCENTER or DT_BOTTOM, the distance from rect's
// top to the bottom of the line.
int renderText(FontFace& face, std::u16string_view text, RECT& rect, UINT format, TextCanvas* canvas);

}  // namespace plat
