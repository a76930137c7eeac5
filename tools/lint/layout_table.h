// What decides whether a text fits that the program does not answer itself: the faces its image buttons
// draw their captions with (the buttons' sizes, offsets and font heights come from the program's own
// layout), and the place dialog's title box, copied here until the place dialog exists.
#pragma once

#include "tools/lint/display_profile.h"
#include "tools/lint/text_fit.h"

namespace lint {

// The caption faces of the image buttons: the decorative style and the plain one (the day buttons).
constexpr const char16_t* kDecorativeFace = u"AcademyACTT";
constexpr const char16_t* kPlainFace = u"Tahoma";

// The festival's days in June.
constexpr int kFirstDay = 18, kLastDay = 21;

// The place dialog's title: bold Arial of a 16 px cell at 96 dpi, wrapped left-aligned into the box from
// (15, 10) to (screen width - 32, 40).
inline FontSpec titleFont(const DisplayProfile& p) {
  return {u"Arial", p.scale(16), FW_BOLD};
}
inline TextBox titleBox(const DisplayProfile& p) {
  return {p.width - p.scale(32) - p.scale(15), p.scale(40) - p.scale(10)};
}

}  // namespace lint
