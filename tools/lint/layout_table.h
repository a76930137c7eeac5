// The parts of the program's layout that decide whether a text fits: the captioned buttons with their
// face picture, caption offset and font per layout class, and the place dialog's title box.
// The program's layout (createControls, app/screen_layout.cpp) keeps these constants to itself; this
// copy goes once the layout answers them. Lengths are scaled with the program's own scaling.
#pragma once

#include "tools/lint/display_profile.h"
#include "tools/lint/text_fit.h"

namespace lint {

// Values by layout class (0, 1, 2).
struct PerClass {
  int c0, c1, c2;
  int of(int resolutionClass) const { return resolutionClass == 0 ? c0 : resolutionClass == 1 ? c1 : c2; }
};

// The decorative caption face of the big buttons, and the plain one of the day buttons.
constexpr const char16_t* kDecorativeFace = u"AcademyACTT";
constexpr const char16_t* kPlainFace = u"Tahoma";

struct ButtonCaption {
  const char* key;      // the caption's key in the language file
  int face;             // the face picture: the button's size
  PerClass textOffset;  // 96-dpi units from the top, scaled vertically
  PerClass fontHeight;  // pixels
  const char16_t* fontFace;
  const char* button;  // what the finding calls it
};

constexpr ButtonCaption kButtonCaptions[] = {
    {"btn_history", 108, {8, 10, 10}, {18, 22, 22}, kDecorativeFace, "the main screen's button"},
    {"btn_program", 108, {10, 10, 10}, {14, 22, 22}, kDecorativeFace, "the main screen's button"},
    {"btn_map", 108, {8, 10, 10}, {18, 22, 22}, kDecorativeFace, "the main screen's button"},
    {"btn_history1", 112, {16, 16, 16}, {14, 20, 20}, kDecorativeFace, "the history page button"},
    {"btn_history2", 112, {16, 16, 16}, {14, 20, 20}, kDecorativeFace, "the history page button"},
    {"btn_history3", 112, {8, 10, 10}, {14, 20, 20}, kDecorativeFace, "the history page button"},
};

// The four day buttons read "%d%s" with the day (18 to 21) and the month word of this key, normal and
// pressed in the plain style.
constexpr const char* kDayCaptionKey = "june";
constexpr int kDayFace = 114;
constexpr int kFirstDay = 18, kLastDay = 21;
constexpr ButtonCaption kDayCaptions[] = {
    {kDayCaptionKey, kDayFace, {0, 2, 2}, {13, 18, 18}, kPlainFace, "the day button"},
    {kDayCaptionKey, kDayFace, {0, 2, 2}, {15, 20, 20}, kPlainFace, "the pressed day button"},
};

// The place dialog's title: bold Arial of a 16 px cell at 96 dpi, wrapped left-aligned into the box from
// (15, 10) to (screen width - 32, 40).
inline FontSpec titleFont(const DisplayProfile& p) {
  return {u"Arial", p.scale(16), FW_BOLD};
}
inline TextBox titleBox(const DisplayProfile& p) {
  return {p.width - p.scale(32) - p.scale(15), p.scale(40) - p.scale(10)};
}

}  // namespace lint
