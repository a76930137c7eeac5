// What decides whether a text fits, taken from the program: the festival's days, and the place dialog's
// title box and font on a profile's screen. (The image buttons' sizes, offsets, font heights and faces
// come from the program's own buttons.)
#pragma once

#include "app/dialog_painting.h"
#include "map/place_title_layout.h"
#include "tools/lint/display_profile.h"
#include "tools/lint/text_fit.h"

namespace lint {

// The festival's days in June.
constexpr int kFirstDay = 18, kLastDay = 21;

// The place dialog's title on the profile's screen: its font and the box it wraps in.
inline FontSpec titleFont(const DisplayProfile& p) {
  return {kBoldTextFace, placeTitleLayout(p.width, p.dpi, p.dpi).fontHeight, kBoldTextWeight};
}
inline TextBox titleBox(const DisplayProfile& p) {
  RECT box = placeTitleLayout(p.width, p.dpi, p.dpi).box;
  return {box.right - box.left, box.bottom - box.top};
}

}  // namespace lint
