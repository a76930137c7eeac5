// Measuring texts as the program draws them: fonts made from the same descriptions, and the text laid
// out by the device's DrawText, so that a text the lint passes is one the screen shows whole.
#pragma once

#include <string>
#include <string_view>

#include "platform/win_gdi.h"

namespace lint {

// A font as the program describes it: face, cell height in pixels, weight.
struct FontSpec {
  const char16_t* face;
  int height;
  int weight = FW_NORMAL;
};

// The box a text needs, and the box it is given.
struct TextBox {
  int width = 0;
  int height = 0;
};

// What a text needs: its box, and the font's line height and ascent (a line is read whole when its
// baseline lies inside the box; below that, only descenders are clipped).
struct TextMeasure {
  TextBox box;
  int lineHeight = 0;
  int ascent = 0;
};

// A memory context to measure on; made once for a run.
class TextMeter {
 public:
  TextMeter();
  ~TextMeter();
  TextMeter(const TextMeter&) = delete;
  TextMeter& operator=(const TextMeter&) = delete;

  // The box DrawText gives the text broken into lines no wider than width (wider when one word is),
  // with the alignment flags the program draws it with (DT_CENTER, DT_LEFT).
  TextMeasure measure(const FontSpec& font, std::u16string_view text, int width, UINT align);

 private:
  HDC dc_ = nullptr;
};

// Why a text does not fit its box, or empty when it fits: "is 212 px wide, the button 180 px", "takes
// 3 lines, the button shows 2".
std::string misfit(const TextMeasure& needed, const TextBox& box, const char* what);

}  // namespace lint
