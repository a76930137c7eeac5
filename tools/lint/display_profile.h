// The screen a content folder is made for, named as the device's --display option names it, with the
// program's rules for lengths: 96-dpi lengths scaled by the density, and the layout class by the
// larger side of the screen.
#pragma once

#include <string>

namespace lint {

struct DisplayProfile {
  int width = 480;
  int height = 640;
  int dpi = 192;

  // A 96-dpi length on this screen: (v * dpi + 48) / 96, negative lengths as the negated positive.
  int scale(int v) const { return v < 0 ? -scale(-v) : (v * dpi + 48) / 96; }
  // 0 below 480 pixels on the larger side, 1 up to 640, 2 above.
  int resolutionClass() const;
  // Height of the screen between the navigation bar and the menu bar.
  int clientHeight() const { return height - 2 * scale(26); }
  // "480x640@192"
  std::string name() const;
};

// Reads qvga, vga, wvga, kiosk or WxH[@DPI] as the device does; false with the device's message.
bool parseDisplay(const std::string& text, DisplayProfile& profile, std::string& error);

}  // namespace lint
