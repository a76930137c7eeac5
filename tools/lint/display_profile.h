// The screen a content folder is made for, named as the device's --display option names it, with the
// program's own rules for lengths and layout classes.
#pragma once

#include <string>

namespace lint {

struct DisplayProfile {
  int width = 480;
  int height = 640;
  int dpi = 192;

  // A 96-dpi length on this screen, scaled as the program scales it.
  int scale(int v) const;
  // The program's layout class of this screen (0, 1, 2).
  int resolutionClass() const;
  // Height of the screen between the navigation bar and the menu bar.
  int clientHeight() const { return height - 2 * scale(26); }
  // "480x640@192"
  std::string name() const;
};

// Reads qvga, vga, wvga, kiosk, totem or WxH[@DPI] as the device does; false with the device's message.
bool parseDisplay(const std::string& text, DisplayProfile& profile, std::string& error);

}  // namespace lint
